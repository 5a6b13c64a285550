// Archives made by the system's own tools (tar with every compressor, 7z, cpio, dpkg-deb,
// rpmbuild, bsdtar's xar) are listed as bsdtar lists them and extracted byte for byte;
// damaged, cut, encrypted and expanding-without-end ones are not listed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "ArchiveTestSupport.h"
#include "archives/ArcErrors.h"
#include "archives/ArchiveReader.h"
#include "archives/Extractors.h"
#include "archives/TypeDetection.h"
#include "support/ArchiveMaker.h"
#include "support/TestSupport.h"

using namespace archives;
using archivetest::ListFile;

namespace {

constexpr qint64 k20240115 = 1705314030;

const std::map<QString, TArcType> kTypes = {
    {"tar.gz", atTarGZip}, {"tar.bz2", atTarBZip2}, {"tar.xz", atTarXZ}, {"tar.zst", atTarZstd},
    {"tar.lz4", atTarLZ4}, {"tar.lz", atTarLzip},   {"7z", at7Zip},      {"7z.001", at7Zip},
    {"cpio", atCPIO},      {"deb", atDEB},          {"rpm", atRPM},      {"xar", atXAR},
};

class ModernFormats : public ::testing::Test {
 protected:
  ModernFormats() { tree = testsupport::MakeSourceTree(tmp.path()); }

  // The archive of the kind, made once per test; skips the test when a tool is missing.
  QString made(const QString& kind) {
    QString why;
    const QString dir = tmp.path() + "/" + kind;
    QDir().mkpath(dir);
    const QString path = testsupport::MakeArchive(kind, tree, dir, &why);
    if (path.isEmpty()) ADD_FAILURE() << why.toStdString();
    return path;
  }
  // A copy of the archive (the whole set for volumes) changed by `change`.
  static QString changed(const QString& kind, const QString& path, const QString& as,
                         const std::function<void(QByteArray&)>& change) {
    QString last = path;
    if (kind == "7z.001") {
      // The set's directory is in its last volume.
      for (int n = 2; QFile::exists(path.left(path.size() - 3) + QString("%1").arg(n, 3, 10, QChar('0'))); ++n)
        last = path.left(path.size() - 3) + QString("%1").arg(n, 3, 10, QChar('0'));
    }
    const QString dir = QFileInfo(path).path() + "/" + as;
    QDir().mkpath(dir);
    for (const QString& f : QDir(QFileInfo(path).path()).entryList(QDir::Files)) {
      QByteArray bytes = testsupport::readFile(QFileInfo(path).path() + "/" + f);
      if (f == QFileInfo(last).fileName()) change(bytes);
      testsupport::writeFile(dir + "/" + f, bytes);
    }
    return dir + "/" + QFileInfo(path).fileName();
  }

