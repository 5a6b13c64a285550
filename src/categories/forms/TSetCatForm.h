#pragma once
// "Set Categories and Flags": one category and the flags for the chosen items, which may
// come from several catalogs. What it shows and does lives in categories::TCategoryAssign.
#include <QDialog>
#include <memory>
#include <vector>

#include "categories/CategoryAssign.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace categories::forms {

// How the dialog ended.
enum class TSetCatResult { Cancelled, Applied, SetupRequested };

class TSetCatForm : public QDialog {
  Q_OBJECT
 public:
  explicit TSetCatForm(QWidget* parent = nullptr);
  ~TSetCatForm() override;

  // Shows the dialog modally for the items (folders and files; others are counted but
  // left alone). SetupRequested: Categories Setup is to be opened next.
  TSetCatResult Execute(std::vector<TItemHeader*> items);

  QLabel* HeadLabel;
  QLabel* CategoryLabel;
  QListWidget* CategoryList;
  QLabel* FlagsLabel;
  QListWidget* FlagsList;
  QLabel* WarningLabel;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;
  QPushButton* SetupCatBtn;

 private:
  void Fill();
  void CategoryChanged(QListWidgetItem* item);
  void OkClick();
  void SetupClick();
  // Gives the items what the lists show.
  void ApplyChoices();

  std::unique_ptr<TCategoryAssign> assign_;
  TSetCatResult result_ = TSetCatResult::Cancelled;
  bool filling_ = false;
};

}  // namespace categories::forms
