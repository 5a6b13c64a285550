#pragma once
// The real files behind catalogued items: the medium path of an item (with the medium
// found or asked for), and the archive an archive member or pseudo-folder belongs to.
#include <QString>
#include <optional>
#include <vector>

#include "model/Model.h"

namespace fileops {

// The archive pseudo-folder of an archive member or of the pseudo-folder itself; nullptr
// for anything else.
DBNode* ArchiveNodeOf(TItemHeader* rec);
// The archive type code (ArchiveTypeOf) of that archive; 0 when there is none.
int ArchiveCodeOf(TItemHeader* rec);
// An archive member or pseudo-folder of a type that can be extracted.
bool IsExtractableItem(TItemHeader* rec);

// The item's path on its medium (for an archive member, the archive's). `diskRoot` when
// given, else the medium is looked up (interactive: asked for). A name the catalog holds
// that is no usable file name is shown (interactive) and gives nothing. `shown` gets the
// path as messages name it: for a file taken out of a disk's image, IMAGE/PATH, not the
// private copy.
std::optional<QString> ItemMediumPath(TItemHeader* rec, bool interactive,
                                      const std::optional<QString>& diskRoot = std::nullopt,
                                      QString* shown = nullptr);

// The caption of a command's folder dialog: "<verb> \"name\" to:" for one file or folder,
// "<verb> N selected items to:" for several; nothing for one item of another kind.
std::optional<QString> FolderDialogCaption(const QString& verb,
                                           const std::vector<TItemHeader*>& items);

// "Sorry, selected file does not exist any more on the media..." with caption "File not
// found".
void ShowFileNotFound();

}  // namespace fileops
