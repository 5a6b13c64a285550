#pragma once
// The header of a GZIP member (1F 8B), read through its optional fields to the start of
// the deflated data.
#include <QByteArray>
#include <QtGlobal>

namespace archives {

class TArcStream;

enum : int {
  kGzipHeaderCrc = 0x02,
  kGzipExtra = 0x04,
  kGzipName = 0x08,
  kGzipComment = 0x10,
  kGzipEncrypted = 0x20,
};

struct TGzipHeader {
  int method = 0;
  int flags = 0;
  quint32 mtime = 0;
  QByteArray name;
  qint64 dataPos = 0;  // where the compressed data begins
};

TGzipHeader ReadGzipHeader(TArcStream& file, qint64 pos);

}  // namespace archives
