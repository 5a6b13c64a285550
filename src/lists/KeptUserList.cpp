/*
 * Keeps the user list between runs by naming its items instead of pointing at them. KeptItems
 * turns records into catalog file, disk and path; these are packed into one binary settings value.
 * After loading, TakeKeptItems turns the names back into records, one catalog at a time, as each
 * is at hand.
 */
#include "lists/KeptUserList.h"

#include <QDataStream>
#include <QIODevice>

#include "catalogio/ItemAddress.h"
#include "settings/ListEditing.h"
#include "settings/SettingsStore.h"
#include "util/Text.h"

namespace lists {

namespace {
const QString kKey = QStringLiteral("UserList");
const QString kValue = QStringLiteral("Items");
constexpr quint32 kMagic = 0x554c5331;  // "ULS1"
// A kept list larger than this is no list this program wrote.
constexpr quint32 kMostItems = 1u << 22;
}  // namespace

std::vector<TKeptItem> KeptItems(const std::vector<TItemHeader*>& items) {
  std::vector<TKeptItem> kept;
  kept.reserve(items.size());
  for (TItemHeader* rec : items) {
    if (!rec || !rec->Node) continue;
    const TCatalogRec* catalog = NodeCatalog(rec->Node);
    if (!catalog || catalog->FileName.isEmpty()) continue;
    // An empty disk name marks the catalog itself; TakeKeptItems relies on this.
    if (AsCatalog(rec)) {
      kept.push_back({catalog->FileName, {}, {}});
      continue;
    }
    const DBNode* disk = ItemDiskNode(rec);
    if (!disk) continue;
    kept.push_back({catalog->FileName, util::DisplayText(disk->Text),
                    util::DisplayText(catalogio::PathInDisk(rec))});
  }
  return kept;
}

std::vector<TItemHeader*> TakeKeptItems(std::vector<TKeptItem>& kept, DBNode* catalog) {
  std::vector<TItemHeader*> found;
  const TCatalogRec* rec = catalog ? AsCatalog(catalog->Data) : nullptr;
  if (!rec || rec->FileName.isEmpty()) return found;
  // The predicate also collects the records found. Entries of this catalog leave `kept` even when
  // their disk or path no longer resolves: with two entries here, one of them gone, and one of
  // another catalog, one record is returned and one entry stays.
  std::erase_if(kept, [&](const TKeptItem& item) {
    if (!settings::SameFile(item.catalogFile, rec->FileName)) return false;
    if (item.disk.isEmpty()) {
      found.push_back(catalog->Data);
    } else if (DBNode* disk = catalogio::FindDisk(catalog, item.disk)) {
      const catalogio::TItemAddress a = catalogio::ResolvePath(disk, item.path);
      if (a.record() && a.memberFolder.isEmpty()) found.push_back(a.record());
    }
    return true;
  });
  return found;
}

QByteArray PackKeptItems(const std::vector<TKeptItem>& items) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // Reader and writer must name the same stream version, or the string encoding could differ
  // between Qt releases.
  out.setVersion(QDataStream::Qt_6_0);
  out << kMagic << quint32(items.size());
  for (const TKeptItem& item : items) out << item.catalogFile << item.disk << item.path;
  return bytes;
}

std::vector<TKeptItem> UnpackKeptItems(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0, count = 0;
  in >> magic >> count;
  // The count is checked before the loop trusts it; 4194304 items are still accepted.
  if (in.status() != QDataStream::Ok || magic != kMagic || count > kMostItems) return {};
  std::vector<TKeptItem> items;
  for (quint32 i = 0; i < count; ++i) {
    TKeptItem item;
    in >> item.catalogFile >> item.disk >> item.path;
    // Checked per item, so a large count over short data stops at the first incomplete item. One
    // bad item rejects the whole list.
    if (in.status() != QDataStream::Ok || item.catalogFile.isEmpty()) return {};
    items.push_back(std::move(item));
  }
  // Bytes left over after the last item also reject the list.
  return in.atEnd() ? items : std::vector<TKeptItem>{};
}

std::vector<TKeptItem> LoadKeptItems(const settings::SettingsStore& store) {
  const std::optional<QByteArray> bytes = store.ReadBinary(kKey, kValue);
  return bytes ? UnpackKeptItems(*bytes) : std::vector<TKeptItem>{};
}

bool SaveKeptItems(settings::SettingsStore& store, const std::vector<TKeptItem>& items) {
  // An empty list is written too, as 8 bytes: the magic and a count of 0.
  return store.WriteBinary(kKey, kValue, PackKeptItems(items));
}

}  // namespace lists
