#pragma once
// What a format's directory walk works with: the open archive (or the current volume of
// a set), where the archive starts, and where each member goes. Walks read headers only
// and throw EArchiveError on any fault.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "archives/ArcStream.h"
#include "archives/TArcMember.h"
#include "archives/TypeDetection.h"

namespace archives {

// What the visitor did with a member.
enum class TVisit { vsSkipped, vsReported, vsStop };

class TWalk {
 public:
  // `visit` gets each member; `notice` gets volume notices ("Next volume in set").
  TWalk(TArcStream& file, const TArcDetection& detection, TArcComment& comment,
        std::function<TVisit(TArcMember&)> visit,
        std::function<void(int code, const QString& volume)> notice);

  TArcStream& file;
  const TArcDetection& detection;
  qint64 Start() const { return detection.dataStart - 1; }

  TArcComment& comment;  // set before the first member is handed on
  int reported = 0;      // members the visitor accepted so far
  // Told now and then how many of the archive's bytes were read by walks that read a
  // whole compressed stream; true stops the walk.
  std::function<bool(qint64 read, qint64 total)> poll;

  // Stamps the member with the current volume and hands it on; false ends the walk.
  bool Emit(TArcMember& member);

  // Closes the current volume and opens the next one of the set by its name (the name as
  // the archive gives it; only its file-name part is used, looked up beside the current
  // volume). A missing volume gives the "Next volume in set" notice first, then the error
  // "File not found".
  void OpenNextVolume(const QString& name);

 private:
  std::function<TVisit(TArcMember&)> visit_;
  std::function<void(int, const QString&)> notice_;
  QStringList opened_;  // the volumes read so far, as canonical paths
};

// The walks, one per directory layout.
void WalkZip(TWalk& walk);
void WalkArj(TWalk& walk);
void WalkArc(TWalk& walk);
void WalkBh(TWalk& walk);
void WalkCab(TWalk& walk);
void WalkGzip(TWalk& walk);
void WalkHa(TWalk& walk);
void WalkLha(TWalk& walk);
void WalkRar(TWalk& walk);
void WalkTar(TWalk& walk);
void WalkZoo(TWalk& walk);
void WalkLibArchive(TWalk& walk);

// Reads a NUL-terminated text inside `block` from `at`; `at` moves past the NUL. Without a
// NUL inside the block the header is damaged.
QByteArray TakeCString(const QByteArray& block, qsizetype& at, const QString& archive);
// The text up to the first NUL (the whole field when it has none).
QByteArray UpToNul(const QByteArray& field);
QByteArray UpToNul(const char* field, qsizetype size);

}  // namespace archives

namespace archives {

// The walk of the detected type's layout; error "Unknown file type" for types without one.
void WalkDirectory(TWalk& walk);

}  // namespace archives
