#pragma once
// The user list kept between runs of the program: each item by its catalog file, disk and
// path inside the disk (the addresses ondrak-cli takes), in the settings store. The items
// come back as their catalogs are opened again; the items of catalogs not opened in a run
// stay kept for the next.
#include <QByteArray>
#include <QString>
#include <vector>

#include "model/Model.h"

namespace settings {
class SettingsStore;
}

namespace lists {

struct TKeptItem {
  QString catalogFile;
  QString disk;  // empty: the catalog itself
  QString path;  // inside the disk, "\" for the disk
  bool operator==(const TKeptItem&) const = default;
};

// The addresses of the items (those of catalogs never saved have none and are left out).
std::vector<TKeptItem> KeptItems(const std::vector<TItemHeader*>& items);
// The records of `catalog` that kept items name; those items leave `kept`, found or not
// (an item deleted since is forgotten).
std::vector<TItemHeader*> TakeKeptItems(std::vector<TKeptItem>& kept, DBNode* catalog);

QByteArray PackKeptItems(const std::vector<TKeptItem>& items);
// Nothing from a value that is not one PackKeptItems wrote.
std::vector<TKeptItem> UnpackKeptItems(const QByteArray& bytes);
std::vector<TKeptItem> LoadKeptItems(const settings::SettingsStore& store);
bool SaveKeptItems(settings::SettingsStore& store, const std::vector<TKeptItem>& items);

}  // namespace lists
