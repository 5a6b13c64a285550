#pragma once
// The window-position record of the tool windows ("SearchWndPos", "CompareWndPos",
// "UserListWndPos", "ViewerWndPos", "DescAssistWndPos"): 20 bytes, five little-endian
// int32 (left, top, width, height and one number of the window's own). The windows apply
// it with settings/forms/WindowPlacement.h.
#include <QString>
#include <optional>
#include <vector>

#include "settings/SettingsStore.h"

namespace settings {

struct TWindowPos {
  qint32 left = 0, top = 0, width = 0, height = 0, extra = 0;
  bool operator==(const TWindowPos&) const = default;
};

struct TScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
};

// The record under the program key; nothing unless it is there with exactly 20 bytes.
std::optional<TWindowPos> ReadWindowPos(const SettingsStore& store, const QString& valueName);
bool WriteWindowPos(SettingsStore& store, const QString& valueName, const TWindowPos& pos);

// Whether a window with these bounds shows on one of the screens.
bool WindowPosOnScreen(const TWindowPos& pos, const std::vector<TScreenRect>& screens);
// A window that fills the maximised size is stored as the screen's size at 0, 0.
TWindowPos UnmaximizedPos(TWindowPos pos, int maxWidth, int maxHeight);

}  // namespace settings
