/*
 * Turns error codes into texts and builds the exception that carries them. The short constructor
 * looks the text up and passes it to the long one, which callers can also use with a text of their
 * own.
 */
#include "archives/ArcErrors.h"

namespace archives {

QString ArcErrorText(int code) {
  switch (code) {
    case aeBadFileHeader:
      return QStringLiteral("Bad file header");
    case aeInvalidCode:
      return QStringLiteral("Invalid code incountered");
    case aeWriteError:
      return QStringLiteral("Error writing to file");
    case aeCloseError:
      return QStringLiteral("Error closing file");
    case aeFileNotFound:
      return QStringLiteral("File not found");
    case aeOpenError:
      return QStringLiteral("Error opening file");
    case aeReadError:
      return QStringLiteral("Error reading file or unexpected end of file");
    case aeHeaderIdError:
      return QStringLiteral("Header ID error");
    case aeUnsupportedType:
      return QStringLiteral("Invalid or unsupported archive type for this operation");
    case aeTooManyVolumes:
      return QStringLiteral("Too many volumes in set");
    case aeOutOfMemory:
      return QStringLiteral("Out of memory");
    case aeOnReadNotAssigned:
      return QStringLiteral("OnRead event not assigned");
    case aePasswordProtected:
      return QStringLiteral("File is password protected");
    case aeUnknownMethod:
      return QStringLiteral("Unknown compression method");
    case aeUnknownFileType:
      return QStringLiteral("Unknown file type");
    case aeVersionError:
      return QStringLiteral("Version error");
    case aeNextVolume:
      return QStringLiteral("Next volume in set");
    // A code without a text still gives a readable message; aeNone lands here too and gives "Error
    // 0".
    default:
      return QStringLiteral("Error %1").arg(code);
  }
}

EArchiveError::EArchiveError(int code, QString archive)
    : EArchiveError(code, ArcErrorText(code), std::move(archive)) {}

EArchiveError::EArchiveError(int code, QString text, QString archive)
    : code_(code), text_(std::move(text)), archive_(std::move(archive)) {
  // Built now and kept as a member, because what() returns a pointer into these bytes, valid as
  // long as the exception lives. Code 25137 for a.arc gives "Header ID error (25137): a.arc".
  what_ = QStringLiteral("%1 (%2): %3").arg(text_).arg(code_).arg(archive_).toUtf8();
}

}  // namespace archives
