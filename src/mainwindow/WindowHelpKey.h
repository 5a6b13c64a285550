#pragma once
// F1 in a window or dialog opens the manual's page of that window. The main window keeps
// F1 for its own Help Index command.
#include <QString>

namespace browse {

// The page ("search.html#found") of a window class, empty for a window without one.
QString ManualPageOf(const QString& windowClass);
// Every window class that has a page, for the tests that hold the table to the manual.
QStringList WindowsWithManualPages();

// Watches the application's key presses for F1 in the windows of the table.
void InstallWindowHelpKey();

}  // namespace browse
