#pragma once
// Little-endian numbers in header blocks. Callers read a whole block first and only then
// pick fields at fixed offsets inside it.
#include <QtGlobal>

namespace archives {

inline quint16 Le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 Le32(const uchar* p) { return quint32(Le16(p)) | (quint32(Le16(p + 2)) << 16); }
inline quint64 Le64(const uchar* p) { return quint64(Le32(p)) | (quint64(Le32(p + 4)) << 32); }

}  // namespace archives
