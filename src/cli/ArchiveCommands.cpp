// ondrak-cli archive list and extract: the archive readers and extractors headless.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "archives/ArcErrors.h"
#include "archives/ArchiveReader.h"
#include "archives/ExtractFeedback.h"
#include "archives/Extractors.h"
#include "cli/CliCommand.h"
#include "util/Text.h"

namespace cli {
namespace {

using archives::ArchiveReader;
using archives::TArcMember;

QString Show(const QByteArray& bytes) { return util::DisplayText(bytes); }

QString Date(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString Hex(quint32 v) { return QStringLiteral("%1").arg(v, 8, 16, QChar(u'0')).toUpper(); }

// What a listing gathered, printed as text or JSON once the reader is done.
struct Listing {
  std::vector<TArcMember> members;
  std::optional<std::pair<int, QString>> error;  // code and "text: archive"
  std::vector<QString> notices;
};

Listing ListArchive(ArchiveReader& reader) {
  Listing listing;
  reader.OnRead = [&](ArchiveReader& r, qint64, int) { listing.members.push_back(r.Member()); };
  reader.OnError = [&](int code, const QString& text, const QString& archive) {
    if (code == archives::aeNextVolume)
      listing.notices.push_back(QStringLiteral("%1: %2").arg(text, archive));
    else
      listing.error = {code, QStringLiteral("%1: %2").arg(text, archive)};
  };
  reader.Activate();
  return listing;
}

QByteArray ListText(const ArchiveReader& reader, const Listing& listing) {
  QString out;
  out += "File: " + reader.ArchiveFile() + "\n";
  out += QStringLiteral("Type: %1 %2\n")
             .arg(reader.ArcType())
             .arg(archives::ArcTypeName(reader.ArcType()));
  out += QStringLiteral("Data start: %1\n").arg(reader.DataStart());
  const archives::TArcComment& c = reader.ArchiveComment();
  if (c.unreadable)
    out += "Comment: (packed, not readable)\n";
  else if (c.present)
    out += "Comment: " + Show(c.text).replace("\r\n", "\n  ").replace('\n', "\n  ") + "\n";
  out += "name\tpacked\tunpacked\tcrc\tdate\tattributes\tmethod\tcomment\n";
  for (const TArcMember& m : listing.members) {
    out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
               .arg(Show(m.name))
               .arg(m.packedSize)
               .arg(m.unpackedSize)
               .arg(Hex(m.crc), Date(m.date))
               .arg(m.attributes, 0, 16)
               .arg(m.methodName, Show(m.comment).replace("\r\n", " ").replace('\n', ' '));
  }
  return out.toUtf8();
}

class JsonOut {
 public:
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w{buffer};
  void Key(const char* k) { w.Key(k); }
  void Text(const QString& s) {
    QByteArray u = s.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
  }
};

QByteArray ListJson(const ArchiveReader& reader, const Listing& listing) {
  JsonOut j;
  auto& w = j.w;
  w.StartObject();
  j.Key("file");
  j.Text(reader.ArchiveFile());
  j.Key("type");
  w.Int(reader.ArcType());
  j.Key("typeName");
  j.Text(archives::ArcTypeName(reader.ArcType()));
  j.Key("dataStart");
  w.Int64(reader.DataStart());
  const archives::TArcComment& c = reader.ArchiveComment();
  j.Key("comment");
  if (c.present && !c.unreadable)
    j.Text(Show(c.text));
  else
    w.Null();
  j.Key("commentUnreadable");
  w.Bool(c.unreadable);
  j.Key("members");
  w.StartArray();
  for (const TArcMember& m : listing.members) {
    w.StartObject();
    j.Key("name");
    j.Text(Show(m.name));
    j.Key("packed");
    w.Int64(m.packedSize);
    j.Key("unpacked");
    w.Int64(m.unpackedSize);
    j.Key("crc");
    w.Uint(m.crc);
    j.Key("date");
    j.Text(Date(m.date));
    j.Key("attributes");
    w.Int64(m.attributes);
    j.Key("method");
    w.Int(m.method);
    j.Key("methodName");
    j.Text(m.methodName);
    j.Key("volume");
    j.Text(QFileInfo(m.volume).fileName());
    j.Key("comment");
    if (m.hasComment)
      j.Text(Show(m.comment));
    else
      w.Null();
    w.EndObject();
  }
  w.EndArray();
  j.Key("error");
  if (listing.error) {
    w.StartObject();
    j.Key("code");
    w.Int(listing.error->first);
    j.Key("text");
    j.Text(listing.error->second);
    w.EndObject();
  } else {
    w.Null();
  }
  w.EndObject();
  return QByteArray(j.buffer.GetString(), qsizetype(j.buffer.GetSize())) + '\n';
}

int List(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {"--json"});
  if (a.positional.size() != 1) throw UsageError("one archive file expected");
  ArchiveReader reader;
  reader.SetArchiveFile(a.positional[0]);
  Listing listing = ListArchive(reader);
  PrintOut(a.has("--json") ? ListJson(reader, listing) : ListText(reader, listing));
  for (const QString& n : listing.notices) PrintErr(n);
  if (listing.error) {
    PrintErr(QStringLiteral("%1 (%2)").arg(listing.error->second).arg(listing.error->first));
    return kExitError;
  }
  return kExitOk;
}

int Extract(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() < 2)
    throw UsageError("an archive file and a destination folder expected");
  const QString file = a.positional[0];
  const archives::TArcType type = archives::DetectArchiveType(file).type;
  std::unique_ptr<archives::TUnBase> x = archives::MakeExtractor(type);
  if (!x) {
    int code =
        type <= archives::atUnknown ? archives::aeUnknownFileType : archives::aeUnsupportedType;
    PrintErr(QStringLiteral("%1: %2 (%3)").arg(archives::ArcErrorText(code), file).arg(code));
    return kExitError;
  }
  x->SetArchiveFile(file);
  x->SetExtractDir(a.positional[1]);
  x->SetRequestedNames(a.positional.mid(2));
  x->OnError = [](int code, const QString& text, const QString& archive) {
    PrintErr(QStringLiteral("%1: %2 (%3)").arg(text, archive).arg(code));
  };
  archives::TExtractFeedback feedback(*x);
  bool allPassed = true;
  feedback.onExtracted = [&](const QString& path, bool crcPassed) {
    allPassed = allPassed && crcPassed;
    PrintOut(path + u'\n');
  };
  bool ok = x->Extract();
  return ok && allPassed ? kExitOk : kExitError;
}

int Archive(const QStringList& args) {
  if (args.isEmpty()) throw UsageError("list or extract expected");
  if (args[0] == u"list") return List(args.mid(1));
  if (args[0] == u"extract") return Extract(args.mid(1));
  throw UsageError(QStringLiteral("unknown archive command \"%1\"").arg(args[0]).toStdString());
}

CliRegistrar reg({"archive", "list [--json] FILE | extract FILE DEST [MEMBER...]",
                  "list an archive's members, or extract all or the named members into DEST",
                  Archive});

}  // namespace
}  // namespace cli
