#pragma once
// Extractors that walk the archive's own directory and decode each selected member with
// the program's decoders: every kind but RAR.
#include "archives/TUnBase.h"
#include "archives/codecs/Codecs.h"

namespace archives {

class TArcStream;
class TMemberFile;

class TUnWalker : public TUnBase {
 protected:
  // How one member's packed data is decoded: the decoder settings and the position and
  // length of the packed bytes.
  struct TPacked {
    codecs::Params params;
    qint64 pos = 0;
    qint64 size = 0;
  };
  // For a member about to be extracted; throws EArchiveError for a method this kind does
  // not decode (25200) or a locked member (25190).
  virtual TPacked Locate(TArcStream& file, const TArcMember& member) = 0;
  // The usual case: the member's bytes at dataPos with the checksum the format keeps;
  // "Unknown compression method" without a method, "password protected" for a locked one.
  TPacked Packed(std::optional<codecs::Method> method, codecs::Check check,
                 const TArcMember& member) const;

 private:
  void Run() override;
  // Decodes into `out`; false when the checksum failed.
  bool Decode(TArcStream& file, const TArcMember& member, const QString& target, TMemberFile& out);
};

}  // namespace archives
