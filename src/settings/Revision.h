#pragma once
// The settings revision guard. The store's layout is that of revision 2; a store written
// by another revision, or one without the marker, starts from scratch.
#include <QString>

#include "settings/SettingsStore.h"

namespace settings {

inline constexpr char kRevisionMarkerValue[] = "RevisionMarker";
constexpr quint8 kSettingsRevision = 2;

enum class TRevisionCheck {
  rcCurrent,     // the marker says 2: settings exist
  rcStale,       // another marker: the program key was deleted (no setup wizard)
  rcAbsent,      // no marker: the program key was deleted; the setup wizard runs
  rcUnreadable,  // the store could not be read or changed: left as it is, defaults apply
};

// Called at start-up before the settings are loaded: reads the marker and deletes the
// whole program key unless it is the one byte 2.
TRevisionCheck CheckRevisionMarker(SettingsStore& store);
// The same verdict without changing anything (what the program would find at start).
TRevisionCheck PeekRevisionMarker(const SettingsStore& store);

}  // namespace settings
