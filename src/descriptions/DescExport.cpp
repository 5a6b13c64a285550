#include "descriptions/DescExport.h"

#include <QFile>
#include <QTemporaryFile>

#include "catalogfile/CatalogReader.h"
#include "descfiles/DescFileWriter.h"
#include "descfiles/DescSources.h"
#include "descfiles/DescTargets.h"
#include "descfiles/FileIdDiz.h"
#include "media/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace descriptions {

namespace {

using descfiles::TWriteResult;

QString Text(QByteArrayView bytes) { return util::DisplayText(bytes.data(), bytes.size()); }

bool IsArchiveFolder(DBNode* node) {
  TFolderRec* f = AsFolder(node->Data);
  return f && ItemIs(f, ifArchive);
}

// The write test: a file is created in the folder and removed again.
bool CanWriteIn(const QString& dir) {
  QTemporaryFile probe(dir + QStringLiteral("/DSCXXXXXX.TMP"));
  return probe.open();
}

// The disk's next update reads the files written now: they describe files that the
// update may find changed (the catalog is saved with it).
void RememberWrittenSource(DBNode* diskNode, TExportFormat format) {
  TDiskRec* disk = diskNode ? AsDisk(diskNode->Data) : nullptr;
  if (!disk) return;
  const int code = format == TExportFormat::FilesBbs    ? settings::dsFilesBbs
                   : format == TExportFormat::FileIdDiz ? settings::dsFileIdDiz
                                                        : settings::dsDescriptIon;
  const std::optional<descfiles::TSourceSet> recorded =
      descfiles::SourcesOfDiskByte(disk->DescSources);
  if (recorded && (*recorded)[code]) return;
  descfiles::TSourceSet sources = recorded.value_or(descfiles::TSourceSet{});
  sources[code] = true;
  disk->DescSources = descfiles::DiskSourcesByte(sources);
  MarkDiskModified(diskNode, true);
}

class TExportWalk {
 public:
  TExportWalk(const QString& diskRoot, const TExportOptions& options, TExportReport& report)
      : diskRoot_(diskRoot), options_(options), report_(report) {}

  void Visit(DBNode* node) {
    // Nothing can be written inside an archive.
    if (IsArchiveFolder(node)) return;
    ui::Ui().ProcessEvents();
    const QByteArray catalogPath = ItemPath(node->Data, true, false);
    const std::optional<QString> dir = media::MediumPath(diskRoot_, catalogPath);
    if (!dir) {
      // A name that leads out of the folder: neither it nor anything below is written.
      report_.failed << Text(catalogPath);
      return;
    }
    EnsureSubfolders(node, false, false);
    const TWriteResult result = options_.format == TExportFormat::FileIdDiz
                                    ? WriteFileIdDiz(node, QFile::encodeName(*dir))
                                    : WriteListFile(node, QFile::encodeName(*dir));
    if (result == TWriteResult::Written) report_.written << *dir;
    if (result == TWriteResult::Failed) report_.failed << *dir;
    if (!options_.subfolders) return;
    for (DBNode* child : node->children()) Visit(child);
  }

 private:
  // DESCRIPT.ION or FILES.BBS: the sub-folders, then the files, then what only the old
  // file described.
  TWriteResult WriteListFile(DBNode* node, const QByteArray& dir) {
    const bool ion = options_.format == TExportFormat::DescriptIon;
    descfiles::TDescFileWriter writer(
        dir, ion ? descfiles::TDescFileKind::DescriptIon : descfiles::TDescFileKind::FilesBbs,
        {options_.keepExisting, ion ? descfiles::TDescLineLimits{} : options_.limits});
    for (DBNode* child : node->children())
      writer.Add(Text(child->Text), Text(descfiles::DescriptionOf(child->Data)));
    // In a catalog file of the current format the flag tells that no file is described.
    const TCatalogRec* cat = NodeCatalog(node);
    if (ItemIs(node->Data, ifDescribedFiles) || !cat || !cat->FileIsCurrent) {
      EnsureFiles(node);
      for (TFileEntryRec* e = node->Data->Next; e; e = e->Next)
        if (e->Description) writer.Add(Text(e->name()), Text(PText(e->Description)));
    }
    return writer.Finish();
  }

  TWriteResult WriteFileIdDiz(DBNode* node, const QByteArray& dir) {
    return descfiles::WriteFileIdDiz(dir, Text(descfiles::DescriptionOf(node->Data)),
                                     options_.keepExisting, options_.limits);
  }

  QString diskRoot_;
  TExportOptions options_;
  TExportReport& report_;
};

}  // namespace

DBNode* ExportStartNode(TItemHeader* rec) {
  if (!rec || !rec->Node || AsCatalog(rec) || IsArchiveFolder(rec->Node)) return nullptr;
  return rec->Node;
}

bool CanExportTo(DBNode* start, const QString& diskRoot) {
  const std::optional<QString> dir =
      media::MediumPath(diskRoot, ItemPath(start->Data, true, false));
  if (dir && CanWriteIn(*dir)) return true;
  ui::Ui().MessageBox(QStringLiteral("Can't Write to Media"),
                      QStringLiteral("This media seems to be read-only, writing has failed.\r\n"
                                     "Descriptions can not be exported to this media."),
                      ui::mbOK, ui::MsgIcon::Error);
  return false;
}

TExportReport ExportDescriptions(DBNode* start, const QString& diskRoot,
                                 const TExportOptions& options) {
  TExportReport report;
  ui::Ui().ShowWait(QStringLiteral("Exporting descriptions"), false, false);
  ui::Ui().SetStatus(QStringLiteral("Exporting descriptions to media, please wait..."), true);
  struct TEnd {
    ~TEnd() {
      ui::Ui().CloseWait();
      ui::Ui().SetStatus(QString(), false);
    }
  } end;
  TExportWalk(diskRoot, options, report).Visit(start);
  if (!report.written.isEmpty()) RememberWrittenSource(ItemDiskNode(start->Data), options.format);
  return report;
}

void ReportFailedFolders(const TExportReport& report) {
  if (report.failed.isEmpty()) return;
  ui::Ui().MessageBox(QStringLiteral("Export Descriptions"),
                      QStringLiteral("Descriptions could not be written to these folders:\r\n") +
                          report.failed.join(QStringLiteral("\r\n")),
                      ui::mbOK, ui::MsgIcon::Warning);
}

}  // namespace descriptions
