#pragma once
// "Categories Setup": the categories and flag names of every open catalog, one catalog at
// a time. The editing lives in categories::TCategorySetup; this window shows it.
#include <QDialog>
#include <memory>

#include "categories/CategorySetup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace categories::forms {

class TCategoriesForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCategoriesForm(QWidget* parent = nullptr);
  ~TCategoriesForm() override;

  // Shows the dialog modally for the catalogs of `tree`, the catalog of `node` first;
  // true when it was closed with OK.
  bool Execute(DBTree& tree, DBNode* node);
  // The editing state while the dialog is open (tests drive it through the controls).
  TCategorySetup* Setup() const { return setup_.get(); }

  QComboBox* CatalogCombo;
  QListWidget* CategoryList;
  QLineEdit* CategoryEdit;
  QPushButton* AddBtn;
  QPushButton* RenameBtn;
  QPushButton* DeleteBtn;
  QPushButton* CopyBtn;
  QMenu* CopyMenu;
  QLineEdit* FlagEdit[kFlagCount];
  QCheckBox* RemoveFlags[kFlagCount];
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  void AddClick();
  void RenameClick();
  void DeleteClick();

 public slots:
  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCatalog();
  void FillList(int selected);
  void UpdateButtons();
  void FlagLeft(int flag);

  std::unique_ptr<TCategorySetup> setup_;
  bool limitShown_ = false;  // CategoryEdit shows the limit text
};

}  // namespace categories::forms
