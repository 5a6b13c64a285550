/*
 * Shows one bar in two forms: a report with a Close button, or a conflict whose Reload and Keep
 * buttons answer by signal. A later call to Reloaded or Conflict replaces the file and text of the
 * earlier one.
 */
#include "mainwindow/TCatalogNotice.h"

#include <QLabel>
#include <QPushButton>

TCatalogNotice::TCatalogNotice(QWidget* parent)
    : TNoticeBar("CatalogNotice", "CatalogNoticeText", QStyle::SP_MessageBoxWarning, parent) {
  ReloadBtn = AddButton("CatalogReloadBtn", QStringLiteral("Reload (discard my changes)"));
  KeepBtn = AddButton("CatalogKeepBtn", QStringLiteral("Keep mine"));
  CloseBtn = AddButton("CatalogNoticeCloseBtn", QStringLiteral("Close"));
  auto answer = [this](void (TCatalogNotice::*chosen)(const QString&)) {
    // The name is copied before file_ is cleared, and the signal goes out last, so a receiver can
    // show the bar again for another file without that being undone here.
    const QString file = file_;
    hide();
    file_.clear();
    emit(this->*chosen)(file);
  };
  connect(ReloadBtn, &QPushButton::clicked, this, [=] { answer(&TCatalogNotice::ReloadChosen); });
  connect(KeepBtn, &QPushButton::clicked, this, [=] { answer(&TCatalogNotice::KeepChosen); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    hide();
    file_.clear();
  });
}

void TCatalogNotice::Reloaded(const QString& file) {
  file_ = file;
  Show(file + " was changed by another program. It was reloaded.", false);
}

void TCatalogNotice::Conflict(const QString& file) {
  file_ = file;
  Show(file + " was changed by another program.", true);
}

void TCatalogNotice::Show(const QString& text, bool conflict) {
  conflict_ = conflict;
  Text->setText(text);
  ReloadBtn->setVisible(conflict);
  KeepBtn->setVisible(conflict);
  CloseBtn->setVisible(!conflict);
  show();
}
