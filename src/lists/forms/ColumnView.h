#pragma once
// A column layout applied to a list view's header and read back from it (the user may
// have dragged headers or hidden columns meanwhile). A view shows fewer than the
// layout's eleven columns: entries for columns it does not have keep their places.
#include <QList>

#include "lists/ColumnLayout.h"

class QHeaderView;

namespace lists::forms {

// `fixedHidden`: columns that stay hidden whatever the layout says and are not read back
// (the compare window's columns that have nothing to show in its mode).
// `autoSize`: the visible columns take widths that fit their texts (the main list keeps
// the widths the user gave each of its column sets instead).
void ApplyLayout(QHeaderView* header, const TColumnLayout& layout,
                 const QList<int>& fixedHidden = {}, bool autoSize = true);
TColumnLayout ReadLayout(const QHeaderView* header, const TColumnLayout& previous,
                         const QList<int>& fixedHidden = {});

}  // namespace lists::forms
