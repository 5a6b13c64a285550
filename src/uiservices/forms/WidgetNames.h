#pragma once
// Controls carry their names (NodeLabel, OKBtn, ...) as object names, so tests and the
// context help find them.
#include <QCheckBox>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>

namespace ui::forms {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

inline QCheckBox* Check(const char* name, const QString& caption) {
  return Named(new QCheckBox(caption), name);
}

inline QRadioButton* Radio(const char* name, const QString& caption) {
  return Named(new QRadioButton(caption), name);
}

// A button that Enter in a dialog's fields does not press: only OK is the default.
inline QPushButton* Button(const char* name, const QString& caption) {
  auto* button = Named(new QPushButton(caption), name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace ui::forms
