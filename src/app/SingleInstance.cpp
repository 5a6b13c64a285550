#include "app/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

namespace app {

namespace {

// The array ends with a NUL that is not sent, hence "sizeof kMagic - 1", 7 bytes, wherever it is
// used.
constexpr char kMagic[] = "ONDRAK1";
constexpr char kAck = 6;

// A folder only this user can use: created with mode 0700, or an existing one that is
// a real folder owned by the user with no access for others.
bool PrivateFolder(const QString& path) {
  const QByteArray p = QFile::encodeName(path);
  if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at this name fails S_ISDIR even when it leads
  // to a folder of the user's.
  return ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// The user id of the process at the other end of a local socket.
bool PeerIsThisUser(qintptr descriptor) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
         cred.uid == ::getuid();
}

}  // namespace

QString InstanceSocketPath() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime + "/ondrak.instance";
  // The user id in the name keeps users who share the temporary folder apart.
  const QString folder = QDir::tempPath() + QStringLiteral("/ondrak-%1").arg(::getuid());
  return PrivateFolder(folder) ? folder + "/instance" : QString();
}

// Layout: 7 bytes of magic, the payload size as 4 big-endian bytes, the payload. An empty list has
// a 4-byte payload (its count), so the message is 15 bytes long.
QByteArray EncodeHandOver(const QStringList& args) {
  QByteArray payload;
  QDataStream out(&payload, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_4);
  out << args;
  QByteArray message(kMagic, sizeof kMagic - 1);
  char size[4];
  qToBigEndian<quint32>(static_cast<quint32>(payload.size()), size);
  message.append(size, 4).append(payload);
  return message;
}

std::optional<QStringList> DecodeHandOver(const QByteArray& bytes) {
  const qsizetype head = sizeof kMagic - 1 + 4;
  if (bytes.size() < head || bytes.size() > kMaxHandOverBytes ||
      !bytes.startsWith(QByteArrayView(kMagic, sizeof kMagic - 1)))
    return std::nullopt;
  const quint32 size = qFromBigEndian<quint32>(bytes.constData() + sizeof kMagic - 1);
  // The size has to match exactly; missing and surplus bytes are both refused.
  if (size != static_cast<quint64>(bytes.size() - head)) return std::nullopt;
  QDataStream in(bytes.mid(head));
  in.setVersion(QDataStream::Qt_6_4);
  QStringList args;
  in >> args;
  if (in.status() != QDataStream::Ok || !in.atEnd()) return std::nullopt;
  return args;
}

TSingleInstance::TSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), path_(std::move(socketPath)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::Serve);
}

TSingleInstance::~TSingleInstance() {
  server_.close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

TSingleInstance::TStart TSingleInstance::Start(const QStringList& args, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (Listen()) return TStart::First;
    if (lockFd_ >= 0) return TStart::Alone;  // the lock is ours, the socket failed
    const int left = timeoutMs - int(clock.elapsed());
    if (left <= 0) return TStart::Alone;
    // The lock holder may still be on its way to listening.
    if (HandOverToRunning(args, std::min(left, 3000))) return TStart::HandedOver;
    QThread::msleep(30);
  }
}

// The timeout applies to each of the three waits separately, so the default of 3000 ms can add up
// to 9 seconds.
bool TSingleInstance::HandOverToRunning(const QStringList& args, int timeoutMs) {
  if (path_.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(path_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // The running instance may have another working folder, so relative paths are resolved here.
  QStringList absolute;
  for (const QString& a : args) absolute << QFileInfo(a).absoluteFilePath();
  const QByteArray message = EncodeHandOver(absolute);
  if (message.size() > kMaxHandOverBytes) return false;
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The running instance answers once it has the whole message.
  return socket.waitForReadyRead(timeoutMs) && socket.read(1) == QByteArray(1, kAck);
}

bool TSingleInstance::Listen() {
  if (path_.isEmpty()) return false;
  if (lockFd_ < 0) {
    const int fd =
        ::open(QFile::encodeName(path_ + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    lockFd_ = fd;
  }
  if (server_.isListening()) return true;
  // A socket file here was left by an instance that ended without removing it: a live one
  // would hold the lock.
  QLocalServer::removeServer(path_);
  return server_.listen(path_);
}

void TSingleInstance::Serve() {
  // One newConnection signal can stand for several waiting connections, so the queue is emptied.
  while (QLocalSocket* raw = server_.nextPendingConnection()) {
    QPointer<QLocalSocket> socket(raw);
    connect(raw, &QLocalSocket::disconnected, raw, &QObject::deleteLater);
    if (!PeerIsThisUser(raw->socketDescriptor())) {
      raw->abort();
      continue;
    }
    // A message may arrive in pieces; each connection has its own buffer, kept alive by the lambda
    // that shares it.
    auto buffer = std::make_shared<QByteArray>();
    connect(raw, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      if (!socket) return;
      buffer->append(socket->readAll());
      if (buffer->size() > kMaxHandOverBytes) {
        socket->abort();
        return;
      }
      const qsizetype head = sizeof kMagic - 1 + 4;
      if (buffer->size() < head) return;
      const quint32 size = qFromBigEndian<quint32>(buffer->constData() + sizeof kMagic - 1);
      // Incomplete so far: the next readyRead continues with the same buffer.
      if (static_cast<quint64>(buffer->size() - head) < size) return;
      const std::optional<QStringList> args = DecodeHandOver(*buffer);
      if (!args) {
        socket->abort();
        return;
      }
      // The answer goes out before Received is emitted, so slow handlers cannot make the sender
      // time out.
      socket->write(QByteArray(1, kAck));
      socket->flush();
      socket->disconnectFromServer();
      emit Received(*args);
    });
  }
}

}  // namespace app
