/*
 * Writes the descriptions of a catalog to a medium as description files. ExportDescriptions sends
 * a TExportWalk from the start node down the tree; it opens each folder from the root descriptor,
 * writes its file and gathers the outcome in a TExportReport. Loading parts of the tree and
 * changing the disk record go through jobs::OnOwner, while the files are written on the calling
 * thread. CanExportTo tests the start folder for writing, and ReportExport shows the result.
 */
#include "descriptions/DescExport.h"

#include <QFile>

#include "catalogfile/CatalogReader.h"
#include "descfiles/DescFileWriter.h"
#include "descfiles/DescSources.h"
#include "descfiles/DescTargets.h"
#include "descfiles/FileIdDiz.h"
#include "jobs/Job.h"
#include "media/MediumPath.h"
#include "uiservices/UiServices.h"
#include "util/BelowFolder.h"
#include "util/Text.h"

namespace descriptions {

namespace {

using descfiles::TWriteResult;

QString Text(QByteArrayView bytes) { return util::DisplayText(bytes.data(), bytes.size()); }

bool IsArchiveFolder(DBNode* node) {
  // A record that is no folder, such as a disk, gives null here and so counts as no archive.
  TFolderRec* f = AsFolder(node->Data);
  return f && ItemIs(f, ifArchive);
}

// The folder of `node` on the medium, opened from its root one name at a time; invalid
// with `why` (naming what refused it) when it cannot be.
util::TFd OpenMediumFolder(int root, const QString& diskRoot, DBNode* node, QString& why) {
  const QByteArray catalogPath = ItemPath(node->Data, true, false);
  QByteArrayList parts;
  // The catalog path is separated by backslashes; it is split into single names, so that each can
  // be opened below the one before.
  if (!util::SplitBelow(catalogPath, '\\', parts)) {
    why = QStringLiteral("The catalog names \"%1\", which is not a usable path.").arg(Text(catalogPath));
    return util::TFd();
  }
  util::TWalkError walk;
  util::TFd dir = util::OpenFolderBelow(root, parts, false, &walk);
  if (!dir) why = util::InputErrorText(walk.error, diskRoot + '/' + QFile::decodeName(walk.at));
  return dir;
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
  // A source that is already recorded leaves the disk unmodified.
  if (recorded && (*recorded)[code]) return;
  // An unknown set starts empty, and packing it marks it as known: with code 1 a byte of 0 becomes
  // 0x82, and 0x81 becomes 0x83.
  descfiles::TSourceSet sources = recorded.value_or(descfiles::TSourceSet{});
  sources[code] = true;
  disk->DescSources = descfiles::DiskSourcesByte(sources);
  MarkDiskModified(diskNode, true);
}

// Holds the root descriptor for the whole walk. The report is kept by reference and must outlive
// the walk.
class TExportWalk {
 public:
  // A root that cannot be opened is not reported here; Visit finds `root_` invalid and lists the
  // folders as failed.
  TExportWalk(const QString& diskRoot, const TExportOptions& options, TExportReport& report)
      : diskRoot_(diskRoot), root_(util::OpenFolder(diskRoot, false)), options_(options),
        report_(report) {}

  // Writes a folder before its sub-folders. A failed write does not stop the descent, but a folder
  // that cannot be opened ends its branch.
  void Visit(DBNode* node) {
    // Nothing can be written inside an archive.
    if (IsArchiveFolder(node)) return;
    QString why;
    const util::TFd dir = root_ ? OpenMediumFolder(root_.get(), diskRoot_, node, why) : util::TFd();
    const std::optional<QString> shown = media::MediumPath(diskRoot_, ItemPath(node->Data, true, false));
    if (!dir) {
      // Neither it nor anything below is written.
      Failed(node, root_ ? why : util::InputErrorText(errno, diskRoot_));
      return;
    }
    // Fetched once for two uses: WriteListFile describes these sub-folders, and the loop below
    // visits them. They are needed for the list file even when sub-folders are not exported.
    const std::vector<DBNode*> children = Subfolders(node);
    const TWriteResult result = options_.format == TExportFormat::FileIdDiz
                                    ? WriteFileIdDiz(node, dir.get())
                                    : WriteListFile(node, children, dir.get());
    if (result == TWriteResult::Written) report_.written << shown.value_or(diskRoot_);
    if (result == TWriteResult::Failed) {
      report_.failed << shown.value_or(diskRoot_);
      // Keeps `why` as long as `failed`, since ReportExport pairs the two by index.
      report_.why << QString();
    }
    if (!options_.subfolders) return;
    for (DBNode* child : children) Visit(child);
  }

 private:
  // DESCRIPT.ION or FILES.BBS: the sub-folders, then the files, then what only the old
  // file described.
  // The folder and, when sub-folders are exported, every folder below it, as failed.
  void Failed(DBNode* node, const QString& why) {
    // Only the topmost folder carries the reason; the ones below get an empty text, so the report
    // shows their paths instead of repeating it. A path that cannot be turned into one on the
    // medium is shown as the catalog has it.
    const QByteArray catalogPath = ItemPath(node->Data, true, false);
    report_.failed << media::MediumPath(diskRoot_, catalogPath).value_or(Text(catalogPath));
    report_.why << why;
    if (!options_.subfolders) return;
    for (DBNode* child : Subfolders(node))
      if (!IsArchiveFolder(child)) Failed(child, QString());
  }

