/*
 * Maps each format's method codes to a Method and runs the decoder for it. Decode wraps the Input
 * in a ByteSource and the Sink in an Output, then Run hands both to the decoder that the method
 * selects. Decoders signal failure by throwing; Decode turns the codec error types into a Status
 * and fills in the byte count and checksum either way. All working state is local to the call.
 */
#include "archives/codecs/Codecs.h"

#include "archives/codecs/Decoders.h"

namespace codecs {

std::optional<Method> MethodForZip(int code) {
  switch (code) {
    case 0:
      return Method::kStored;
    case 1:
      return Method::kZipShrink;
    case 2:
      return Method::kZipReduce1;
    case 3:
      return Method::kZipReduce2;
    case 4:
      return Method::kZipReduce3;
    case 5:
      return Method::kZipReduce4;
    case 6:
      return Method::kZipImplode;
    case 8:
      return Method::kDeflate;
    default:
      return std::nullopt;
  }
}

std::optional<Method> MethodForArj(int code) {
  switch (code) {
    case 0:
      return Method::kStored;
    case 1:
    case 2:
    case 3:
      return Method::kArjLz;
    case 4:
      return Method::kArjFast;
    default:
      return std::nullopt;
  }
}

std::optional<Method> MethodForLha(QByteArrayView id) {
  if (id == "-lh0-") return Method::kStored;
  if (id == "-lh1-") return Method::kLhaLh1;
  if (id == "-lh4-") return Method::kLhaLh4;
  if (id == "-lh5-") return Method::kLhaLh5;
  return std::nullopt;
}

std::optional<Method> MethodForZoo(int code) {
  switch (code) {
    case 0:
      return Method::kStored;
    case 1:
      return Method::kZooLzw;
    case 2:
      return Method::kLhaLh5;
    default:
      return std::nullopt;
  }
}

std::optional<Method> MethodForArc(int code) {
  switch (code) {
    case 1:
    case 2:
      return Method::kStored;
    case 3:
      return Method::kArcPacked;
    case 4:
      return Method::kArcSqueezed;
    case 5:
      return Method::kArcCrunched;
    case 6:
      return Method::kArcCrunchedRle;
    case 7:
      return Method::kArcCrunchedNewHash;
    case 8:
      return Method::kArcCrunchedDynamic;
    case 9:
      return Method::kArcSquashed;
    default:
      return std::nullopt;
  }
}

namespace {

using namespace detail;

// Methods that can run without a declared size; Decode refuses kUnknownSize for the rest.
bool EndMarked(Method m) {
  return m == Method::kStored || m == Method::kDeflate || m == Method::kGzip;
}

void Run(const Params& p, ByteSource& in, Output& out) {
  switch (p.method) {
    case Method::kStored:
      return DecodeStored(in, out);
    case Method::kDeflate:
      return DecodeDeflate(in, out);
    case Method::kGzip:
      return DecodeGzip(in, out);
    case Method::kLhaLh4:
    case Method::kLhaLh5:
      // Both methods run with a window of 1 << 13 = 8K bytes; the 4K distances of -lh4- fit inside
      // it, so one parameter set serves both.
      return DecodeStaticLz(in, out, {13, 14, 4});
    case Method::kArjLz:
      // The count of position code lengths takes 5 bits here because 17 does not fit in 4, whose
      // largest value is 15.
      return DecodeStaticLz(in, out, {16, 17, 5});
    case Method::kLhaLh1:
      return DecodeLh1(in, out);
    case Method::kArjFast:
      return DecodeArjFast(in, out);
    case Method::kZooLzw:
      return DecodeZooLzw(in, out);
    case Method::kArcPacked:
      return DecodeArcPacked(in, out);
    case Method::kArcSqueezed:
      return DecodeArcSqueezed(in, out);
    case Method::kArcCrunched:
      return DecodeArcCrunched(in, out, false, false);
    case Method::kArcCrunchedRle:
      return DecodeArcCrunched(in, out, false, true);
    case Method::kArcCrunchedNewHash:
      return DecodeArcCrunched(in, out, true, true);
    case Method::kArcCrunchedDynamic:
      return DecodeArcDynamicLzw(in, out, 12, true);
    case Method::kArcSquashed:
      return DecodeArcDynamicLzw(in, out, 13, false);
    case Method::kZipShrink:
      return DecodeShrink(in, out);
    case Method::kZipReduce1:
      return DecodeReduce(in, out, 1);
    case Method::kZipReduce2:
      return DecodeReduce(in, out, 2);
    case Method::kZipReduce3:
      return DecodeReduce(in, out, 3);
    case Method::kZipReduce4:
      return DecodeReduce(in, out, 4);
    case Method::kZipImplode:
      // Each masked flag converts to bool: zipFlags 6 selects both the 8K dictionary and the
      // literal tree, 2 the dictionary alone.
      return DecodeImplode(in, out, p.zipFlags & 2, p.zipFlags & 4);
  }
}

}  // namespace

Result Decode(const Params& params, Input& in, const Sink& sink) {
  Result r;
  // Checked before the source and output exist, so a refused call reads no input and leaves
  // written and crc at 0.
  if (params.unpackedSize == kUnknownSize && !EndMarked(params.method)) {
    r.status = Status::kUnsupported;
    return r;
  }
  ByteSource source(in);
  Output out(sink, params.check, params.unpackedSize);
  try {
    Run(params, source, out);
    // Stays inside the try so that an error raised while passing on the last bytes also becomes a
    // Status.
    out.flush();
    // Catches decoders that return early without throwing, such as DecodeArcSqueezed when its data
    // runs out before the declared size.
    if (params.unpackedSize != kUnknownSize && out.written() != params.unpackedSize) {
      throw DataError{};
    }
  } catch (const DataError&) {
    r.status = Status::kDataError;
  } catch (const InputError&) {
    r.status = Status::kInputError;
  } catch (const OutputError&) {
    r.status = Status::kOutputError;
  } catch (const ChecksumError&) {
    r.status = Status::kCrcMismatch;
  }
  // Filled in after a failure too, so the caller can tell how much reached the sink.
  r.written = out.delivered();
  r.crc = out.crc();
  // Compared only while the status is still kOk, so an earlier failure is not replaced by
  // kCrcMismatch.
  if (r.status == Status::kOk && params.expectedCrc && *params.expectedCrc != r.crc) {
    r.status = Status::kCrcMismatch;
  }
  return r;
}

}  // namespace codecs
