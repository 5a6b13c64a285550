#pragma once
// Error codes of the archive components. Every failure of a reader or an extractor
// carries one of them with its text and the name of the archive or volume concerned;
// callers decide what to show (the extraction messages key on the code).
#include <QString>
#include <exception>

#include "util/Abort.h"

namespace archives {

enum TArcError : int {
  aeNone = 0,
  aeBadFileHeader = 25108,
  aeInvalidCode = 25111,
  aeWriteError = 25114,
  aeCloseError = 25115,
  aeFileNotFound = 25132,
  aeOpenError = 25134,
  aeReadError = 25135,
  aeHeaderIdError = 25137,
  aeUnsupportedType = 25138,
  aeTooManyVolumes = 25150,
  aeOutOfMemory = 25153,
  aeOnReadNotAssigned = 25171,
  aePasswordProtected = 25190,
  aeUnknownMethod = 25200,
  aeUnknownFileType = 25202,
  aeVersionError = 25302,
  aeNextVolume = 25903,
};

QString ArcErrorText(int code);

// A reader or extractor failure: the code, its text and the archive or volume name.
class EArchiveError : public std::exception {
 public:
  EArchiveError(int code, QString archive);
  EArchiveError(int code, QString text, QString archive);
  int code() const { return code_; }
  const QString& text() const { return text_; }
  const QString& archive() const { return archive_; }
  const char* what() const noexcept override { return what_.constData(); }

 private:
  int code_;
  QString text_;
  QString archive_;
  QByteArray what_;
};

// Ends an extraction without a message of its own (the user cancelled, or the error was
// already reported through the error event).
class EArchiveAbort : public EAbort {
 public:
  explicit EArchiveAbort(QString reason) : reason_(std::move(reason)) {}
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

}  // namespace archives
