#pragma once
// Names of the ARC and PAK compression methods.
#include <QString>

namespace archives {

QString ArcMethodName(int method);

}  // namespace archives
