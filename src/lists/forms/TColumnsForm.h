#pragma once
// "Columns Setup": the order and visibility of the columns of the five detail lists,
// edited on a copy of a layout and applied to the list's view.
#include <QDialog>
#include <functional>

#include "lists/ColumnLayout.h"

class QComboBox;
class QHeaderView;
class QListWidget;
class QPushButton;

namespace lists::forms {

class TColumnsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TColumnsForm(QWidget* parent = nullptr);

  // The view of a layout's list, creating its window when needed; nullptr when the list
  // does not show that layout now (the main list shows disks or files) or has no window.
  std::function<QHeaderView*(int index)> HeaderOf;
  // The columns of that view that stay hidden whatever the layout says (none without a
  // function).
  std::function<QList<int>(int index)> HiddenColumnOf;

  // Selects the layout, reads it back from its view and runs the dialog.
  int Open(int index);
  // Loads a layout into the check list (from its view when it has one).
  void Load(int index);
  void Apply();
  void Revert() { Load(index_); }
  void Move(int delta);
  int LayoutIndex() const { return index_; }
  const TColumnLayout& Edited() const { return edit_; }
  bool Pending() const { return pending_; }

 private:
  QString Caption(int column) const;
  int ColumnCount() const;
  void Fill();
  void SetPending(bool on);

  QComboBox* list_;
  QListWidget* columns_;
  QPushButton *up_, *down_, *apply_, *revert_;
  int index_ = 0;
  TColumnLayout edit_;
  std::vector<int> positions_;  // the layout position of each check list row
  bool pending_ = false;
  bool filling_ = false;
};

}  // namespace lists::forms
