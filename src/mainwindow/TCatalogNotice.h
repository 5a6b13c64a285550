#pragma once
// The bar above the panes that tells of a catalog file another program changed: either
// that the catalog was read again (nothing of the user's was lost), or, when the catalog
// has changes of its own, the choice between the other program's version and the user's.
// It asks nothing modally: the user may go on working and answer later.
#include "mainwindow/TNoticeBar.h"

class TCatalogNotice : public TNoticeBar {
  Q_OBJECT
 public:
  explicit TCatalogNotice(QWidget* parent = nullptr);

  // The catalog at `file` was read again.
  void Reloaded(const QString& file);
  // The catalog at `file` has changes of its own and its file was changed.
  void Conflict(const QString& file);
  // The catalog the bar speaks of (its file), while it shows.
  QString File() const { return file_; }
  // It shows and waits for the answer of a conflict.
  bool Asking() const { return isVisible() && conflict_; }

  QPushButton* ReloadBtn;
  QPushButton* KeepBtn;
  QPushButton* CloseBtn;

 signals:
  // The answers of a conflict; the bar has closed.
  void ReloadChosen(const QString& file);
  void KeepChosen(const QString& file);

 private:
  void Show(const QString& text, bool conflict);
  QString file_;
  bool conflict_ = false;
};
