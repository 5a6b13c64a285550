#include "media/VolumeTags.h"

#include <QList>
#include <QString>

#include "util/Text.h"

namespace media {

QByteArray DecodeUdevLinkName(const QString& name) {
  const QByteArray in = name.toUtf8();
  QByteArray out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
      bool ok = false;
      const int byte = in.mid(i + 2, 2).toInt(&ok, 16);
      if (ok) {
        out += char(byte);
        i += 3;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

namespace {

// One byte of a value as blkid writes it: "M-" sets the high bit, "^" then makes a control
// character ("^?" DEL), "\" comes before a character a shell would read. `high` tells
// whether it was written with "M-".
struct TWrittenByte {
  char value;
  qsizetype length;
  bool high;
};

TWrittenByte WrittenByte(const QByteArray& text, qsizetype i) {
  const bool high = text.mid(i, 2) == "M-" && i + 2 < text.size();
  const qsizetype at = high ? i + 2 : i;
  const char mark = high ? char(0x80) : 0;
  if (high && text[at] == '^' && at + 1 < text.size())
    return {char(mark | (text[at + 1] ^ 0x40)), at + 2 - i, high};
  if (text[at] == '\\' && at + 1 < text.size()) return {char(mark | text[at + 1]), at + 2 - i, high};
  return {char(mark | text[at]), at + 1 - i, high};
}

// The bytes of a value. "M-" and "^" are written unescaped when they stand for
// themselves, so a run of "M-" bytes counts only when it makes a whole UTF-8 character;
// a bare "^" is itself, labels holding no control characters.
QByteArray BlkidValue(const QByteArray& text) {
  QByteArray out;
  for (qsizetype i = 0; i < text.size();) {
    const TWrittenByte lead = WrittenByte(text, i);
    if (!lead.high) {
      out += lead.value;
      i += lead.length;
      continue;
    }
    const quint8 first = quint8(lead.value);
    const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    QByteArray character(1, lead.value);
    qsizetype at = i + lead.length;
    for (int k = 0; k < more && at < text.size(); ++k) {
      const TWrittenByte next = WrittenByte(text, at);
      if (!next.high) break;
      character += next.value;
      at += next.length;
    }
    if (more > 0 && character.size() == more + 1 &&
        util::IsValidUtf8(character.constData(), character.size())) {
      out += character;
      i = at;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

TVolumeTags ParseBlkidExport(const QByteArray& output) {
  TVolumeTags tags;
  for (const QByteArray& line : output.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QByteArray value = BlkidValue(line.mid(eq + 1));
    const QByteArray key = line.left(eq);
    if (key == "LABEL")
      tags.label = value;
    else if (key == "UUID")
      tags.uuid = QString::fromUtf8(value);
    else if (key == "TYPE")
      tags.type = QString::fromUtf8(value);
    else if (key != "DEVNAME")
      continue;
    tags.known = true;
  }
  return tags;
}

}  // namespace media
