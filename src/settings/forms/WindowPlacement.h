#pragma once
// The tool windows' position records applied to real windows.
#include <QString>
#include <QWidget>
#include <optional>

#include "settings/SettingsStore.h"

namespace settings::forms {

// Reads the record `valueName`; when it is there the window becomes a normal one, and
// takes the stored bounds when they land on a present screen. Returns the record's extra
// number, or nothing when there is no (whole) record.
std::optional<int> RestoreWindowPos(QWidget& window, const QString& valueName,
                                    const SettingsStore& store);
// Writes the window's bounds (the frame's top left corner, the size inside the frame) and
// `extra`; a window filling the screen is stored at the screen's size, a window never shown
// not at all.
bool StoreWindowPos(const QWidget& window, const QString& valueName, int extra,
                    SettingsStore& store);

// Moves (and if need be shrinks) a shown window so that it lies wholly within the free
// area of its screen, frame included: for a window that has just grown or been placed
// by the window manager partly below the screen's bottom.
void KeepOnScreen(QWidget& window);

}  // namespace settings::forms
