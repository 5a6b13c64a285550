#pragma once
// "Description Assistant": the editor of one item's description, with a viewer beside it
// for the files on the item's medium that are likely to describe it (read-me files,
// FILE_ID.DIZ and the like), found in the catalog and read from the medium.
#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "model/Model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace settings {
class TSettings;
}

namespace descriptions {

class TDescAssistForm : public QDialog {
  Q_OBJECT
 public:
  // The folder holding the disk's root when the medium is present; with `interactive` the
  // user may be asked to insert it.
  using TMediumFinder = std::function<std::optional<QString>(DBNode* node, bool interactive)>;

  // `node` is the item's node (for a file entry the node holding it), `entry` the file.
  TDescAssistForm(settings::TSettings& settings, DBNode* node, TFileEntryRec* entry,
                  QWidget* parent = nullptr);
  ~TDescAssistForm() override;

  // Where the medium is looked for (FindMedia unless replaced, as tests do).
  void SetMediumFinder(TMediumFinder finder) { finder_ = std::move(finder); }
  // What opening does once the window is filled: without asking, looks for the medium
  // and, when it is there, searches for description files.
  void Start();

  // The editor's text and whether the user changed it.
  QString Description() const;
  bool DescriptionModified() const;

  QLabel* IconImage = nullptr;
  QLabel* NameLabel = nullptr;
  QPlainTextEdit* DescMemo = nullptr;
  QLabel* DescLabel = nullptr;
  QComboBox* FilesCombo = nullptr;
  QPushButton* SearchBtn = nullptr;
  QPlainTextEdit* FileMemo = nullptr;
  QSplitter* GrabBar = nullptr;
  QLabel* RedLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QCheckBox* ConvertCheck = nullptr;

 public slots:
  // Cancel, ESC and closing the window: asks before changes are discarded.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void GetFiles();
  void Search();
  void LoadSelected();
  void KeepDescriptionShort();
  void UpdateControls();

  settings::TSettings& settings_;
  DBNode* node_;
  TMediumFinder finder_;
  std::vector<TFileEntryRec*> files_;  // the entries of FilesCombo
  bool searched_ = false;
  bool nothingFound_ = false;
  int paneHeight_ = -1;  // the file pane's height as stored, applied once shown
};

}  // namespace descriptions
