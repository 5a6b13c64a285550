#pragma once
// The icon theme the program draws from when the desktop names none.

namespace app {

// Outside a desktop session Qt looks in "hicolor" alone, which holds hardly any icons, so
// every file would show one blank page; an installed complete theme then stands behind it.
void UseInstalledIconTheme();

}  // namespace app
