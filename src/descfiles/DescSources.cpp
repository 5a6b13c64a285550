/*
 * Turns the settings into an import plan, packs the enabled sources into one byte and back, and
 * applies a directory's description files in the planned order. The order matters because
 * `ownDizFlag` is passed on as the permission to overwrite, and some positions clear it for the
 * sources after them.
 */
#include "descfiles/DescSources.h"

#include "descfiles/DescTargets.h"
#include "descfiles/DescriptIon.h"
#include "descfiles/FileIdDiz.h"
#include "descfiles/FilesBbs.h"

namespace descfiles {

using namespace settings;

TDescImport DescImportFromSettings(const TSettingsValues& values) {
  TDescImport import;
  for (int p = 0; p < kDescSources; ++p) import.order[p] = values.DescSourceAt(p);
  for (int code = 0; code < kDescSources; ++code)
    import.enabled[code] = values.DescSourceChecked(code);
  import.lineLimit = values.DescTruncCheck ? values.DescTruncEdit : 0;
  return import;
}

namespace {
constexpr uint8_t kSourcesKnown = 0x80;
}

uint8_t DiskSourcesByte(const TSourceSet& enabled) {
  // Sources 0 and 2 give 0x80 | 0x01 | 0x04 = 0x85. No source at all gives 0x80, which still
  // differs from the unknown 0.
  uint8_t byte = kSourcesKnown;
  for (int code = 0; code < kDescSources; ++code)
    if (enabled[code]) byte |= uint8_t(1u << code);
  return byte;
}

std::optional<TSourceSet> SourcesOfDiskByte(uint8_t byte) {
  if (!(byte & kSourcesKnown)) return std::nullopt;
  TSourceSet enabled = {};
  for (int code = 0; code < kDescSources; ++code) enabled[code] = (byte >> code) & 1u;
  return enabled;
}

void TListedDescFiles::Note(QByteArrayView name) {
  auto note = [&](QByteArray& slot, QByteArrayView wanted) {
    // The first listed name wins: where Files.bbs and FILES.BBS both exist, the later one is
    // ignored.
    if (slot.isEmpty() && name.compare(wanted, Qt::CaseInsensitive) == 0) slot = name.toByteArray();
  };
  note(fileIdDiz, "FILE_ID.DIZ");
  note(filesBbs, "FILES.BBS");
  note(descriptIon, "DESCRIPT.ION");
}

void ImportFolderDescriptions(TItemHeader* dir, DBNode* node, const QByteArray& dirPath,
                              const TListedDescFiles& listed, const TDescImport& import,
                              bool& ownDizFlag, bool& parentDizFlag) {
  auto file = [&](const QByteArray& name) { return dirPath + '/' + name; };
  QByteArray diz;
  if (import.Imports(dsFileIdDiz) && !listed.fileIdDiz.isEmpty())
    diz = ReadFileIdDiz(file(listed.fileIdDiz));
  for (int code : import.order) {
    switch (code) {
      case dsFileIdDiz:
        if (import.Imports(dsFileIdDiz) && !diz.isEmpty()) {
          // A description the directory already has is kept, but the parent's flag is set all the
          // same.
          if (DescriptionOf(dir).isEmpty()) SetDescriptionOf(dir, diz);
          diz.clear();
          parentDizFlag = true;
        }
        // Cleared at this position even when there was no file or the source is not imported.
        ownDizFlag = false;
        break;
      case dsFilesBbs:
        // A failed import returns at once, so the sources at later positions are not tried.
        if (import.Imports(dsFilesBbs) && !listed.filesBbs.isEmpty() &&
            !ImportFilesBbs(dir, node, file(listed.filesBbs), ownDizFlag, import.lineLimit))
          return;
        break;
      case dsDescriptIon:
        if (import.Imports(dsDescriptIon) && !listed.descriptIon.isEmpty() &&
            !ImportDescriptIon(dir, node, file(listed.descriptIon), ownDizFlag, import.lineLimit))
          return;
        break;
      case dsArchiveComment:
        ownDizFlag = false;
        break;
      default:
        break;
    }
  }
}

}  // namespace descfiles
