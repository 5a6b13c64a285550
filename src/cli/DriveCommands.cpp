// ondrak-cli drives: the drives of this machine with their media kinds and volume data.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "cli/CliCommand.h"
#include "media/MediaKindProbe.h"
#include "media/MountTable.h"
#include "media/VolumeInfo.h"
#include "media/VolumeSerial.h"
#include "util/Text.h"

namespace cli {
namespace {

// Holds all that is printed about one drive. The rows are filled once before any formatting, so
// both output forms work from the same data and neither reads a drive itself.
struct DriveRow {
  media::TDrive drive;
  media::MediaKindCode kind;
  media::TVolumeInfo volume;
};

// Keeps the order of ListDrives. Kind and volume data are read here for each listed drive in turn,
// so this is where the command touches the media.
std::vector<DriveRow> ReadDrives() {
  std::vector<DriveRow> rows;
  for (const media::TDrive& d : media::ListDrives())
    rows.push_back({d, media::MediaKindOf(d), media::ReadVolumeInfo(d)});
  return rows;
}

// Writes one array on a single line, with an object per drive; no drives give []. Besides the
// table's columns it carries fs_type, the type from the drive entry, and the compressed flag.
QByteArray Json(const std::vector<DriveRow>& rows) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w{buffer};
  auto text = [&](const char* key, const QString& value) {
    // The named array keeps the UTF-8 bytes alive while the writer reads them through the pointer.
    const QByteArray u = value.toUtf8();
    w.Key(key);
    w.String(u.constData(), rapidjson::SizeType(u.size()));
  };
  // All numbers go through a 64-bit integer, so capacities beyond 4 GB keep their full value.
  auto number = [&](const char* key, qint64 value) {
    w.Key(key);
    w.Int64(value);
  };
  w.StartArray();
  for (const DriveRow& r : rows) {
    const media::DriveSpaceInfo& s = r.volume.space;
    w.StartObject();
    text("mount_point", r.drive.mountPoint);
    text("device", r.drive.device);
    text("fs_type", r.drive.fsType);
    // The file system name and the label pass through DisplayText to become printable text, unlike
    // the mount point and device, which are used directly.
    text("file_system", util::DisplayText(r.volume.fileSystem));
    number("media_kind", r.kind);
    text("media_kind_name", media::MediaKindName(r.kind));
    text("label", util::DisplayText(r.volume.label));
    text("serial_number", media::FormatSerial(r.volume.serial));
    number("max_name_length", r.volume.maxNameLength);
    // Written by hand because the two helpers cover only strings and integers.
    w.Key("compressed");
    w.Bool(r.volume.compressed);
    number("bytes_per_sector", s.bytesPerSector);
    number("sectors_per_cluster", s.sectorsPerCluster);
    number("total_clusters", s.totalClusters);
    number("free_clusters", s.freeClusters);
    number("capacity", s.capacity);
    number("free_bytes", s.freeBytes);
    w.EndObject();
  }
  w.EndArray();
  return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())) + '\n';
}

// The header names and the values below are matched by position alone, 14 of each. A new column
// must be added at the same place in both, and putting it at the end leaves the existing positions
// unchanged for scripts.
QString Table(const std::vector<DriveRow>& rows) {
  QString out =
      "mount_point\tdevice\tfile_system\tmedia_kind\tmedia_kind_name\tlabel\tserial\t"
      "max_name_length\tbytes_per_sector\tsectors_per_cluster\ttotal_clusters\tfree_clusters\t"
      "capacity\tfree_bytes\n";
  // With no drives the loop adds nothing and the header line is still returned.
  for (const DriveRow& r : rows) {
    const media::DriveSpaceInfo& s = r.volume.space;
    out += QStringList{r.drive.mountPoint,
                       r.drive.device,
                       util::DisplayText(r.volume.fileSystem),
                       QString::number(r.kind),
                       media::MediaKindName(r.kind),
                       util::DisplayText(r.volume.label),
                       media::FormatSerial(r.volume.serial),
                       QString::number(r.volume.maxNameLength),
                       QString::number(s.bytesPerSector),
                       QString::number(s.sectorsPerCluster),
                       QString::number(s.totalClusters),
                       QString::number(s.freeClusters),
                       QString::number(s.capacity),
                       QString::number(s.freeBytes)}
               .join('\t') +
           '\n';
  }
  return out;
}

int Drives(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--json"});
  // Refuses stray arguments before any drive is read.
  if (!a.positional.isEmpty()) throw UsageError("no arguments expected");
  const std::vector<DriveRow> rows = ReadDrives();
  if (a.has("--json"))
    PrintOut(Json(rows));
  else
    PrintOut(Table(rows));
  // An empty drive list is a valid answer, so it gives status 0 as well.
  return kExitOk;
}

const CliRegistrar kDrives(
    {"drives", "[--json]",
     "list the mounted drives with media kind, label, serial number and space", Drives});

}  // namespace
}  // namespace cli
