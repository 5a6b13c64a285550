#pragma once
// Description files of DOS origin: their line-drawing characters become plain characters,
// the rest of their text is read in the DOS code page (437). Text that is valid UTF-8 was
// written by a newer program and is taken as it is.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace descfiles {

// Bytes of the DOS code page as text: box-drawing, block and dot characters are replaced
// (+, -, |, #, the middle dot and the bullet), every other byte is its code page 437
// character; control characters stay as they are.
QString DecodeDosText(QByteArrayView dosText);

// Imported text as this program stores it (UTF-8): valid UTF-8 stays unchanged, anything
// else is decoded with DecodeDosText.
QByteArray ConvertDosChars(QByteArrayView text);

}  // namespace descfiles
