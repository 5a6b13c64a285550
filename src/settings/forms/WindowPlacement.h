#pragma once
// The tool windows' position records applied to real windows.
#include <QString>
#include <QWidget>
#include <optional>

#include "settings/SettingsStore.h"
#include "settings/WindowPos.h"

namespace settings::forms {

// Reads the record `valueName`; when it is there the window becomes a normal one, and
// takes the stored bounds when they land on a present screen. Returns the record's extra
// number, or nothing when there is no (whole) record.
std::optional<int> RestoreWindowPos(QWidget& window, const QString& valueName,
                                    const SettingsStore& store);
// The window's bounds as the records keep them: the frame's top left corner and the size
// inside the frame (of its normal state while it is maximized), with `extra`; a window
// filling the screen at the screen's size.
TWindowPos WindowBounds(const QWidget& window, int extra);
// Puts the window at stored bounds (frame corner, inside size) when they land on a present
// screen; false, the window left as it is, when they do not.
bool PlaceWindow(QWidget& window, const TWindowPos& pos);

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
