#include "media/VolumeTags.h"

#include <QList>
#include <QString>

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

TVolumeTags ParseBlkidExport(const QByteArray& output) {
  TVolumeTags tags;
  for (const QByteArray& line : output.split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    QByteArray value;
    for (qsizetype i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      value += line[i];
    }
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
