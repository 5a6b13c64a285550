#pragma once
// Member names are outside input: a stored path may be absolute, carry a drive prefix or
// climb out with "..". Extraction only ever writes below its destination folder.
#include <QByteArray>
#include <QString>

namespace archives {

// The member name as a relative path with "/" separators: empty, "." and ".." parts and a
// leading drive ("C:") are dropped, control characters become "_". With `keepFolders`
// false only the last part remains. Empty when nothing usable is left.
QString SafeRelativePath(const QByteArray& memberName, bool keepFolders);

}  // namespace archives
