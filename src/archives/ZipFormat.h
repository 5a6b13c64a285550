#pragma once
// Names of the ZIP compression methods.
#include <QString>

namespace archives {

// The method's name; Deflate carries its option from the general-purpose flags.
QString ZipMethodName(int method, int flags);

}  // namespace archives
