/*
 * Keeps the column order and visibility of the detail lists and converts them to and from their
 * stored bytes. Load starts from DefaultLayout and replaces it where UnpackLayout accepts the
 * stored value; Save packs and writes one layout. ColumnLayouts gives the shared instance, which
 * holds defaults until Load is called.
 */
#include "lists/ColumnLayout.h"

#include <QtEndian>
#include <algorithm>

#include "settings/SettingsStore.h"

namespace lists {

namespace {
const QString kKey = "Columns";
}  // namespace

bool TColumnLayout::Swap(int a, int b) {
  if (a < 0 || b < 0 || a >= kLayoutColumns || b >= kLayoutColumns) return false;
  std::swap(Order[a], Order[b]);
  // Visibility belongs to the display position, so it has to move along with the column.
  std::swap(Visible[a], Visible[b]);
  return true;
}

TColumnLayout DefaultLayout(int index) {
  TColumnLayout l;
  for (int i = 0; i < kLayoutColumns; ++i) l.Order[i] = i;
  l.Visible.fill(1);
  // Position 6 now shows column 7, and position 7 shows column 6.
  if (index == liFiles) std::swap(l.Order[6], l.Order[7]);
  // The compare list shows the medium's size and date (its columns 7 and 8) beside the
  // catalog's.
  if (index == liCompare) l.Order = {0, 1, 2, 7, 3, 8, 4, 5, 6, 9, 10};
  return l;
}

QString LayoutTitle(int index) {
  static const char* const kTitles[kLayoutCount] = {
      "Main Window - Disks List", "Main Window - Files and Folders List", "Search Results List",
      "User List", "Compare to Media Results List"};
  // The index is not checked: it must be 0 to 4.
  return kTitles[index];
}

QString LayoutValueName(int index) { return "ListView" + QString::number(index); }

QByteArray PackLayout(const TColumnLayout& layout) {
  // Zero-filled, so the reserved last byte is stored as 0. Position 2, for example, has its column
  // in bytes 8 to 11 and its visibility in byte 46.
  QByteArray bytes(kLayoutBytes, '\0');
  for (int i = 0; i < kLayoutColumns; ++i)
    qToLittleEndian<qint32>(layout.Order[i], bytes.data() + 4 * i);
  for (int i = 0; i < kLayoutColumns; ++i) bytes[4 * kLayoutColumns + i] = char(layout.Visible[i]);
  return bytes;
}

std::optional<TColumnLayout> UnpackLayout(const QByteArray& bytes) {
  if (bytes.size() != kLayoutBytes) return std::nullopt;
  TColumnLayout l;
  std::array<bool, kLayoutColumns> seen{};
  for (int i = 0; i < kLayoutColumns; ++i) {
    const qint32 column = qFromLittleEndian<qint32>(bytes.constData() + 4 * i);
    // Eleven values in range without a duplicate must be a permutation, so no column can be lost
    // or shown twice.
    if (column < 0 || column >= kLayoutColumns || seen[column]) return std::nullopt;
    seen[column] = true;
    l.Order[i] = column;
    l.Visible[i] = bytes[4 * kLayoutColumns + i] != 0 ? 1 : 0;
  }
  return l;
}

TColumnLayouts::TColumnLayouts() {
  for (int i = 0; i < kLayoutCount; ++i) layouts_[i] = DefaultLayout(i);
}

void TColumnLayouts::Load(const settings::SettingsStore& store) {
  for (int i = 0; i < kLayoutCount; ++i) {
    // Reset first, so a missing or malformed value gives the default, not what an earlier Load
    // left.
    layouts_[i] = DefaultLayout(i);
    if (auto bytes = store.ReadBinary(kKey, LayoutValueName(i)))
      if (auto layout = UnpackLayout(*bytes)) layouts_[i] = *layout;
  }
}

bool TColumnLayouts::Save(int index, settings::SettingsStore& store) const {
  return store.WriteBinary(kKey, LayoutValueName(index), PackLayout(layouts_[index]));
}

TColumnLayouts& ColumnLayouts() {
  static TColumnLayouts layouts;
  return layouts;
}

}  // namespace lists
