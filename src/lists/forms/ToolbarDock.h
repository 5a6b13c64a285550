#pragma once
// A list window's toolbar that docks on any side of the window's contents or floats, and
// comes back where the user left it (kept in the settings under its own value name).
#include <QMainWindow>

class QToolBar;

namespace settings {
class SettingsStore;
}

namespace lists::forms {

class TToolbarDock : public QMainWindow {
  Q_OBJECT
 public:
  // `bar` docks at the top unless the stored place says otherwise; `content` fills the rest.
  TToolbarDock(QToolBar* bar, QWidget* content, const QString& valueName,
               settings::SettingsStore& store, QWidget* parent = nullptr);
  // Writes the toolbar's place.
  void StorePlace() const;

 private:
  QString valueName_;
  settings::SettingsStore& store_;
};

}  // namespace lists::forms
