#pragma once
// The desktop program's command line, shared by its parser and its manual page.

namespace app {

inline constexpr const char* kDesktopSummary =
    "Ondrak catalogs disks, USB sticks, CDs and DVDs, disk images, network shares and single "
    "folders into catalog files (.ctf), to browse, search and report on them offline.";
inline constexpr const char* kDesktopFilesArgument = "CATALOG";
inline constexpr const char* kDesktopFilesText =
    "catalog files to open; when the program already runs, they are handed to its window";

}  // namespace app
