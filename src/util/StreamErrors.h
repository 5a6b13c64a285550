#pragma once
// Stream errors raised by catalog reading and writing. Commands catch them at their top
// and show one message box with the error's text.
#include <QString>
#include <stdexcept>

class EStreamError : public std::runtime_error {
 public:
  explicit EStreamError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The file ended inside a record or section.
class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError(QStringLiteral("The file is damaged or incomplete: it ends before all of its data.")) {}
};

// The operating system failed to read (I/O error on a medium or share): unlike a short
// read this says nothing about the file's structure.
class EOSReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

class EReadBufferError : public EStreamError {
 public:
  EReadBufferError() : EStreamError(QStringLiteral("File open error")) {}
};
