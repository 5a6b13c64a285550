#pragma once
// Helpers of the codec tests: decoding from memory, and just enough header parsing of
// each archive format to find a member's packed bytes (the real directory readers are
// tested on their own).
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "archives/codecs/Codecs.h"

namespace codectest {

struct Decoded {
  codecs::Result result;
  QByteArray bytes;
};

// Decodes `packed` with `params`; the sink collects the output (and refuses it after
// `sinkLimit` bytes when given, to test the output error).
Decoded DecodeBytes(const codecs::Params& params, const QByteArray& packed,
                    qsizetype sinkLimit = -1);

struct Member {
  QString name;
  int method = 0;     // the format's method code (LHA: the digit of "-lhN-")
  QByteArray lhaId;   // LHA: "-lh5-"
  quint16 flags = 0;  // ZIP general-purpose flags
  quint64 unpacked = 0;
  quint32 crc = 0;  // CRC-32 or CRC-16 as the format stores it
  QByteArray packed;
};

enum class Format { kZip, kArj, kLha, kZoo, kArc };

// Members of an archive image, in order. Fails the current test on a header it cannot
// follow.
QList<Member> Members(Format format, const QByteArray& archive);
// The method the format's code names, and the checksum the format stores.
std::optional<codecs::Method> MethodOf(Format format, const Member& m);
codecs::Check CheckOf(Format format);

// The file in tests/data/archives/codecs.
QByteArray CodecData(const QString& name);

// Params for decoding a member and checking its stored CRC.
codecs::Params ParamsOf(Format format, const Member& m);
Decoded DecodeMember(Format format, const Member& m);

// Every way of damaging `packed` that a decoder must survive: truncations at many
// points and flipped bytes. Calls `probe` with each damaged copy.
void ForEachDamage(const QByteArray& packed, const std::function<void(const QByteArray&)>& probe);

}  // namespace codectest
