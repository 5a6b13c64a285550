/*
 * Cleans up and wraps description texts by one pair of routines that work on characters. The
 * QString overloads call them directly; the QByteArray overloads first turn stored bytes into
 * characters through TStoredText and back afterwards. The two forms differ in which character
 * stands for the DOS blank, so it is passed down to each trimming step.
 */
#include "descfiles/DescText.h"

#include "util/Text.h"

namespace descfiles {

namespace {

// What the DOS blank (byte FF) is in a text: the no-break space once decoded, else the
// byte itself when single-byte text is handled one byte per character.
constexpr QChar kDecodedBlank(0x00A0);
constexpr QChar kByteBlank(0x00FF);

bool IsLineBlank(QChar c, QChar dosBlank) {
  return c == u'\t' || c == u' ' || c == QChar(0x1A) || c == dosBlank;
}

void TrimTrailingBlanks(QString& text, QChar dosBlank) {
  qsizetype end = text.size();
  while (end > 0 && IsTrailingBlank(text[end - 1], dosBlank)) --end;
  text.truncate(end);
}

QString Normalize(const QString& text, QChar dosBlank) {
  QString out;
  out.reserve(text.size() + 16);
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    qsizetype end = i;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    qsizetype first = i, last = end;
    while (first < last && IsLineBlank(text[first], dosBlank)) ++first;
    while (last > first && IsLineBlank(text[last - 1], dosBlank)) --last;
    if (first == last && end > i)
      out += text[end - 1];  // a line of blanks keeps its last one
    else
      out += QStringView(text).mid(first, last - first);
    out += u"\r\n";
    if (end < n) {
      // A CR followed by LF, or an LF followed by CR, counts as one break. Two equal characters
      // are two breaks, so an empty line between them survives.
      const QChar other = text[end] == u'\r' ? u'\n' : u'\r';
      end += (end + 1 < n && text[end + 1] == other) ? 2 : 1;
    }
    i = end;
  }
  // Each line above got a CR LF, the last one included; this removes it along with blank lines at
  // the end.
  TrimTrailingBlanks(out, dosBlank);
  return out;
}

bool Wrap(QString& text, int width, int limit, QChar dosBlank) {
  qsizetype start = 0;  // first character of the current line
  int lines = 1;
  bool cut = false;
  // The two spare characters spare a line slightly over the width: at width 50 a rest of 52
  // characters stays whole, one of 53 is examined.
  while (text.size() - start > width + 2) {
    qsizetype next;
    const qsizetype cr = text.indexOf(u'\r', start);
    if (cr >= 0 && cr < start + width) {
      next = cr + 2;
    } else {
      qsizetype at = -1;
      // The search runs backwards to find the last possible break. It stops two characters into
      // the line, so a new line that begins with the separator it was broken at is not broken
      // there again, and every pass moves on.
      for (qsizetype i = start + width + 1; i >= start + 2; --i) {
        const QChar c = text[i];
        if (c == u' ' || c == u',' || c == u'-' || c == u'.') {
          at = i;
          break;
        }
      }
      if (at < 0) {
        at = start + width;
        // Stepping back one keeps both halves of a surrogate pair on the same line.
        if (text[at].isLowSurrogate()) --at;
      }
      text.insert(at, u"\r\n");
      next = at + 2;
    }
    ++lines;
    // `lines` already counts the line about to start. With a limit of 2, the second break makes it
    // 3, and the text is cut just after that break, which the trim then removes.
    if (limit > 0 && lines > limit) {
      text.truncate(next);
      TrimTrailingBlanks(text, dosBlank);
      cut = true;
      break;
    }
    start = next;
  }
  return cut;
}

// Stored text as characters: UTF-8 decoded, anything else one character per byte.
struct TStoredText {
  QString text;
  bool utf8;
  explicit TStoredText(QByteArrayView bytes) : utf8(util::IsValidUtf8(bytes.data(), bytes.size())) {
    // Latin-1 maps each byte to the character of the same number, so bytes that are not UTF-8 come
    // back unchanged from bytes().
    text = utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
  }
  QChar blank() const { return utf8 ? kDecodedBlank : kByteBlank; }
  QByteArray bytes(const QString& s) const { return utf8 ? s.toUtf8() : s.toLatin1(); }
};

}  // namespace

bool IsTrailingBlank(QChar c, QChar dosBlank) {
  return IsLineBlank(c, dosBlank) || c == u'\r' || c == u'\n';
}

QString NormalizeDescription(const QString& text) { return Normalize(text, kDecodedBlank); }

QByteArray NormalizeDescription(const QByteArray& text) {
  const TStoredText stored(text);
  return stored.bytes(Normalize(stored.text, stored.blank()));
}

bool WrapDescription(QString& text, int width, int limit) {
  return Wrap(text, width, limit, kDecodedBlank);
}

bool WrapDescription(QByteArray& text, int width, int limit) {
  TStoredText stored(text);
  const bool cut = Wrap(stored.text, width, limit, stored.blank());
  text = stored.bytes(stored.text);
  return cut;
}

QString LeftChars(const QString& text, qsizetype n) {
  if (text.size() <= n) return text;
  if (n > 0 && text[n].isLowSurrogate()) --n;
  return text.left(n);
}

}  // namespace descfiles
