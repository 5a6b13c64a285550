#pragma once
// The four bit-packed values of the store ("Settings", "AdvSettings", "Settings2",
// "ArchiveSupport", each 4 bytes little-endian) and the words a load falls back to when
// one is absent or not exactly 4 bytes long.
#include <QtGlobal>

#include "settings/TSettingsValues.h"

namespace settings {

constexpr quint32 kSettingsFallback = 0x315CAEA2;
constexpr quint32 kAdvSettingsFallback = 0x0005078F;
constexpr quint32 kSettings2Fallback = 0x00000001;
// Every archive type on, those added after the first fourteen too (the word they were
// stored in before had bits set for types to come).
constexpr quint32 kArchiveSupportFallback = 0xFFFFFFFF;

// DescWaitBar goes up to 20, its field holds 0-15: a longer delay is kept in a further
// one-byte value, and the field says 15.
constexpr int kDescWaitFieldMax = 15;

quint32 PackSettings(const TSettingsValues& v);
quint32 PackAdvSettings(const TSettingsValues& v);
quint32 PackSettings2(const TSettingsValues& v);
quint32 PackArchiveSupport(const TSettingsValues& v);

// Each sets the controls of its word, clamping positions to their control's range.
void UnpackSettings(quint32 w, TSettingsValues& v);
void UnpackAdvSettings(quint32 w, TSettingsValues& v);
void UnpackSettings2(quint32 w, TSettingsValues& v);
void UnpackArchiveSupport(quint32 w, TSettingsValues& v);

}  // namespace settings
