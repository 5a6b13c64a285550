#pragma once
// Archives made by the system's own tools (tar with every compressor, 7z, cpio, dpkg-deb,
// rpmbuild, bsdtar), from one folder tree of test files, and bsdtar's listing of them to
// compare with.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

// The tree below `dir`/tree: text and binary files, an empty file, nested folders, a name
// outside ASCII, a hard link and a symbolic link, all dated 2024-01-15 10:20:30 UTC.
// Gives the tree's path.
QString MakeSourceTree(const QString& dir);
// The files of the tree the archives list (relative paths, '/' separators) with their
// contents: regular files and hard links, no symbolic link.
std::vector<std::pair<QString, QByteArray>> SourceFiles(const QString& tree);

// The kinds MakeArchive makes: "tar.gz", "tar.bz2", "tar.xz", "tar.zst", "tar.lz4",
// "tar.lz", "7z", "7z.001" (a set of volumes), "cpio", "deb", "rpm", "xar".
QStringList ArchiveKinds();
// Makes the archive of `tree` of that kind in `dir`; its path, or an empty string when a
// tool is missing or failed (`why` says which). The tree's files lie at the top of the
// archive, in packages below usr/share/demo.
QString MakeArchive(const QString& kind, const QString& tree, const QString& dir, QString* why);
// The folder the tree's files lie in inside the archive of that kind ("" or
// "./usr/share/demo/").
QString PrefixInArchive(const QString& kind);

struct TBsdtarEntry {
  QString name;  // as listed, '/' separators
  qint64 size = 0;
};
// bsdtar -tvf's regular files and hard links of the archive (for a Debian package: of its
// data member; for a volume set: of its volumes joined); false when bsdtar failed.
bool BsdtarListing(const QString& kind, const QString& path, std::vector<TBsdtarEntry>& out);

// A tar whose one member claims 8 GB, compressed with xz: the same stream of zeros again
// and again, 200 KB that expand to more than a GB. Empty when xz is missing.
QByteArray MakeBomb();

// Runs the program with its arguments in `cwd`; true when it exited with 0.
bool RunTool(const QString& program, const QStringList& args, const QString& cwd,
             QByteArray* out = nullptr, const QByteArray& input = {});

}  // namespace testsupport
