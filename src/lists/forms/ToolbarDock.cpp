/*
 * Puts a toolbar and a content widget into an embedded QMainWindow, which supplies docking and
 * floating, and keeps its layout as one binary settings value.
 */
#include "lists/forms/ToolbarDock.h"

#include <QToolBar>

#include "settings/SettingsStore.h"

namespace lists::forms {

TToolbarDock::TToolbarDock(QToolBar* bar, QWidget* content, const QString& valueName,
                           settings::SettingsStore& store, QWidget* parent)
    : QMainWindow(parent, Qt::Widget), valueName_(valueName), store_(store) {
  setObjectName(valueName + "Dock");
  bar->setMovable(true);
  bar->setFloatable(true);
  addToolBar(Qt::TopToolBarArea, bar);
  setCentralWidget(content);
  // restoreState matches toolbars by object name among those already added, so it comes last.
  if (std::optional<QByteArray> state = store_.ReadBinary(QString(), valueName_)) restoreState(*state);
}

void TToolbarDock::StorePlace() const { store_.WriteBinary(QString(), valueName_, saveState()); }

}  // namespace lists::forms
