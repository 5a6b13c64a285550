#pragma once
// Failures inside a decoder. Decoders throw them from deep inside their loops; Decode
// turns them into a Status, so no decoder has to thread error codes through its helpers.
namespace codecs::detail {

struct DataError {};      // the packed stream is corrupt or ends too early
struct InputError {};     // the Input failed
struct OutputError {};    // the Sink refused the bytes
struct ChecksumError {};  // decoded completely, but a checksum stored in the stream differs

}  // namespace codecs::detail
