#pragma once
// What the description assistant's viewer shows of a candidate file: read from the medium
// (a member of an archive extracted first into a private folder), at most 32767 bytes,
// NUL bytes shown as byte 255, DOS line-drawing characters optionally made plain. Failures
// are told inside the text, never by a message box.
#include <QByteArray>
#include <QString>

#include "model/Model.h"

namespace descriptions {

// The most bytes the viewer reads of a file.
constexpr qsizetype kViewBytes = 32767;

struct TViewSource {
  QString diskRoot;        // the folder of the medium holding the disk's root
  QString extractDir;      // below it, archive members get a private folder
  bool convertDos = true;  // "ANSI Convert"
};

// The viewer's text (lines separated by "\n") for a candidate file entry of the catalog.
QString LoadDescriptionFile(const TViewSource& source, TFileEntryRec* entry);

// The bytes as the viewer shows them: UTF-8 text as it is; other text with byte 0 shown
// as byte 255, read with the DOS conversion (`convertDos`) or as Windows-1252.
QString ViewText(QByteArray bytes, bool convertDos);

}  // namespace descriptions
