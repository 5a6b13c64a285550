#pragma once
// Makes the desktop open catalog files (.ctf) with this program: a shared-mime-info
// package for the type and a desktop entry pointing at the executable, both under the
// user's data folder. Done at every start of a program run from its build folder; every
// failure is ignored.
#include <QString>

namespace app {

inline constexpr char kCatalogMimeType[] = "application/x-ondrak-catalog";
// The desktop entry that the package installs (data/ in the sources).
inline constexpr char kDesktopFileName[] = "org.ondrak.Ondrak.desktop";

// $XDG_DATA_HOME, or ~/.local/share.
QString DataHome();
// The Exec value for an executable: the path quoted as the Desktop Entry rules ask, then
// the files argument.
QString DesktopExecLine(const QString& executable);
QByteArray MimePackage();
QByteArray DesktopEntry(const QString& executable);
// Whether the executable was installed with the package, which brings the desktop entry,
// the file type and the icons for every user (then nothing is written per user).
bool InstalledWithPackage(const QString& executable);
// Writes the files whose content differs and refreshes the desktop's caches for them.
// True when both files hold what they should afterwards.
bool RegisterCatalogFileType(const QString& executable, const QString& dataHome = DataHome());

}  // namespace app
