/*
 * Checks a folder's files against catalogued disks in three stages: the disks are collected into
 * one TCatalogItems, the folder is walked into result.files, and each file is then looked up by
 * name. The lookup must follow the collecting, because its results are indexes into catalog.items.
 * A cancel can end any stage; the result then has cancelled set, its file list may be partial, and
 * its found and changed lists are still empty, since they are filled last.
 */
#include "compare/CheckFiles.h"

#include <QFile>
#include <algorithm>

#include "compare/CatalogItems.h"
#include "compare/ItemLookup.h"
#include "scan/MediumWalk.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace compare {

namespace {

// An option that is off cannot fail, so with all three off every name match counts as equal.
bool Equal(TItemHeader* rec, const TNewFile& f, const TCheckOptions& o) {
  return (!o.sameSize || CatalogSize(rec) == f.size) &&
         (!o.sameDate || CatalogWriteTime(rec) == f.writeTime) &&
         (!o.sameAttr || CatalogAttributes(rec) == f.attributes);
}

class TCheckWalk final : public scan::TMediumVisitor {
 public:
  explicit TCheckWalk(TNewFiles& files) : files_(files) {}
  void File(const scan::TWalkFolder& folder, const QByteArray& name,
            const scan::TDirEntry& e) override {
    // Only the last folder is compared, which relies on a folder's files arriving one after
    // another. Folders that hold no files of their own get no entry.
    if (files_.folders.empty() || files_.folders.back().fsPath != folder.fsPath)
      files_.folders.push_back({folder.fsPath, folder.catalogPath});
    files_.files.push_back({name, static_cast<int>(files_.folders.size()) - 1, e.attributes,
                            e.writeTime, e.size});
  }
  bool Stop() override { return ui::Ui().WaitCancelled(); }

 private:
  // Refers to the caller's list, which must outlive the walk.
  TNewFiles& files_;
};

// The records of the matches of one kind in list order.
std::vector<TItemHeader*> Listed(const TCatalogItems& catalog, std::vector<int> order) {
  catalog.Sort(order);
  std::vector<TItemHeader*> out;
  for (int i : order) out.push_back(catalog.items[i].rec);
  return out;
}

}  // namespace

int TCheckResult::Count(int list) const {
  switch (list) {
    case kcNotFound: return notFound.count();
    case kcFound: return static_cast<int>(found.size());
    default: return static_cast<int>(changed.size());
  }
}

QString CheckFolderText(const QString& folder) {
  // "/media/stick" becomes "/media/stick/", while "/" stays as it is.
  return folder.endsWith('/') ? folder : folder + '/';
}

QString CheckHeading(const QString& folder) {
  return "Checking if files at \"" + CheckFolderText(folder) +
         "\" are present in selected catalogs or disks:";
}

QString NoFilesText(const QString& folder) {
  return "No files were found at specified location (\"" + CheckFolderText(folder) + "\").";
}

scan::TMediumRules CheckRulesOf(const QString& folder) {
  scan::TScanOptions everything;
  everything.ignoreHiddenFiles = everything.ignoreHiddenFolders = everything.ignoreRecycled = false;
  const std::optional<media::TDrive> drive = scan::DriveOf(folder);
  return scan::MediumRulesOf(drive.value_or(media::TDrive{}), everything);
}

TCheckResult CheckFiles(const QString& folder, const std::vector<DBNode*>& disks,
                        const TCheckOptions& options, const scan::TMediumRules& rules,
                        const TFileMatches& told) {
  TCheckResult result;
  ui::UiServices& ui = ui::Ui();
  ui.ShowWait("Loading catalog data, please wait...", true, true);
  ui.SetStatus("Checking if files exist in the catalog, please wait", true);
  struct TEnd {
    // Runs on every way out, cancels and raised read errors included, so the wait window does not
    // stay open.
    ~TEnd() {
      ui::Ui().CloseWait();
      ui::Ui().SetStatus(QString(), false);
    }
  } end;

  double total = 0;
  // Archived files are part of the total because Collect reports an archive's members as progress
  // too.
  for (DBNode* disk : disks)
    if (TDiskRec* d = AsDisk(disk->Data)) total += double(d->FileCount) + d->ArchivedFileCount;
  ui.SetWaitTotal(total);
  TCatalogItems catalog;
  for (DBNode* disk : disks) {
    ui.SetWaitText("Loading disk \"" + util::DisplayText(disk->Text) + "\"");
    const bool complete = catalog.Collect(disk, [&](int64_t n) {
      ui.AdvanceWait(double(n));
      return !ui.WaitCancelled();
    });
    if (!complete) {
      result.cancelled = true;
      return result;
    }
  }

  ui.SetWaitText("Sorting files, please wait...");
  const TItemLookup lookup(catalog, false);

  ui.SetWaitText("Searching for files, please wait...");
  TCheckWalk walk(result.files);
  const scan::TMediumWalkOutcome outcome =
      scan::WalkMedium(QFile::encodeName(folder), rules, options.subfolders, walk);
  if (outcome.stopped) {
    result.cancelled = true;
    return result;
  }

  ui.SetWaitText("Sorting lists, please wait...");
  // Each record goes once into each list, however many files reach it.
  enum : uint8_t { kInFound = 1, kInChanged = 2 };
  std::vector<uint8_t> listed(catalog.items.size(), 0);
  std::vector<int> found, changed;
  std::vector<TCheckMatch> matches;
  // Files not found keep their folder index, so the whole folder list must come along, including
  // folders in which everything was found.
  result.notFound.folders = result.files.folders;
  for (int f = 0; f < result.files.count(); ++f) {
    // Cancel is polled at files 0, 256, 512 and so on, not for each file.
    if (f % 256 == 0 && ui.WaitCancelled()) {
      result.cancelled = true;
      return result;
    }
    const TNewFile& file = result.files.at(f);
    matches.clear();
    int i = lookup.First(file.name);
    if (i < 0) result.notFound.files.push_back(file);
    for (; i >= 0; i = lookup.Next(i)) {
      TItemHeader* rec = catalog.items[i].rec;
      const bool equal = Equal(rec, file, options);
      // Stands before the test for listed records, so that told hears of every match even when the
      // record is already in a list.
      if (told) matches.push_back({rec, equal});
      const uint8_t list = equal ? kInFound : kInChanged;
      // A record reached by two equal files is added once. Reached by an equal and a differing
      // file, its bits become 1 | 2 = 3 and it stands in both lists.
      if (listed[i] & list) continue;
      listed[i] |= list;
      (equal ? found : changed).push_back(i);
    }
    // The vector is cleared and refilled for the next file, so a receiver that needs the matches
    // later must copy them.
    if (told) told(result.files, f, matches);
  }
  result.notFound.SortByName();
  result.found = Listed(catalog, std::move(found));
  result.changed = Listed(catalog, std::move(changed));
  return result;
}

}  // namespace compare