  // The folders below `node`, read in on the owner's thread of a job exporting (which alone
  // changes the tree).
  static std::vector<DBNode*> Subfolders(DBNode* node) {
    std::vector<DBNode*> children;
    // The sub-folders must be loaded before children() is read, and both happen in one call on the
    // owner's thread. The caller gets a list of its own to go through.
    jobs::OnOwner([&] {
      EnsureSubfolders(node, false, false);
      children = node->children();
    });
    return children;
  }

  TWriteResult WriteListFile(DBNode* node, const std::vector<DBNode*>& children, int dir) {
    const bool ion = options_.format == TExportFormat::DescriptIon;
    // Line limits are passed on for FILES.BBS only; DESCRIPT.ION gets none. The writer reads the
    // old file here, before anything is added.
    descfiles::TDescFileWriter writer(
        dir, ion ? descfiles::TDescFileKind::DescriptIon : descfiles::TDescFileKind::FilesBbs,
        {options_.keepExisting, ion ? descfiles::TDescLineLimits{} : options_.limits});
    for (DBNode* child : children)
      writer.Add(Text(child->Text), Text(descfiles::DescriptionOf(child->Data)));
    // In a catalog file of the current format the flag tells that no file is described.
    const TCatalogRec* cat = NodeCatalog(node);
    // Loading the files is skipped only when the flag is missing and the catalog's
    // FileOffsetsValid is set. Otherwise a missing flag proves nothing, and the entries have to be
    // looked at.
    if (ItemIs(node->Data, ifDescribedFiles) || !cat || !cat->FileOffsetsValid) {
      jobs::OnOwner([&] { EnsureFiles(node); });
      for (TFileEntryRec* e = node->Data->Next; e; e = e->Next)
        if (e->Description) writer.Add(Text(e->name()), Text(PText(e->Description)));
    }
    return writer.Finish();
  }

  TWriteResult WriteFileIdDiz(DBNode* node, int dir) {
    // The namespace is needed: without it the name would find this method and not the free
    // function.
    return descfiles::WriteFileIdDiz(dir, Text(descfiles::DescriptionOf(node->Data)),
                                     options_.keepExisting, options_.limits);
  }

  QString diskRoot_;
  util::TFd root_;
  TExportOptions options_;
  TExportReport& report_;
};

}  // namespace

// Gives the node an export can start from, or null for a missing record, one without a node, a
// catalog or an archive folder.
DBNode* ExportStartNode(TItemHeader* rec) {
  if (!rec || !rec->Node || AsCatalog(rec) || IsArchiveFolder(rec->Node)) return nullptr;
  return rec->Node;
}

// Gives texts such as "1 folder written." or "3 folders written, 2 failed."; unchanged folders are
// not counted.
QString ExportSummary(const TExportReport& report) {
  const qsizetype n = report.written.size();
  QString text = QStringLiteral("%1 folder%2 written").arg(n).arg(n == 1 ? "" : "s");
  if (!report.failed.isEmpty()) text += QStringLiteral(", %1 failed").arg(report.failed.size());
  return text + '.';
}

bool CanExportTo(DBNode* start, const QString& diskRoot) {
  // The write test: a file is made in the folder and removed again.
  const util::TFd root = util::OpenFolder(diskRoot, false);
  QString why;
  const util::TFd dir = root ? OpenMediumFolder(root.get(), diskRoot, start, why) : util::TFd();
  // The new file is a temporary object that is never committed, and it is gone once the condition
  // has been evaluated. A folder that cannot be opened leads to the same message as one that
  // refuses the file.
  if (dir && util::TNewFile(dir.get(), "DSC.TMP", 0600).valid()) return true;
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
  // The destructor takes the wait display and the status text down on every way out of the
  // function, an exception included.
  struct TEnd {
    ~TEnd() {
      ui::Ui().CloseWait();
      ui::Ui().SetStatus(QString(), false);
    }
  } end;
  TExportWalk(diskRoot, options, report).Visit(start);
  // One written file is enough, even if other folders failed. When nothing was written, the disk
  // record stays as it was.
  if (!report.written.isEmpty())
    jobs::OnOwner([&] { RememberWrittenSource(ItemDiskNode(start->Data), options.format); });
  return report;
}

void ReportExport(const TExportReport& report) {
  if (report.failed.isEmpty()) {
    ui::Ui().MessageBox(QStringLiteral("Export Descriptions"), ExportSummary(report), ui::mbOK,
                        ui::MsgIcon::Information);
    return;
  }
  QStringList lines;
  for (qsizetype i = 0; i < report.failed.size(); ++i)
    lines << (report.why.value(i).isEmpty() ? report.failed[i] : report.why[i]);
  ui::Ui().MessageBox(QStringLiteral("Export Descriptions"),
                      ExportSummary(report) +
                          QStringLiteral("\r\nDescriptions could not be written to these folders:\r\n") +
                          lines.join(QStringLiteral("\r\n")),
                      ui::mbOK, ui::MsgIcon::Warning);
}

}  // namespace descriptions
