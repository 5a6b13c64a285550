#pragma once
// What every cli command that reads catalogs shares: opening catalog files, and finding
// an item given as DISK PATH (catalogio::ResolvePath, here with the reason printed when
// nothing has the address).
#include <QByteArray>
#include <QString>

#include "catalogio/ItemAddress.h"
#include "model/Model.h"

namespace cli {

using catalogio::FindDisk;
using catalogio::FindFolder;
using catalogio::ResolvePath;
using catalogio::TItemAddress;

// Opens a catalog file into `tree` (lazily, as the program does); on failure prints the
// reason and returns nullptr.
DBNode* OpenCatalog(DBTree& tree, const QString& fileName);

// Resolves DISK PATH in a catalog, printing why when it cannot.
TItemAddress ResolveItem(DBNode* catalog, const QString& disk, const QString& path);

}  // namespace cli
