/*
 * Holds the table that describes each archive format and the lookups that read it. A row pairs a
 * recognition test with the walk that lists the archive and, where there is one, a factory for the
 * extractor. The tests return atUnknown when the bytes are not theirs. The lookups go from a type
 * to its row, layout or display name, and from a file name's type code to the row that extracts
 * it. The table is constant, so the lookups share no changing state; only ExtractRowOf may look
 * into an archive.
 */
#include "archives/ArcFormats.h"

#include <archive.h>

#include <QFileInfo>
#include <string_view>

#include "archives/DirectoryWalk.h"
#include "archives/LibArchiveTypes.h"
#include "archives/TUnARC.h"
#include "archives/TUnARJ.h"
#include "archives/TUnGZIP.h"
#include "archives/TUnLHA.h"
#include "archives/TUnLibArchive.h"
#include "archives/TUnRAR.h"
#include "archives/TUnTAR.h"
#include "archives/TUnZIP.h"
#include "archives/TUnZOO.h"
#include "archives/TarHeader.h"
#include "settings/ArchiveTypeCodes.h"

namespace archives {

namespace {

using namespace std::string_view_literals;
using namespace settings;

// 1-based like every dataStart, so the first header lies at file offset 7716.
constexpr qint64 kArcExeDataStart = 7717;

// Formats without a self-extracting kind pass atNA as `sfx`: their signature behind a stub then
// gives atNA, not atUnknown.
TArcType Pick(bool insideExe, TArcType plain, TArcType sfx) { return insideExe ? sfx : plain; }

// Each instantiation is a plain function whose address fits the row's `extractor` pointer. T must
// be a complete type derived from TUnBase, hence the TUn headers above.
template <class T>
std::unique_ptr<TUnBase> Make() {
  return std::make_unique<T>();
}

// The libarchive readers of the compressed tar kinds.
void TarFilters(archive* a) {
  // With every filter enabled, libarchive finds the compression by itself, so one kind serves the
  // gzip, bzip2, xz, zstd, lz4 and lzip rows.
  archive_read_support_filter_all(a);
  archive_read_support_format_tar(a);
}

const TLibArchiveKind kCompressedTar{TarFilters};
// The flags are positional: packsMembers, then numberedVolumes.
const TLibArchiveKind k7Zip{[](archive* a) { archive_read_support_format_7zip(a); }, true, true};
const TLibArchiveKind kXar{[](archive* a) { archive_read_support_format_xar(a); }, true};
// The two false values only hold the places before dataMember.
const TLibArchiveKind kDeb{[](archive* a) { archive_read_support_format_ar(a); }, false, false,
                           true};
// RPM packages are read as the cpio payload behind their headers.
const TLibArchiveKind kCpio{[](archive* a) {
  // The filters include libarchive's rpm filter, which skips the package headers; the same kind
  // therefore serves both the RPM and the CPIO row.
  archive_read_support_filter_all(a);
  archive_read_support_format_cpio(a);
}};

// A row of a format read through libarchive whose contents are known by a signature.
constexpr TArcFormatRow LibArchiveRow(TArcType type, const char* name,
                                      TArcType (*contents)(TArcStream&, qint64&),
                                      std::array<int, 2> codes, const TLibArchiveKind* kind) {
  // `signature` stays null, since a row has either that test or `contents`. The three unused
  // places in `types` keep a null name, which Tells relies on.
  return {.layout = afLibArchive,
          .types = {{{type, name}}},
          .contents = contents,
          .walk = WalkLibArchive,
          .extractor = Make<TUnLibArchive>,
          .extractCodes = codes,
          .keepsNameCase = true,
          .libarchive = kind};
}

// Order matters: a narrower test must stand before a broader one that would also accept the file.
// Fields left out take the defaults of TArcFormatRow, so a row without `extractor` is listed but
// not extracted. Magic strings are string_views because their length counts: the XZ one ends in a
// NUL that a C string would lose. It is also written in two pieces, since "\xFD7" would read the 7
// as part of the hex escape.
const TArcFormatRow kRows[] = {
    {.layout = afZIP,
     .types = {{{atZIP, "ZIP"}, {atZipExe, "ZIP SFX"}, {atZip250, "ZIP250"},
                {atZip250Exe, "ZIP250 SFX"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       // Only the two letters are tested, so an empty ZIP, which starts with its end record
       // instead of a member header, is known too.
       if (b[0] == 'P' && b[1] == 'K') return Pick(exe, atZIP, atZipExe);
       // Here the P (0x50) comes fourth, after three zero bytes.
       if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0x50)
         return Pick(exe, atZip250, atZip250Exe);
       return atUnknown;
     },
     .walk = WalkZip,
     .extractor = Make<TUnZIP>,
     .extractCodes = {acZIP}},
    {.layout = afCAB,
     .types = {{{atCAB, "CAB"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       // A cabinet behind a stub gives atNA, as there is no type for it.
       return b[0] == 'M' && b[1] == 'S' && b[2] == 'C' && b[3] == 'F' ? Pick(exe, atCAB, atNA)
                                                                          : atUnknown;
     },
     .walk = WalkCab,
     .repeatsSpanningMembers = true},
    {.layout = afBH,
     .types = {{{atBH, "BH"}, {atBHExe, "BH  SFX"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       return b[0] == 0x42 && b[1] == 0x48 && b[2] == 5 && b[3] == 7 ? Pick(exe, atBH, atBHExe)
                                                                       : atUnknown;
     },
     .walk = WalkBh},
    {.layout = afHA,
     .types = {{{atHA, "HA"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       return b[0] == 'H' && b[1] == 'A' ? Pick(exe, atHA, atNA) : atUnknown;
     },
     .walk = WalkHa},
    // Ahead of GZIP: a gzip stream holding a tar is listed as the tar.
    LibArchiveRow(atTarGZip, "TAR GZip",
                  [](TArcStream& f, qint64&) { return TarInside(f, "\x1F\x8B"sv, atTarGZip); },
                  {acGZ}, &kCompressedTar),
    {.layout = afGZip,
     .types = {{{atGZip, "GZip"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       // Five second bytes share this type. The tar row above asks only for 1F 8B, so a file of
       // that kind arrives here when no tar was found in it.
       return b[0] == 0x1F &&
                      (b[1] == 0x8B || b[1] == 0x9D || b[1] == 0x9E || b[1] == 0x1E || b[1] == 0xA0)
                  ? Pick(exe, atGZip, atNA)
                  : atUnknown;
     },
     .walk = WalkGzip,
     .extractor = Make<TUnGZIP>,
     .extractCodes = {acGZ},
     .keepsNameCase = true},
    {.layout = afARJ,
     .types = {{{atARJ, "ARJ"}, {atArjExe, "ARJ SFX"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       return b[0] == 0x60 && b[1] == 0xEA ? Pick(exe, atARJ, atArjExe) : atUnknown;
     },
     .walk = WalkArj,
     .extractor = Make<TUnARJ>,
     .extractCodes = {acARJ}},
    {.layout = afZOO,
     .types = {{{atZOO, "ZOO"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       return b[0] == 'Z' && b[1] == 'O' ? Pick(exe, atZOO, atNA) : atUnknown;
     },
     .walk = WalkZoo,
     .extractor = Make<TUnZOO>,
     .extractCodes = {acZOO}},
    {.layout = afLHA,
     .types = {{{atLHA, "LHA"}, {atLhaExe, "LHA SFX"}, {atLZH, "LZH"}, {atLzhExe, "LZH SFX"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       // An LHA header opens with its size and checksum, which can be anything; the method id,
       // such as "-lh5-", starts at the third byte. The test gives only the two LHA types, but
       // lookups by the LZH types also end at this row.
       return b[2] == '-' && b[3] == 'l' ? Pick(exe, atLHA, atLhaExe) : atUnknown;
     },
     .walk = WalkLha,
     .extractor = Make<TUnLHA>,
     .extractCodes = {acLHA, acLZH}},
    {.layout = afRAR,
     .types = {{{atRAR, "RAR"}, {atRarExe, "RAR SFX"}}},
     .signature = [](const uchar b[4], bool exe, qint64&) {
       return b[0] == 'R' && b[1] == 'a' ? Pick(exe, atRAR, atRarExe) : atUnknown;
     },
     .walk = WalkRar,
     .extractor = Make<TUnRAR>,
     .extractCodes = {acRAR}},
    // ARC and PAK start with a header whose second byte is the first member's method: 1 to
    // 9 are the ARC methods, 10 and 11 those only PAK writes. B7 92 / B7 DF starts the
    // stub of ARC's own self-extracting archives, whose data sits at a fixed place.
    {.layout = afARC,
     .types = {{{atARC, "ARC"}, {atArcExe, "ARC SFX"}, {atPAK, "PAK"}, {atPakExe, "PAK SFX"}}},
     .signature = [](const uchar b[4], bool exe, qint64& dataStart) {
       if (b[0] == 0x1A && (b[1] == 0x0A || b[1] == 0x0B)) return Pick(exe, atPAK, atPakExe);
       // Method 0 is the end marker, so a file that begins with 1A 00 is not taken for an archive.
       if (b[0] == 0x1A && b[1] >= 0x01 && b[1] <= 0x09) return Pick(exe, atARC, atArcExe);
       // The stub itself is the evidence here, so the result is atArcExe whatever `exe` says.
       if (b[0] == 0xB7 && (b[1] == 0x92 || b[1] == 0xDF)) {
         dataStart = kArcExeDataStart;
         return atArcExe;
       }
       return atUnknown;
     },
     .walk = WalkArc,
     .extractor = Make<TUnARC>,
     .extractCodes = {acARC}},
    LibArchiveRow(at7Zip, "7-Zip",
                  [](TArcStream& f, qint64&) {
                    return StartsWith(f, "7z\xBC\xAF\x27\x1C"sv) ? at7Zip : atUnknown;
                  },
                  {ac7Z}, &k7Zip),
    LibArchiveRow(atXAR, "XAR",
                  [](TArcStream& f, qint64&) { return StartsWith(f, "xar!"sv) ? atXAR : atUnknown; },
                  {acXAR}, &kXar),
    LibArchiveRow(atRPM, "RPM",
                  [](TArcStream& f, qint64&) {
                    return StartsWith(f, "\xED\xAB\xEE\xDB"sv) ? atRPM : atUnknown;
                  },
                  {acRPM}, &kCpio),
    LibArchiveRow(atDEB, "DEB",
                  [](TArcStream& f, qint64&) {
                    // The first member's name is part of the test; other ar archives, such as
                    // static libraries, start with the same "!<arch>" line.
                    return StartsWith(f, "!<arch>\ndebian-binary"sv) ? atDEB : atUnknown;
                  },
                  {acDEB}, &kDeb),
    LibArchiveRow(atCPIO, "CPIO",
                  [](TArcStream& f, qint64&) {
                    // The first three are the ASCII forms. The last two are the binary form's
                    // number, octal 070707 or 0x71C7, in little-endian and big-endian order.
                    for (std::string_view magic : {"070701"sv, "070702"sv, "070707"sv,
                                                   "\xC7\x71"sv, "\x71\xC7"sv})
                      if (StartsWith(f, magic)) return atCPIO;
                    return atUnknown;
                  },
                  {acCPIO}, &kCpio),
    LibArchiveRow(atTarBZip2, "TAR BZip2",
                  [](TArcStream& f, qint64&) { return TarInside(f, "BZh"sv, atTarBZip2); },
                  {acBZ2}, &kCompressedTar),
    LibArchiveRow(atTarXZ, "TAR XZ",
                  [](TArcStream& f, qint64&) { return TarInside(f, "\xFD" "7zXZ\0"sv, atTarXZ); },
                  {acXZ}, &kCompressedTar),
    LibArchiveRow(atTarZstd, "TAR Zstd",
                  [](TArcStream& f, qint64&) {
                    return TarInside(f, "\x28\xB5\x2F\xFD"sv, atTarZstd);
                  },
                  {acZST}, &kCompressedTar),
    LibArchiveRow(atTarLZ4, "TAR LZ4",
                  [](TArcStream& f, qint64&) {
                    return TarInside(f, "\x04\x22\x4D\x18"sv, atTarLZ4);
                  },
                  {acLZ4}, &kCompressedTar),
    LibArchiveRow(atTarLzip, "TAR Lzip",
                  [](TArcStream& f, qint64&) { return TarInside(f, "LZIP"sv, atTarLzip); },
                  {acLZ}, &kCompressedTar),
    // Plain tar has no signature: the last test, for files named as a tar, is a header
    // checksum found near the start.
    {.layout = afTAR,
     .types = {{{atTAR, "TAR"}}},
     .contents = [](TArcStream& f, qint64& dataStart) {
       // compare() gives 0 for a match, so any other suffix is refused. Only the last suffix
       // counts: "a.tar.gz" has "gz". A tar header fills 512 bytes, and a file must be longer than
       // that.
       if (f.Size() <= 512 || QFileInfo(f.Path()).suffix().compare("tar", Qt::CaseInsensitive))
         return atUnknown;
       const qint64 start = FirstTarHeader(f);
       if (start < 0) return atUnknown;
       // From an offset to a 1-based position: a header at offset 0 gives 1.
       dataStart = start + 1;
       return atTAR;
     },
     .walk = WalkTar,
     .extractor = Make<TUnTAR>,
     .extractCodes = {acTAR},
     .keepsNameCase = true},
};

bool Tells(const TArcFormatRow& row, TArcType type) {
  // The name check skips unused places, which hold atNA. Without it atNA would match the CAB row,
  // the first with a free place, and count as a real format.
  for (const TArcTypeName& t : row.types)
    if (t.type == type && t.name) return true;
  return false;
}

}  // namespace

std::span<const TArcFormatRow> ArcFormatRows() { return kRows; }

const TArcFormatRow* FormatRowOf(TArcType type) {
  // Types that no row names, such as atUnknown, fall through to nullptr.
  for (const TArcFormatRow& row : kRows)
    if (Tells(row, type)) return &row;
  return nullptr;
}

const TArcFormatRow* ExtractRowOf(int code, const QString& archive) {
  // Answered before the scan, so that it can't match an unfilled place in `extractCodes`.
  if (code == acNone) return nullptr;
  // Accepts a null row, because the result of FormatRowOf is passed in below unchecked.
  auto extracts = [code](const TArcFormatRow* row) {
    return row && row->extractor && (row->extractCodes[0] == code || row->extractCodes[1] == code);
  };
  const TArcFormatRow* last = nullptr;
  int count = 0;
  for (const TArcFormatRow& row : kRows)
    if (extracts(&row)) {
      last = &row;
      ++count;
    }
  // No match gives nullptr and a single match needs no look at the file. Only acGZ stands in two
  // rows, so only for it is the archive examined.
  if (count < 2) return last;
  // For acGZ, contents told as atTarGZip give the tar row and atGZip the GZip row. A file that
  // turns out to be a ZIP finds a row that does not extract acGZ, so `last`, the GZip row, is
  // used.
  const TArcFormatRow* found = FormatRowOf(DetectArchiveType(archive).type);
  // A reading inside another format stands ahead of it in the ladder: the last row is the
  // plain format, for contents that are neither.
  return extracts(found) ? found : last;
}

TArcFormat ArcFormatOf(TArcType type) {
  const TArcFormatRow* row = FormatRowOf(type);
  return row ? row->layout : afNone;
}

QString ArcTypeName(TArcType type) {
  // These four types have no row and get their names here; a value known to neither the switch nor
  // the table gives an empty string.
  switch (type) {
    case atNA:
      return QStringLiteral("Not avail.");
    case atUnsupported:
      return QStringLiteral("Unsupport.");
    case atFileError:
      return QStringLiteral("File Error");
    case atUnknown:
      return QStringLiteral("Unknown");
    default:
      break;
  }
  if (const TArcFormatRow* row = FormatRowOf(type))
    for (const TArcTypeName& t : row->types)
      if (t.type == type) return QString::fromLatin1(t.name);
  return QString();
}

}  // namespace archives
