#pragma once
// Editing steps shared by the settings lists (description masks, autoload catalogs,
// description sources).
#include <QList>
#include <QString>

namespace settings {

// A description file mask as typed, made storable: commas, slashes and backslashes go,
// a "*" swallows the "*" and "?" right after it, and the rest is upper case
// ("**?.txt" -> "*.TXT", "a,b/c" -> "ABC").
QString CleanDescMask(const QString& text);

// The order of a list after moving every selected entry one place up (or down): the
// entry at old position order[i] lands at position i. Entries are taken from the end they
// move towards; one already there, or held back by a selected entry that stays, stays.
QList<int> MoveSelectedOrder(const QList<bool>& selected, bool up);

// Whether two paths name the same file: the same canonical path when it exists, else the
// same cleaned absolute path (file names on Linux are case-sensitive).
bool SameFile(const QString& a, const QString& b);

}  // namespace settings
