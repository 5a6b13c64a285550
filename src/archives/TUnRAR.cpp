#include "archives/TUnRAR.h"

#include <QFile>
#include <memory>

#include "archives/LibArchive.h"
#include "archives/MemberFile.h"
#include "archives/VolumeFiles.h"

namespace archives {

namespace {

constexpr int kMinUnpackVersion = 20;
constexpr size_t kBlock = 64 * 1024;

// What the library reports, as an extractor error.
// Every failure of a RAR extraction reaches the error event as "RAR Error" with its code.
[[noreturn]] void Fail(int code, const QString& archiveName) {
  throw EArchiveError(code, QStringLiteral("RAR Error"), archiveName);
}

[[noreturn]] void Fail(archive* a, const QString& archiveName, int fallback) {
  Fail(archive_errno(a) == ENOMEM ? int(aeOutOfMemory) : fallback, archiveName);
}

}  // namespace

bool TUnRAR::Handles(TArcType type) const { return ArcFormatOf(type) == afRAR; }

void TUnRAR::Run() {
  // The directory walk knows what the library does not tell: the version each member
  // needs to be unpacked. Members of RAR before 2.0 cannot be. The first volume tells;
  // the library reports a missing later volume itself.
  Walk([&](TArcMember& m) {
    if (m.versionNeeded < kMinUnpackVersion) Fail(aeVersionError, ArchiveFile());
    return m.continuedTo ? TVisit::vsStop : TVisit::vsSkipped;
  });

  // During an extraction this thread's locale is UTF-8, so RAR's Unicode names arrive as
  // UTF-8 whatever the program's locale.
  TUtf8ThreadLocale utf8;
  TArchivePtr a(archive_read_new());
  if (!a) Fail(aeOutOfMemory, ArchiveFile());
  archive_read_support_format_rar(a.get());
  archive_read_support_format_rar5(a.get());
  const QStringList volumes = RarVolumeSet(ArchiveFile());
  std::vector<QByteArray> encoded;
  for (const QString& v : volumes) encoded.push_back(QFile::encodeName(v));
  std::vector<const char*> names;
  for (const QByteArray& e : encoded) names.push_back(e.constData());
  names.push_back(nullptr);
  if (archive_read_open_filenames(a.get(), names.data(), kBlock) != ARCHIVE_OK)
    Fail(a.get(), ArchiveFile(), aeOpenError);

  std::vector<char> buffer(kBlock);
  for (;;) {
    ThrowIfCancelled();
    archive_entry* entry = nullptr;
    int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN) Fail(a.get(), ArchiveFile(), aeReadError);
    const char* stored = archive_entry_pathname(entry);
    QByteArray name = stored ? QByteArray(stored) : QByteArray();
    name.replace('/', '\\');
    mode_t type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) {
      MakeFolder(name);
      continue;
    }
    QString target = TargetPath(name);
    // Only regular files are written: links and devices stored in an archive are not.
    if (type != AE_IFREG || target.isEmpty() || !IsSelected(name) ||
        !BeginMember(name, target, TArcDate::FromUnix(archive_entry_mtime(entry)).ToDateTime(),
                     archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1)) {
      NoteSkipping();
      continue;
    }
    if (archive_entry_is_data_encrypted(entry)) Fail(aePasswordProtected, ArchiveFile());
    TArcMember m;
    m.name = name;
    m.unpackedSize = archive_entry_size(entry);
    m.date = TArcDate::FromUnix(archive_entry_mtime(entry));
    m.volume = ArchiveFile();
    CountMember(m);
    const std::unique_ptr<TMemberFile> out = NewMemberFile(target);
    qint64 done = 0;
    bool dataOk = true;
    for (;;) {
      ThrowIfCancelled();
      la_ssize_t got = archive_read_data(a.get(), buffer.data(), buffer.size());
      if (got == 0) break;
      if (got < 0) {
        dataOk = false;
        break;
      }
      if (!out->Write(buffer.data(), got)) Fail(aeWriteError, target);
      done = qMin(done + got, m.unpackedSize);
      Progress(target, done, m.unpackedSize);
    }
    // A member cut short (a volume of the set is missing) is not written at all; one that
    // is whole but fails its checksum is, and says so at its end.
    if (!dataOk && done < m.unpackedSize) Fail(a.get(), ArchiveFile(), aeReadError);
    out->Commit();
    EndMember(name, target, dataOk, m.date.ToDateTime());
    if (!dataOk) Fail(a.get(), ArchiveFile(), aeInvalidCode);
    if (Done()) break;
  }
  CheckRequestedFound();
}

}  // namespace archives
