#pragma once
// A multi-select list of disks that starts dragging when the mouse is pressed on a selected
// entry and takes the disks dragged from its partner list.
#include <QListWidget>

class DBNode;

namespace diskmgmt::forms {

class TDragDropListBox : public QListWidget {
  Q_OBJECT
 public:
  // `pane` tells the lists of one dialog apart; `token` marks drags of that dialog.
  TDragDropListBox(int pane, const QByteArray& token, QWidget* parent = nullptr);
  static QString MimeType();
  int Pane() const { return pane_; }

  DBNode* NodeAt(int row) const;
  // The disks of the selected entries, in list order.
  std::vector<DBNode*> SelectedDisks() const;

 signals:
  // Disks dragged from the list of pane `fromPane` were dropped here.
  void DisksDropped(int fromPane);

 protected:
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The pane a drag comes from, or 0 when it is not from this dialog's other list.
  int SourcePane(const QMimeData* mime) const;
  int pane_;
  QByteArray token_;
};

}  // namespace diskmgmt::forms
