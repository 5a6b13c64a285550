/*
 * Translates between a stored column layout and the live order and visibility of a header's
 * sections. Both directions walk the layout's positions and skip entries whose column number the
 * header does not have, counting visual places only for the others.
 */
#include "lists/forms/ColumnView.h"

#include <QAbstractItemView>
#include <QHeaderView>

namespace lists::forms {

void ApplyLayout(QHeaderView* header, const TColumnLayout& layout, const QList<int>& fixedHidden,
                 bool autoSize) {
  const int count = header->count();
  QWidget* view = header->parentWidget();
  if (view) view->setUpdatesEnabled(false);
  int visual = 0;
  for (int position = 0; position < kLayoutColumns; ++position) {
    const int column = layout.Order[position];
    if (column >= count) continue;
    // Hidden columns are moved and counted as well, since visual indexes include hidden sections.
    header->moveSection(header->visualIndex(column), visual++);
    const bool hidden = fixedHidden.contains(column) || !layout.Visible[position];
    header->setSectionHidden(column, hidden);
  }
  header->setSectionsMovable(true);
  if (auto* list = qobject_cast<QAbstractItemView*>(view); list && autoSize)
    for (int column = 0; column < count; ++column)
      if (!header->isSectionHidden(column)) header->resizeSection(column, qMax(40, list->sizeHintForColumn(column) + 12));
  if (view) view->setUpdatesEnabled(true);
}

TColumnLayout ReadLayout(const QHeaderView* header, const TColumnLayout& previous,
                         const QList<int>& fixedHidden) {
  const int count = header->count();
  TColumnLayout layout = previous;
  // The positions that hold the view's columns take them in the view's order.
  int visual = 0;
  for (int position = 0; position < kLayoutColumns; ++position) {
    // With three columns and the order 0, 9, 1, 2, position 1 keeps column 9, and positions 0, 2
    // and 3 take visual places 0, 1 and 2.
    if (previous.Order[position] >= count) continue;
    const int column = header->logicalIndex(visual++);
    layout.Order[position] = column;
    if (fixedHidden.contains(column)) {
      // Its visibility stays as it was, wherever it went.
      for (int p = 0; p < kLayoutColumns; ++p)
        if (previous.Order[p] == column) layout.Visible[position] = previous.Visible[p];
    } else {
      // A section dragged down to zero width counts as hidden.
      layout.Visible[position] = header->isSectionHidden(column) || header->sectionSize(column) == 0 ? 0 : 1;
    }
  }
  return layout;
}

}  // namespace lists::forms
