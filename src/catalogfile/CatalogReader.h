#pragma once
// Reading catalog files: the header, disk records and first folder level when a catalog
// is opened, and deeper levels and file chains on demand from the file kept open.
#include <QByteArrayView>
#include <QString>
#include <memory>

#include "model/Model.h"

// Reads the catalog file into a new catalog node appended to `tree`, leaving the file
// open in the catalog's Stream. Raises EInvalidCatalog or a stream error; nothing is
// left in the tree then.
DBNode* ReadCatalogFile(DBTree& tree, const QString& fileName);

// A files section found damaged while it is read: by default the window's way, the
// entries before the damage and a read problem of the catalog (TakeReadProblems), which
// the window tells as "Error Loading Catalog". Where a partial
// result must not pass for a whole one (ondrak-cli), an EStreamError naming the folder
// instead, with the chain left unread.
void SetDamagedChainsFail(bool fail);

// Adds the next level (recursive: all levels) of sub-folders of a disk or folder from the
// catalog file; withFiles also loads the file chains of the node and the new folders.
void EnsureSubfolders(DBNode* node, bool recursive, bool withFiles);

// Reads the file chain of a disk or folder if it is not loaded yet. Returns the record,
// or nullptr when the chain is in no file the catalog has open. A damaged chain keeps the
// entries read completely and notes a read problem of the catalog; a system read error (failing medium)
// leaves the chain unloaded and raises EOSReadError. `section`: the chain's whole
// section as another reader (the search) has just read it from the file, taken instead
// of reading it again. `damaged`, when given, is set when the chain was found damaged
// (whichever way that was handled).
TItemHeader* EnsureFiles(DBNode* node, QByteArrayView section = {}, bool* damaged = nullptr);
// The same for a reader whose result must be whole whatever the mode (a report written
// from the window): a damaged chain is an EStreamError naming the folder.
TItemHeader* EnsureWholeFiles(DBNode* node);

class TSharedFile;

// Where the file section of a disk or folder whose chain is not loaded lies in the open
// catalog file: for a reader on another thread that only looks at the entries (the
// search) without making records.
struct TChainSection {
  std::shared_ptr<const TSharedFile> file;  // none: no section to look at
  int64_t offset = 0, size = 0;
  bool wide = false;      // sizes are 64-bit
  uint8_t entryKind = 0;  // the kind byte its entries get when the chain is loaded
};
// Main thread. No section when the chain is loaded, lies in no open file or the section's
// bounds are damaged: the chain is to be read as records then.
TChainSection ChainSection(DBNode* node);
