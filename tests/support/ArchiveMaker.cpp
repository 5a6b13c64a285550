#include "support/ArchiveMaker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "support/TestSupport.h"

namespace testsupport {

namespace {

constexpr time_t k20240115 = 1705314030;  // 2024-01-15 10:20:30 UTC

QByteArray Text(int lines) {
  QByteArray text;
  for (int i = 0; i < lines; ++i) text += "Line " + QByteArray::number(i) + " of the read-me text.\n";
  return text;
}

QByteArray Noise(int size) {
  QByteArray bytes(size, Qt::Uninitialized);
  quint32 x = 12345;
  for (char& c : bytes) {
    x = x * 1103515245u + 12345u;
    c = char(x >> 24);
  }
  return bytes;
}

void Stamp(const QString& path) {
  const timespec times[2] = {{k20240115, 0}, {k20240115, 0}};
  ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

// The tree's top-level names, sorted: what the archivers are given.
QStringList TopNames(const QString& tree) {
  return QDir(tree).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QString MakeDeb(const QString& tree, const QString& dir, QString* why) {
  const QString root = dir + "/debroot";
  QDir().mkpath(root + "/DEBIAN");
  QDir().mkpath(root + "/usr/share/demo");
  writeFile(root + "/DEBIAN/control",
            "Package: demo\nVersion: 1.0\nArchitecture: all\nMaintainer: Test <t@example.org>\n"
            "Description: test files\n");
  const QString out = dir + "/demo.deb";
  if (!RunTool("cp", {"-a", tree + "/.", root + "/usr/share/demo/"}, dir) ||
      !RunTool("dpkg-deb", {"--root-owner-group", "-b", root, out}, dir)) {
    *why = "dpkg-deb failed";
    return {};
  }
  return out;
}

QString MakeRpm(const QString& tree, const QString& dir, QString* why) {
  const QString top = dir + "/rpmbuild";
  QDir().mkpath(top + "/SPECS");
  writeFile(top + "/SPECS/demo.spec",
            ("Name: demo\nVersion: 1.0\nRelease: 1\nSummary: test files\nLicense: MIT\n"
             "BuildArch: noarch\n%global __os_install_post %{nil}\n%description\ntest files\n"
             "%install\nmkdir -p %{buildroot}/usr/share/demo\ncp -a " +
             tree + "/. %{buildroot}/usr/share/demo/\n%files\n/usr/share/demo\n")
                .toUtf8());
  if (!RunTool("rpmbuild",
               {"--define", "_topdir " + top, "--define", "_build_id_links none", "-bb",
                top + "/SPECS/demo.spec"},
               dir)) {
    *why = "rpmbuild failed";
    return {};
  }
  QDirIterator it(top + "/RPMS", {"*.rpm"}, QDir::Files, QDirIterator::Subdirectories);
  if (!it.hasNext()) {
    *why = "rpmbuild made no package";
    return {};
  }
  const QString out = dir + "/demo.rpm";
  QFile::copy(it.next(), out);
  return out;
}

}  // namespace

bool RunTool(const QString& program, const QStringList& args, const QString& cwd, QByteArray* out,
             const QByteArray& input) {
  QProcess p;
  p.setWorkingDirectory(cwd);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForStarted()) return false;
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(120000)) return false;
  if (out) *out = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString MakeSourceTree(const QString& dir) {
  const QString tree = dir + "/tree";
  QDir().mkpath(tree + "/sub/deeper");
  writeFile(tree + "/readme.txt", Text(80));
  writeFile(tree + "/data.bin", Noise(50000));
  writeFile(tree + "/empty.txt", {});
  writeFile(tree + "/sub/nested.txt", Text(20));
  writeFile(tree + "/sub/deeper/Mixed_Case.TXT", "Case kept\n");
  writeFile(tree + QString::fromUtf8("/caf\xC3\xA9.txt"), "A name outside ASCII\n");
  ::link(QFile::encodeName(tree + "/readme.txt").constData(),
         QFile::encodeName(tree + "/hard.txt").constData());
  QFile::link("readme.txt", tree + "/sym.txt");
  QDirIterator it(tree, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) Stamp(it.next());
  Stamp(tree);
  return tree;
}

std::vector<std::pair<QString, QByteArray>> SourceFiles(const QString& tree) {
  std::vector<std::pair<QString, QByteArray>> files;
  QDirIterator it(tree, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.emplace_back(QDir(tree).relativeFilePath(path), readFile(path));
  }
  return files;
}

QStringList ArchiveKinds() {
  return {"tar.gz", "tar.bz2", "tar.xz", "tar.zst", "tar.lz4", "tar.lz",
          "7z",     "7z.001",  "cpio",   "deb",     "rpm",     "xar"};
}

QString PrefixInArchive(const QString& kind) {
  return kind == "deb" || kind == "rpm" ? "./usr/share/demo/" : "";
}

QString MakeArchive(const QString& kind, const QString& tree, const QString& dir, QString* why) {
  const QStringList names = TopNames(tree);
  const QString out = dir + "/demo." + kind;
  QString tool;
  QStringList args;
  if (kind.startsWith("tar.")) {
    const QString ext = kind.mid(4);
    const QString flag = ext == "gz"    ? "--gzip"
                         : ext == "bz2" ? "--bzip2"
                         : ext == "xz"  ? "--xz"
                         : ext == "zst" ? "--zstd"
                         : ext == "lz"  ? "--lzip"
                                        : "--use-compress-program=lz4";
    tool = "tar";
    args = QStringList{flag, "-cf", out} + names;
  } else if (kind == "7z") {
    tool = "7z";
    args = QStringList{"a", "-bd", "-snl", out} + names;
  } else if (kind == "7z.001") {
    tool = "7z";
    args = QStringList{"a", "-bd", "-snl", "-v8k", dir + "/demo.7z"} + names;
  } else if (kind == "cpio") {
    tool = "sh";
    args = QStringList{"-c", "find * | cpio -o -H newc --quiet > '" + out + "'"};
  } else if (kind == "deb") {
    return MakeDeb(tree, dir, why);
  } else if (kind == "rpm") {
    return MakeRpm(tree, dir, why);
  } else if (kind == "xar") {
    tool = "bsdtar";
    args = QStringList{"--format", "xar", "-cf", out} + names;
  }
  if (tool.isEmpty() || !RunTool(tool, args, tree)) {
    *why = tool + " could not make " + kind;
    return {};
  }
  return out;
}

bool BsdtarListing(const QString& kind, const QString& path, std::vector<TBsdtarEntry>& out) {
  QString listed = path;
  QByteArray text;
  if (kind == "deb") {
    QByteArray members;
    if (!RunTool("bsdtar", {"-tf", path}, ".", &members)) return false;
    QString data;
    for (const QByteArray& m : members.split('\n'))
      if (m.startsWith("data.tar")) data = QString::fromUtf8(m);
    QByteArray tar;
    if (!RunTool("bsdtar", {"-xOf", path, data}, ".", &tar)) return false;
    listed = path + ".data";
    writeFile(listed, tar);
  } else if (kind == "7z.001") {
    QByteArray joined;
    for (QString v = path; QFile::exists(v);) {
      joined += readFile(v);
      const int n = v.right(3).toInt() + 1;
      v = v.left(v.size() - 3) + QString("%1").arg(n, 3, 10, QChar('0'));
    }
    listed = path + ".joined";
    writeFile(listed, joined);
  }
  if (!RunTool("bsdtar", {"-tvf", listed}, ".", &text)) return false;
  static const QRegularExpression kLine(
      R"(^(\S+)\s+\S+\s+\S+\s+\S+\s+(\d+)\s+\S+\s+\S+\s+\S+\s(.*)$)");
  for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch m = kLine.match(line);
    if (!m.hasMatch()) return false;
    const QChar type = m.captured(1)[0];
    if (type != '-' && type != 'h') continue;
    QString name = m.captured(3);
    if (const qsizetype link = name.indexOf(" link to "); link >= 0) name.truncate(link);
    out.push_back({name, m.captured(2).toLongLong()});
  }
  return true;
}

QByteArray MakeBomb() {
  QByteArray header(512, '\0');
  auto put = [&](int at, const QByteArray& s) { header.replace(at, s.size(), s); };
  put(0, "endless.bin");
  put(100, "0000644");
  put(108, "0000000");
  put(116, "0000000");
  put(124, "77777777777");
  put(136, "00000000000");
  put(156, "0");
  put(257, "ustar");
  put(263, "00");
  put(148, "        ");
  int sum = 0;
  for (char c : header) sum += uchar(c);
  put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0' + ' ');
  QByteArray head, zeros;
  if (!RunTool("xz", {"-c"}, ".", &head, header) ||
      !RunTool("xz", {"-c", "-9"}, ".", &zeros, QByteArray(64 << 20, '\0')))
    return {};
  return head + zeros.repeated(20);
}

}  // namespace testsupport
