// ondrak-cli archive list and extract: the archive readers and extractors headless.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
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

// Pads to eight digits with zeros, so CRCs line up: 0x1A2B becomes "00001A2B".
QString Hex(quint32 v) { return QStringLiteral("%1").arg(v, 8, 16, QChar(u'0')).toUpper(); }

// The error that ended a listing, and volume notices on the way.
struct ListingEnd {
  // Stays empty when no error was reported. A later error replaces an earlier one, so this holds
  // the last.
  std::optional<std::pair<int, QString>> error;  // code and "text: archive"
  std::vector<QString> notices;
};

// Lists the archive, handing each member to `member` as it comes.
ListingEnd RunListing(ArchiveReader& reader, const std::function<void(const TArcMember&)>& member) {
  // Both callbacks refer to this call's locals and stay set in the reader afterwards, so the
  // reader must not be activated again with them once this function has returned.
  ListingEnd end;
  reader.OnRead = [&](ArchiveReader& r, qint64, int) { member(r.Member()); };
  reader.OnError = [&](int code, const QString& text, const QString& archive) {
    // A change of volume arrives through the same callback as real errors. It is kept apart as a
    // notice so that a multi-volume archive does not end in the error exit code.
    if (code == archives::aeNextVolume)
      end.notices.push_back(QStringLiteral("%1: %2").arg(text, archive));
    else
      end.error = {code, QStringLiteral("%1: %2").arg(text, archive)};
  };
  reader.Activate();
  return end;
}

// Member rows are collected first and the head is composed after the run, then put in front of
// them on return. The outcome goes back through the end parameter, because the return value is the
// text.
QByteArray ListText(ArchiveReader& reader, ListingEnd& end) {
  QByteArray lines = "name\tpacked\tunpacked\tcrc\tdate\tattributes\tmethod\tcomment\n";
  end = RunListing(reader, [&](const TArcMember& m) {
    // Line breaks inside a member's comment become spaces to keep one member on one row. The pair
    // "\r\n" is replaced first, or its "\r" would stay behind.
    lines += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                 .arg(Show(m.name))
                 .arg(m.packedSize)
                 .arg(m.unpackedSize)
                 .arg(Hex(m.crc), m.date.ToText())
                 .arg(m.attributes, 0, 16)
                 .arg(m.methodName, Show(m.comment).replace("\r\n", " ").replace('\n', ' '))
                 .toUtf8();
  });
  QString head;
  head += "File: " + reader.ArchiveFile() + "\n";
  head += QStringLiteral("Type: %1 %2\n")
              .arg(reader.ArcType())
              .arg(archives::ArcTypeName(reader.ArcType()));
  head += QStringLiteral("Data start: %1\n").arg(reader.DataStart());
  const archives::TArcComment& c = reader.ArchiveComment();
  // Tested before present, so a packed comment is reported as such whatever the other field says.
  if (c.unreadable)
    head += "Comment: (packed, not readable)\n";
  else if (c.present)
    head += "Comment: " + Show(c.text).replace("\r\n", "\n  ").replace('\n', "\n  ") + "\n";
  return head.toUtf8() + lines;
}

class JsonOut {
 public:
  // Must be declared before w: members are initialised in declaration order, and the writer is
  // built on this buffer.
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w{buffer};
  void Key(const char* k) { w.Key(k); }
  void Text(const QString& s) {
    QByteArray u = s.toUtf8();
    // The byte length is passed explicitly, so a zero character within the text does not cut it
    // short.
    w.String(u.constData(), rapidjson::SizeType(u.size()));
  }
};

