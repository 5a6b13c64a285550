#pragma once
// Controls carry their names (NodeLabel, OKBtn, ...) as object names, so tests and the
// context help find them.
#include <QObject>

namespace ui::forms {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace ui::forms