  QTemporaryDir tmp;
  QString tree;
};

QString Slashed(const QByteArray& name) { return QString::fromUtf8(name).replace('\\', '/'); }

TEST_F(ModernFormats, EachKindListsWhatBsdtarLists) {
  for (const QString& kind : testsupport::ArchiveKinds()) {
    SCOPED_TRACE(kind.toStdString());
    const QString path = made(kind);
    if (path.isEmpty()) continue;
    std::vector<testsupport::TBsdtarEntry> expected;
    ASSERT_TRUE(testsupport::BsdtarListing(kind, path, expected));
    const archivetest::Listing l = ListFile(path);
    EXPECT_TRUE(l.ok);
    EXPECT_EQ(l.type, kTypes.at(kind));
    ASSERT_EQ(l.members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const TArcMember& m = l.members[i];
      EXPECT_EQ(Slashed(m.name), expected[i].name);
      EXPECT_EQ(m.unpackedSize, expected[i].size) << expected[i].name.toStdString();
      EXPECT_EQ(m.date.ToDateTime().toSecsSinceEpoch(), k20240115) << expected[i].name.toStdString();
    }
    // Every file of the tree is there (the symbolic link is not a member).
    EXPECT_EQ(l.members.size(), testsupport::SourceFiles(tree).size());
  }
}

TEST_F(ModernFormats, EachKindExtractsByteForByte) {
  const auto files = testsupport::SourceFiles(tree);
  for (const QString& kind : testsupport::ArchiveKinds()) {
    SCOPED_TRACE(kind.toStdString());
    const QString path = made(kind);
    if (path.isEmpty()) continue;
    const QString out = tmp.path() + "/out-" + kind;
    std::unique_ptr<TUnBase> x = MakeExtractor(DetectArchiveType(path).type);
    ASSERT_TRUE(x);
    x->SetArchiveFile(path);
    x->SetExtractDir(out);
    std::vector<int> errors;
    x->OnError = [&](int code, const QString&, const QString&) { errors.push_back(code); };
    EXPECT_TRUE(x->Extract());
    EXPECT_TRUE(errors.empty());
    const QString below = out + "/" + testsupport::PrefixInArchive(kind);
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(testsupport::readFile(below + name), bytes) << name.toStdString();
  }
}

TEST_F(ModernFormats, OneNamedMemberAndAHardLinkAloneAreExtracted) {
  for (const QString& kind : {QString("tar.xz"), QString("cpio"), QString("rpm")}) {
    SCOPED_TRACE(kind.toStdString());
    const QString path = made(kind);
    if (path.isEmpty()) continue;
    const QString prefix = testsupport::PrefixInArchive(kind);
    const QString out = tmp.path() + "/one-" + kind;
    std::unique_ptr<TUnBase> x = MakeExtractor(DetectArchiveType(path).type);
    x->SetArchiveFile(path);
    x->SetExtractDir(out);
    x->SetRequestedNames({prefix + "hard.txt", prefix + "sub/nested.txt"});
    EXPECT_TRUE(x->Extract());
    EXPECT_EQ(x->ExtractedCount(), 2);
    EXPECT_EQ(testsupport::readFile(out + "/" + prefix + "hard.txt"),
              testsupport::readFile(tree + "/readme.txt"));
    EXPECT_FALSE(QFile::exists(out + "/" + prefix + "readme.txt"));
    EXPECT_EQ(testsupport::readFile(out + "/" + prefix + "sub/nested.txt"),
              testsupport::readFile(tree + "/sub/nested.txt"));
  }
}

TEST_F(ModernFormats, DamagedAndCutArchivesAreNotListed) {
  for (const QString& kind : testsupport::ArchiveKinds()) {
    SCOPED_TRACE(kind.toStdString());
    const QString path = made(kind);
    if (path.isEmpty()) continue;
    const QString damaged = changed(kind, path, "damaged", [&](QByteArray& b) {
      // Where the listing must read: the start of a compressed stream (in a package: of
      // its data member, of its payload), the directory of the formats that keep one
      // (7-Zip at the end, xar after its header), the second header of a plain cpio.
      // (Data alone that no checksum covers, as in GZIP, which libarchive does not check,
      // goes unnoticed by a listing.)
      qsizetype at = 24;
      if (kind == "deb") at = b.indexOf("data.tar") + 60 + 24;
      if (kind == "rpm") at = b.indexOf("\x1F\x8B\x08") + 24;
      if (kind.startsWith("7z")) at = b.size() - 24;
      if (kind == "xar") at = 40;
      if (kind == "cpio") at = b.indexOf("070701", 1);
      for (qsizetype i = at; i < qMin(at + 16, b.size()); ++i) b[i] = char(b[i] ^ 0x5A);
    });
    const QString cut = changed(kind, path, "cut", [](QByteArray& b) { b.truncate(b.size() * 2 / 3); });
    EXPECT_FALSE(ListFile(damaged).ok);
    EXPECT_FALSE(ListFile(cut).ok);
  }
}

TEST_F(ModernFormats, EncryptedSevenZipIsNotListed) {
  const QStringList names = QDir(tree).entryList(QDir::Files);
  for (const QStringList& options :
       {QStringList{"-pSecret"}, QStringList{"-pSecret", "-mhe=on"}}) {
    const QString out = tmp.path() + "/enc" + QString::number(options.size()) + ".7z";
    if (!testsupport::RunTool("7z", QStringList{"a", "-bd"} + options + QStringList{out} + names, tree))
      GTEST_SKIP() << "no 7z";
    const archivetest::Listing l = ListFile(out);
    EXPECT_FALSE(l.ok);
    if (options.size() == 1) {
      EXPECT_EQ(l.errors, std::vector<int>{aePasswordProtected});
    }
  }
}

TEST_F(ModernFormats, ABombEndsAsDamagedWithItsMessage) {
  const QString path = tmp.path() + "/bomb.tar.xz";
  testsupport::writeFile(path, testsupport::MakeBomb());
  ArchiveReader reader;
  reader.SetArchiveFile(path);
  EXPECT_EQ(reader.ArcType(), atTarXZ);
  QString text;
  int members = 0;
  reader.OnRead = [&](ArchiveReader&, qint64, int) { ++members; };
  reader.OnError = [&](int, const QString& t, const QString&) { text = t; };
  EXPECT_FALSE(reader.Activate());
  EXPECT_EQ(members, 1);
  EXPECT_TRUE(text.contains("expands to more than 2048 times its size")) << text.toStdString();
}

TEST_F(ModernFormats, AGzipIsATarOnlyWhenItHoldsOne) {
  QByteArray packed;
  ASSERT_TRUE(testsupport::RunTool("gzip", {"-c", "-n"}, ".", &packed, "plain text\n"));
  const QString plain = tmp.path() + "/notes.txt.gz";
  testsupport::writeFile(plain, packed);
  const archivetest::Listing one = ListFile(plain);
  EXPECT_EQ(one.type, atGZip);
  ASSERT_EQ(one.members.size(), 1u);
  EXPECT_EQ(one.members[0].name, "notes.txt");
  const QString tarred = made("tar.gz");
  const QString renamed = tmp.path() + "/demo.tgz";
  ASSERT_TRUE(QFile::copy(tarred, renamed));
  EXPECT_EQ(ListFile(renamed).type, atTarGZip);
}

}  // namespace
