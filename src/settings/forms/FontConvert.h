#pragma once
// Font records of the settings as real fonts, and the system's fonts for slots that use
// no custom font.
#include <QFont>

#include "settings/FontData.h"

namespace settings::forms {

QFont ToQFont(const settings::TFontData& font);
settings::TFontData FromQFont(const QFont& font);
// Tells the settings which fonts the desktop uses; called once the application exists.
void InstallSystemFonts();

}  // namespace settings::forms
