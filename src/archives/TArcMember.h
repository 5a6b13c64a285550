#pragma once
// One member as a directory walk reports it. Names are the stored bytes with backslash
// separators; the catalog keeps them as bytes.
#include <QByteArray>
#include <QString>

#include "archives/ArcDates.h"

namespace archives {

struct TArcMember {
  QByteArray name;
  qint64 packedSize = 0;
  qint64 unpackedSize = 0;
  quint32 crc = 0;  // 16-bit CRCs widened
  TArcDate date;
  qint64 attributes = 0;  // ZIP: all 32 bits of the external attributes
  int method = 0;
  QString methodName;
  int versionMadeBy = 0;
  int versionNeeded = 0;
  int internalAttributes = 0;
  QByteArray comment;
  bool hasComment = false;

  // Where the member lives, for extraction: the volume file, the 0-based position of its
  // header and of its packed data, and format flags the extractor needs.
  QString volume;
  qint64 headerPos = 0;
  qint64 dataPos = 0;
  qint64 localHeaderPos = -1;  // ZIP: the local header in front of the data
  // The packed bytes at dataPos and what they unpack to: this part's for a member split
  // over volumes, the linked file's for a TAR hard link; else the member's sizes.
  qint64 dataSize = -1;
  qint64 dataUnpacked = -1;
  int flags = 0;  // the format's own flag bits for the member
  bool encrypted = false;
  bool directory = false;
  // Continued from the previous volume / into the next one (ARJ volume sets).
  bool continuedFrom = false;
  bool continuedTo = false;
  // TAR: the stored type flag; hard links carry no data of their own.
  char tarType = 0;
  QByteArray linkName;
};

// The archive's own comment.
struct TArcComment {
  QByteArray text;
  bool present = false;
  bool unreadable = false;  // there is one, but packed (RAR keeps it so in its main header)
};

}  // namespace archives
