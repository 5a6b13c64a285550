#pragma once
// "WindowPos": the main window's geometry and list state, 30 bytes under the program key:
// left, top, width, height and the tree pane's width (little-endian int32), 8 reserved
// bytes, the list view style and the sort byte.
#include <optional>

#include "settings/SettingsStore.h"
#include "settings/WindowPos.h"

namespace browse {

inline constexpr char kMainWindowPosValue[] = "WindowPos";
constexpr int kMainWindowPosSize = 30;

// List view styles.
enum TViewStyle : uint8_t { vsIcon = 0, vsSmallIcon = 1, vsList = 2, vsReport = 3 };

struct TListSortState {
  int diskKey = 1;  // 0-6: when a catalog is listed
  int fileKey = 1;  // 0-7: otherwise
  bool reverse = false;
  bool operator==(const TListSortState&) const = default;
};

struct TMainWindowPos {
  settings::TWindowPos bounds;  // extra: the tree pane's width
  TViewStyle viewStyle = vsReport;
  TListSortState sort;
  bool operator==(const TMainWindowPos&) const = default;
};

// Bits 0-2 the disk-list key, bits 3-5 the file-list key, bit 7 reverse.
uint8_t PackSortByte(const TListSortState& sort);
TListSortState UnpackSortByte(uint8_t byte);

QByteArray EncodeMainWindowPos(const TMainWindowPos& pos);
// Nothing unless the value has exactly 30 bytes.
std::optional<TMainWindowPos> DecodeMainWindowPos(const QByteArray& bytes);

std::optional<TMainWindowPos> ReadMainWindowPos(const settings::SettingsStore& store);
bool WriteMainWindowPos(settings::SettingsStore& store, const TMainWindowPos& pos);

}  // namespace browse
