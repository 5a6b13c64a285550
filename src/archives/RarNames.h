#pragma once
// RAR 1.5 to 4.x names with the "Unicode" flag: the stored bytes are an 8-bit name, a
// NUL, and the Unicode name packed against the 8-bit one.
#include <QByteArray>

namespace archives {

// The name as UTF-8: the unpacked Unicode name, or the bytes as they are when they hold
// no packed part (RAR then stored UTF-8 directly).
QByteArray RarUnicodeName(const QByteArray& stored);

}  // namespace archives
