#pragma once
// One desktop program per user: the first start listens on a local socket in the user's
// runtime folder; a later start hands its arguments (made absolute, in order) to it and
// ends. Only connections from the same user are served, and messages are size-capped.
// Who is first is settled by a lock (flock on "SOCKET.lock") taken before listening and held
// for the instance's life: of any number of starts at once exactly one gets it, and only
// its holder ever removes a socket file, which then can only be a dead instance's.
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
  ~TSingleInstance() override;

  enum class TStart {
    HandedOver,  // a running instance took the arguments: this start ends
    First,       // this is the instance; it serves later starts
    Alone,       // no instance could be reached or set up in time: the program runs alone
  };
  // Becomes the instance, or hands the arguments to the one that is (waiting up to
  // `timeoutMs` for one that is starting at this moment).
  TStart Start(const QStringList& args, int timeoutMs = 5000);

  // Gives the arguments to a running instance; true when it took them (this start ends).
  bool HandOverToRunning(const QStringList& args, int timeoutMs = 3000);
  // Takes the instance lock and serves later starts; false when another instance holds the
  // lock or the socket cannot be set up.
  bool Listen();
  QString SocketPath() const { return path_; }

 signals:
  // A later start's arguments (possibly none: it only asks to be shown).
  void Received(const QStringList& args);

 private:
  void Serve();

  QString path_;
  int lockFd_ = -1;
  QLocalServer server_;
};

}  // namespace app
