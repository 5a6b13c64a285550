#pragma once
// Autosave: a timer of AutoSaveEdit minutes runs while AutoSaveCheck is on. Its tick only
// sets a pending mark; the next idle moment of the main event loop that finds nothing
// else under way saves every modified catalog as the Save command would.
#include <QObject>
#include <QTimer>

namespace settings {
class TSettings;
}

namespace catalogio {

class TCatalogSession;

class TAutoSave : public QObject {
  Q_OBJECT
 public:
  // Follows the settings whenever they are applied.
  TAutoSave(TCatalogSession& session, settings::TSettings& settings, QObject* parent = nullptr);

  // Takes the interval and the on/off state from the settings.
  void ReadSettings();
  const QTimer& Timer() const { return timer_; }
  bool Pending() const { return pending_; }
  // The timer's tick.
  void MarkPending() { pending_ = true; }
  // Called on every idle event of the main loop. A pending autosave waits while the
  // session is busy (search, open, save, close, wait window, modal dialog); else it runs.
  // True when it ran.
  bool IdleStep();

 private:
  TCatalogSession& session_;
  settings::TSettings& settings_;
  QTimer timer_;
  bool pending_ = false;
};

}  // namespace catalogio
