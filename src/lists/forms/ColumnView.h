#pragma once
// A column layout applied to a list view's header and read back from it (the user may
// have dragged headers or hidden columns meanwhile). A view shows fewer than the
// layout's eleven columns: entries for columns it does not have keep their places.
#include "lists/ColumnLayout.h"

class QHeaderView;

namespace lists::forms {

// `fixedHidden`: a column that stays hidden whatever the layout says and is not read back
// (the compare window's "Media Name" outside the compare-files mode); -1 for none.
// `autoSize`: the visible columns take widths that fit their texts (the main list keeps
// the widths the user gave each of its column sets instead).
void ApplyLayout(QHeaderView* header, const TColumnLayout& layout, int fixedHidden = -1,
                 bool autoSize = true);
TColumnLayout ReadLayout(const QHeaderView* header, const TColumnLayout& previous,
                         int fixedHidden = -1);

}  // namespace lists::forms
