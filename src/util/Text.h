#pragma once
// Catalog strings are bytes. These helpers turn them into display text and cut them
// to a byte limit without splitting a character.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace util {

// Bytes that are valid UTF-8 are UTF-8; anything else is Windows-1252 (catalogs
// written on older systems).
QString DisplayText(const QByteArray& bytes);
QString DisplayText(const char* data, qsizetype size);
// DisplayText of the bytes, appended to `out` in UTF-8 (valid UTF-8 as it is).
void AppendDisplayUtf8(QByteArray& out, const char* data, qsizetype size);

// Appends bytes to `out` (QByteArray's own append takes the general insertion path, which
// costs several times more for the short pieces reports append by the million).
inline void AppendBytes(QByteArray& out, QByteArrayView bytes) {
  if (bytes.isEmpty()) return;
  const qsizetype at = out.size();
  out.resize(at + bytes.size());
  std::memcpy(out.data() + at, bytes.data(), static_cast<size_t>(bytes.size()));
}

// The longest prefix of `bytes` of at most `maxBytes` bytes that does not end inside a
// UTF-8 sequence. Text that is not UTF-8 is cut at `maxBytes` exactly.
qsizetype Utf8CutLength(const char* data, qsizetype size, qsizetype maxBytes);
QByteArray CutUtf8(const QByteArray& bytes, qsizetype maxBytes);
// `at`, or one less where it would split a character of two UTF-16 units (a surrogate
// pair: CJK Extension B, emoji) in `text`, so that a cut there leaves no half character.
qsizetype Utf16CutAt(QStringView text, qsizetype at);

bool IsValidUtf8(const char* data, qsizetype size);

// The character of a byte of the DOS code page (437), and such bytes as UTF-8, each byte
// its own character (names written by DOS and Windows tools).
char16_t Cp437Char(unsigned char byte);
QByteArray Cp437ToUtf8(QByteArrayView dosText);
// A name that a DOS or Windows tool wrote with no mark of its characters, as UTF-8: kept
// when it is valid UTF-8 (a later tool that marked nothing), else read in code page 437.
QByteArray DosNameToUtf8(const QByteArray& stored);

// The text as comparisons without regard to case see it: case-folded, then upper-cased,
// so that every spelling Unicode folds alike compares alike (the Kelvin sign as K, the
// long s as S, ß as SS), and ASCII is plain upper case.
inline QString CaselessText(const QString& text) { return text.toCaseFolded().toUpper(); }

// "1 disk", "3 disks": a count with its English noun (plural by a trailing "s").
QString CountText(int64_t n, const char* noun);

}  // namespace util
