#pragma once
// The built-in viewer: a file as plain text or as a hex dump, read-only, in the viewer
// font of the settings; DOS files can be read in their code page. A huge file is loaded
// only in part, and the window says so.
#include <QDialog>

#include "fileops/ViewText.h"

class QAction;
class QLabel;
class QMenuBar;
class QPlainTextEdit;

namespace fileops::forms {

class TViewerForm : public QDialog {
  Q_OBJECT
 public:
  // Shows the file at `path`; the title names `title` (what the file stands for) when given.
  explicit TViewerForm(const QString& path, QWidget* parent = nullptr, const QString& title = {});
  ~TViewerForm() override;

  QMenuBar* Menu;
  QAction* WordWrapItem;
  QAction* HexItem;
  QAction* DosCharsItem;
  QAction* SetFontItem;
  QLabel* NoteLabel;
  QPlainTextEdit* Text;

 private:
  void ShowContent();
  void SetFont();

  TViewContent content_;
};

}  // namespace fileops::forms
