#pragma once
// One desktop program per user: the first start listens on a local socket in the user's
// runtime folder; a later start hands its arguments (made absolute, in order) to it and
// ends. Only connections from the same user are served, and messages are size-capped.
#include <QLocalServer>
#include <QObject>
#include <QStringList>
#include <optional>

namespace app {

// $XDG_RUNTIME_DIR/ondrak.instance; without a runtime folder a private folder (mode 0700)
// of the user's in the temporary folder holds it. Empty when no safe place exists.
QString InstanceSocketPath();

// The hand-over message and its reading back; nothing for a malformed or oversized one.
constexpr qsizetype kMaxHandOverBytes = 1 << 20;
QByteArray EncodeHandOver(const QStringList& args);
std::optional<QStringList> DecodeHandOver(const QByteArray& bytes);

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit TSingleInstance(QString socketPath = InstanceSocketPath(), QObject* parent = nullptr);

  // Gives the arguments to a running instance; true when it took them (this start ends).
  bool HandOverToRunning(const QStringList& args, int timeoutMs = 3000);
  // Serves later starts; false when the socket cannot be set up (the program runs alone).
  bool Listen();
  QString SocketPath() const { return path_; }

 signals:
  // A later start's arguments (possibly none: it only asks to be shown).
  void Received(const QStringList& args);

 private:
  void Serve();

  QString path_;
  QLocalServer server_;
};

}  // namespace app