// Writes the document while the listing runs: the members array is opened before RunListing, each
// member adds one object, and the array is closed after it. If the listing fails halfway, the
// members so far are kept, the error object is filled in and the JSON is still complete.
QByteArray ListJson(ArchiveReader& reader, ListingEnd& end) {
  JsonOut j;
  auto& w = j.w;
  w.StartObject();
  j.Key("file");
  j.Text(reader.ArchiveFile());
  j.Key("type");
  w.Int(reader.ArcType());
  j.Key("type_name");
  j.Text(archives::ArcTypeName(reader.ArcType()));
  j.Key("data_start");
  w.Int64(reader.DataStart());
  j.Key("members");
  w.StartArray();
  end = RunListing(reader, [&](const TArcMember& m) {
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
    j.Text(m.date.ToText());
    j.Key("attributes");
    w.Int64(m.attributes);
    j.Key("method");
    w.Int(m.method);
    j.Key("method_name");
    j.Text(m.methodName);
    j.Key("volume");
    j.Text(QFileInfo(m.volume).fileName());
    j.Key("comment");
    // Null means the member has no comment, which keeps it distinct from a comment that is an
    // empty string.
    if (m.hasComment)
      j.Text(Show(m.comment));
    else
      w.Null();
    w.EndObject();
  });
  w.EndArray();
  const archives::TArcComment& c = reader.ArchiveComment();
  j.Key("comment");
  // The comment is null both when there is none and when it cannot be read; comment_unreadable,
  // written next, tells the two apart.
  if (c.present && !c.unreadable)
    j.Text(Show(c.text));
  else
    w.Null();
  j.Key("comment_unreadable");
  w.Bool(c.unreadable);
  j.Key("error");
  if (end.error) {
    w.StartObject();
    j.Key("code");
    w.Int(end.error->first);
    j.Key("text");
    j.Text(end.error->second);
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
  ListingEnd end;
  // Printed before any message, so members found ahead of an error still come out. This call also
  // fills end, so the notices and the error can be looked at only after it.
  PrintOut(a.has("--json") ? ListJson(reader, end) : ListText(reader, end));
  for (const QString& n : end.notices) PrintErr(n);
  if (end.error) {
    PrintErr(QStringLiteral("%1 (%2)").arg(end.error->second).arg(end.error->first));
    return kExitError;
  }
  return kExitOk;
}

// Picks the extractor by the type detected from the file, connects the callbacks and then runs it.
// The exit code is good only if the run succeeded and no extracted member failed its CRC check.
int Extract(const QStringList& args) {
  ParsedArgs a = ParseArgs(args, {});
  if (a.positional.size() < 2)
    throw UsageError("an archive file and a destination folder expected");
  const QString file = a.positional[0];
  const archives::TArcType type = archives::DetectArchiveType(file).type;
  std::unique_ptr<archives::TUnBase> x = archives::MakeExtractor(type);
  if (!x) {
    // No extractor has two causes: types up to atUnknown were not recognised at all, while higher
    // ones are known formats that cannot be extracted here.
    int code =
        type <= archives::atUnknown ? archives::aeUnknownFileType : archives::aeUnsupportedType;
    PrintErr(QStringLiteral("%1: %2 (%3)").arg(archives::ArcErrorText(code), file).arg(code));
    return kExitError;
  }
  x->SetArchiveFile(file);
  x->SetExtractDir(a.positional[1]);
  // With just a file and a destination this is an empty list, which asks for all members.
  x->SetRequestedNames(a.positional.mid(2));
  x->OnError = [](int code, const QString& text, const QString& archive) {
    PrintErr(QStringLiteral("%1: %2 (%3)").arg(text, archive).arg(code));
  };
  // Tied to the extractor, so it is declared after x and is destroyed before it.
  archives::TExtractFeedback feedback(*x);
  bool allPassed = true;
  feedback.onExtracted = [&](const QString& path, bool crcPassed) {
    // Once false it stays false, whatever later members report. A member with a wrong CRC does not
    // stop the run from here, and its path is printed like the others.
    allPassed = allPassed && crcPassed;
    PrintOut(path + u'\n');
  };
  bool ok = x->Extract();
  return ok && allPassed ? kExitOk : kExitError;
}

// The sub-command word is cut off before the rest is passed on, so List and Extract see their own
// arguments from index 0.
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
