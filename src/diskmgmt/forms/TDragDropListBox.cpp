/*
 * Implements drag and drop between two partner lists without moving any entry itself. A drag
 * carries just the dialog's token and the source pane's number; the receiving list checks both and
 * emits DisksDropped, leaving the work to the dialog. Entries hold their DBNode pointer under
 * Qt::UserRole, which whoever fills the list must set.
 */
#include "diskmgmt/forms/TDragDropListBox.h"

#include <QDropEvent>
#include <QMimeData>

namespace diskmgmt::forms {

TDragDropListBox::TDragDropListBox(int pane, const QByteArray& token, QWidget* parent)
    : QListWidget(parent), pane_(pane), token_(token) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

QString TDragDropListBox::MimeType() { return QStringLiteral("application/x-ondrak-managed-disks"); }

// A row outside the list gives nullptr.
DBNode* TDragDropListBox::NodeAt(int row) const {
  QListWidgetItem* it = item(row);
  return it ? static_cast<DBNode*>(it->data(Qt::UserRole).value<void*>()) : nullptr;
}

std::vector<DBNode*> TDragDropListBox::SelectedDisks() const {
  std::vector<DBNode*> disks;
  for (int row = 0; row < count(); ++row)
    if (item(row)->isSelected()) disks.push_back(NodeAt(row));
  return disks;
}

// The disks are not in the payload, for instance "<token>:1"; the receiver's dialog reads the
// source list's selection instead.
QMimeData* TDragDropListBox::mimeData(const QList<QListWidgetItem*>&) const {
  auto* mime = new QMimeData;
  mime->setData(MimeType(), token_ + ':' + QByteArray::number(pane_));
  return mime;
}

int TDragDropListBox::SourcePane(const QMimeData* mime) const {
  const QList<QByteArray> parts = mime->data(MimeType()).split(':');
  if (parts.size() != 2 || parts[0] != token_) return 0;
  // Text that is not a number becomes 0, which already means "refuse". A drag from this same list
  // is turned into 0 too.
  const int from = parts[1].toInt();
  return from != pane_ ? from : 0;
}

void TDragDropListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (SourcePane(event->mimeData()) && isEnabled())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDragDropListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (SourcePane(event->mimeData()) && isEnabled())
    event->acceptProposedAction();
  else
    event->ignore();
}

void TDragDropListBox::dropEvent(QDropEvent* event) {
  const int from = SourcePane(event->mimeData());
  if (!from || !isEnabled()) {
    event->ignore();
    return;
  }
  // The entries are refilled from the catalogs, never moved by the view itself.
  event->setDropAction(Qt::CopyAction);
  // Plain accept keeps the copy action set above. acceptProposedAction could restore a move, after
  // which the source view would remove the dragged rows itself.
  event->accept();
  emit DisksDropped(from);
}

}  // namespace diskmgmt::forms
