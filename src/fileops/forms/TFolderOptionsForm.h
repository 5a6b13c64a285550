#pragma once
// The destination folder dialog of Copy To and Extract To: the caption, the folder (typed
// or browsed for) and the command's option boxes.
#include <QDialog>
#include <QStringList>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fileops::forms {

class TFolderOptionsForm : public QDialog {
  Q_OBJECT
 public:
  // One check box per option caption, checked as `checked` says.
  TFolderOptionsForm(const QString& caption, const QString& startFolder,
                     const QStringList& options, const std::vector<bool>& checked,
                     QWidget* parent = nullptr);

  QString Folder() const;
  bool Checked(int option) const;

  QLabel* CaptionLabel;
  QLineEdit* FolderEdit;
  QPushButton* BrowseBtn;
  std::vector<QCheckBox*> OptionBoxes;

 private:
  void Browse();
  void accept() override;
};

}  // namespace fileops::forms
