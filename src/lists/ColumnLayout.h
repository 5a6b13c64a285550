#pragma once
// The column layouts of the five detail lists: which column each display position shows
// and which columns are visible. Kept in the settings store's "Columns" key as the binary
// values "ListView0".."ListView4" (56 bytes: 11 little-endian int32 of the order, 11
// visibility bytes, one reserved byte).
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace settings {
class SettingsStore;
}

namespace lists {

constexpr int kLayoutColumns = 11;
constexpr int kLayoutCount = 5;
constexpr int kLayoutBytes = 56;

// The lists, by layout index.
enum TLayoutIndex : int {
  liDisks = 0,    // the main window's list while it shows disks
  liFiles = 1,    // the main window's list while it shows files and folders
  liFound = 2,    // the search window's result list
  liUser = 3,     // the user list
  liCompare = 4,  // the compare window's result list
};

struct TColumnLayout {
  std::array<int32_t, kLayoutColumns> Order{};  // column index at each display position
  std::array<uint8_t, kLayoutColumns> Visible{};
  bool operator==(const TColumnLayout&) const = default;
  // Swaps two display positions (order and visibility); false when either is outside.
  bool Swap(int a, int b);
};

// Every column in turn and visible; the files list shows "Category" before "Description",
// the compare list the medium's size and date after the catalog's.
TColumnLayout DefaultLayout(int index);
QString LayoutTitle(int index);       // the dialog's name of the list
QString LayoutValueName(int index);   // "ListView" + index

QByteArray PackLayout(const TColumnLayout& layout);
// Nothing when the value is not 56 bytes or its order is not a permutation of 0..10.
std::optional<TColumnLayout> UnpackLayout(const QByteArray& bytes);

// The five layouts of the program.
class TColumnLayouts {
 public:
  TColumnLayouts();
  TColumnLayout& operator[](int index) { return layouts_[index]; }
  const TColumnLayout& operator[](int index) const { return layouts_[index]; }
  // The defaults, then every stored value that is well-formed.
  void Load(const settings::SettingsStore& store);
  bool Save(int index, settings::SettingsStore& store) const;

 private:
  std::array<TColumnLayout, kLayoutCount> layouts_;
};
TColumnLayouts& ColumnLayouts();

}  // namespace lists
