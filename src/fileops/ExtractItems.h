#pragma once
// Extract To: archive members and whole archives of a list of items, into one folder.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "fileops/Overwrite.h"
#include "jobs/Run.h"
#include "model/Model.h"

namespace fileops {

struct TFolderChoice {
  QString folder;
  bool keepFolders = false;  // "Keep folder structure stored in compressed file"
};

// The folder dialog of Extract To and of launching a program from an archive: `caption`,
// the option initially `keepFolders`, starting in `startFolder`. Nothing on Cancel.
using TExtractFolderChooser = std::function<std::optional<TFolderChoice>(
    const QString& caption, bool keepFolders, const QString& startFolder)>;
// The desktop installs its dialog; without one the Ui services' folder chooser is asked
// and the option keeps its initial state.
void SetExtractFolderChooser(TExtractFolderChooser chooser);
std::optional<TFolderChoice> ChooseExtractFolder(const QString& caption, bool keepFolders,
                                                 const QString& startFolder);

// The items' members, grouped by archive (each archive read once, members matched by
// their stored names), and the archives of pseudo-folders completely, into
// `destination`; items that are not in archives are passed over. Stops at the first
// failure. `diskRoot` as for ItemMediumPath.
struct TExtractItemsResult {
  bool ok = true;
  int archivesDone = 0;
  int archives = 0;
  bool noMedium = false;  // a medium was not found (its lookup said so)
  int code = 0;           // of the failed extraction (ExtractErrorMessage)
  QString message;        // of the failed extraction, as it was told
  QStringList files;      // written
  int kept = 0;           // existing files left alone by the overwrite answers
};
// `overwrite` is asked about every target that exists.
TExtractItemsResult ExtractItems(const std::vector<TItemHeader*>& items,
                                 const QString& destination, bool keepFolders, bool interactive,
                                 TOverwritePolicy& overwrite,
                                 const std::optional<QString>& diskRoot = std::nullopt);

// The Extract To command for the items of a list (`focused` alone when nothing is
// selected): caption, folder dialog (proposing the folder used last), extraction with the
// replace question (run by `run`), and the summary or the "NOT completed" message.
void ExtractToCommand(TItemHeader* focused, const std::vector<TItemHeader*>& selected,
                      const jobs::TRun& run = jobs::RunHere);

}  // namespace fileops
