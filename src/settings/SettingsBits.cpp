/*
 * Converts the settings controls to and from the 32-bit words of the store. Each pack function has
 * an unpack twin that must use the same positions, widths, offsets and inversions, since nothing
 * checks one against the other. An unpack function touches just the controls of its own word; the
 * description sources are split over two words, so both must be unpacked to restore them all.
 */
#include "settings/SettingsBits.h"

#include <algorithm>

namespace settings {

namespace {

// The width must stay below 32, because shifting 1u by 32 is undefined. For example,
// Field(0x315CAEA2, 16, 4) takes the low four bits of 0x315C and gives 12.
quint32 Field(quint32 w, int pos, int width) { return (w >> pos) & ((1u << width) - 1); }
bool Bit(quint32 w, int pos) { return Field(w, pos, 1) != 0; }

// Collects fields into a word.
struct Word {
  quint32 w = 0;
  // The value is masked, so one too large loses its high bits instead of spilling into the next
  // field. Fields are ORed in, so setting the same position twice would mix both values.
  Word& set(int pos, int width, quint32 value) {
    w |= (value & ((1u << width) - 1)) << pos;
    return *this;
  }
  Word& set(int pos, bool on) { return set(pos, 1, on ? 1u : 0u); }
};

}  // namespace

// The wait is capped before packing because the mask alone would turn 20 into 4. The level count
// is stored less one, so 1 to 8 fit in three bits.
quint32 PackSettings(const TSettingsValues& v) {
  return Word()
      .set(0, 3, v.ButtonSizeBar)
      .set(3, 2, v.ToolbarDock)
      .set(5, v.ToolbarVisible)
      .set(6, v.ToolbarFloating)
      .set(7, v.DescSourceChecked(dsDescriptIon))
      .set(8, v.InsideZipCheck)
      .set(9, v.ShowPrevCheck)
      .set(10, v.DescAsTipsCheck)
      .set(11, v.ViewStatusCheck)
      .set(12, v.AutoloadCheck)
      .set(13, v.TipsCheck)
      .set(14, v.DescAlwaysCheck)
      .set(15, v.DescSourceChecked(dsFilesBbs))
      .set(16, 4, std::min(v.DescWaitBar, kDescWaitFieldMax))
      .set(20, 4, v.DescHideBar)
      .set(24, 3, v.DescMaxLevels - 1)
      .set(27, v.DescTruncCheck)
      .set(28, 4, v.DescTruncEdit)
      .w;
}

void UnpackSettings(quint32 w, TSettingsValues& v) {
  v.ButtonSizeBar = int(Field(w, 0, 3));
  v.ToolbarDock = TToolbarDock(Field(w, 3, 2));
  v.ToolbarVisible = Bit(w, 5);
  v.ToolbarFloating = Bit(w, 6);
  v.SetDescSourceChecked(dsDescriptIon, Bit(w, 7));
  v.InsideZipCheck = Bit(w, 8);
  v.ShowPrevCheck = Bit(w, 9);
  v.DescAsTipsCheck = Bit(w, 10);
  v.ViewStatusCheck = Bit(w, 11);
  v.AutoloadCheck = Bit(w, 12);
  v.TipsCheck = Bit(w, 13);
  v.DescAlwaysCheck = Bit(w, 14);
  v.SetDescSourceChecked(dsFilesBbs, Bit(w, 15));
  v.DescWaitBar = int(Field(w, 16, 4));
  v.DescHideBar = int(Field(w, 20, 4));
  v.DescMaxLevels = int(Field(w, 24, 3)) + 1;
  v.DescTruncCheck = Bit(w, 27);
  // Four bits cannot exceed 15, so the clamp matters for a stored 0, which becomes 1.
  v.DescTruncEdit = std::clamp(int(Field(w, 28, 4)), 1, 15);
}

quint32 PackAdvSettings(const TSettingsValues& v) {
  // The choice needs three bits, kept apart: the low two at 18 and the high one at 31. Choice 5
  // (binary 101) puts 1 in both places; -1 masks to 7 and fills all three bits.
  const quint32 doubleClick = quint32(v.FileDoubleClickCombo) & 7;  // -1: no selection, 7
  return Word()
      .set(0, v.DescKeepCurrentCheck)
      .set(1, v.UpdateNameCheck)
      .set(2, v.DescSourceChecked(dsArchiveComment))
      .set(3, v.DescSourceChecked(dsFileIdDiz))
      .set(4, v.IgnoreFilesCheck)
      .set(5, v.IgnoreFoldersCheck)
      .set(6, v.AutoSaveCheck)
      .set(7, 8, v.AutoSaveEdit - 2)
      .set(15, v.IgnoreRecycleCheck)
      .set(16, !v.ArchivesSortCheck)
      .set(17, v.OldButtonsCheck)
      .set(18, 2, doubleClick)
      .set(20, 2, v.TempRemoval)
      .set(22, !v.RestoreDirCheck)
      .set(23, v.EjectMediaCheck)
      .set(24, v.ArchiveDescOnly)
      .set(25, !v.ArchiveQuickScan)
      .set(26, !v.SetSerialCheck)
      .set(27, !v.SerialAskCheck)
      .set(28, v.FormattedSizesCheck)
      .set(29, v.CreateBakCheck)
      .set(30, v.ExternalViewerCheck)
      .set(31, 1, doubleClick >> 2)
      .w;
}

void UnpackAdvSettings(quint32 w, TSettingsValues& v) {
  v.DescKeepCurrentCheck = Bit(w, 0);
  v.UpdateNameCheck = Bit(w, 1);
  v.SetDescSourceChecked(dsArchiveComment, Bit(w, 2));
  v.SetDescSourceChecked(dsFileIdDiz, Bit(w, 3));
  v.IgnoreFilesCheck = Bit(w, 4);
  v.IgnoreFoldersCheck = Bit(w, 5);
  v.AutoSaveCheck = Bit(w, 6);
  // Stored less 2, so a field of 0 means 2 and 238 means 240; 239 to 255 are cut back to 240.
  v.AutoSaveEdit = std::clamp(int(Field(w, 7, 8)) + 2, 2, 240);
  v.IgnoreRecycleCheck = Bit(w, 15);
  v.ArchivesSortCheck = !Bit(w, 16);
  v.OldButtonsCheck = Bit(w, 17);
  const int doubleClick = int(Field(w, 18, 2) | (Field(w, 31, 1) << 2));
  // An index at or past the number of items becomes -1, no selection, so the combo box never gets
  // a position it does not have.
  v.FileDoubleClickCombo = doubleClick < FileDoubleClickItems().size() ? doubleClick : -1;
  // The fourth combination of the two removal bits names no choice: ask, the safe one.
  const quint32 removal = Field(w, 20, 2);
  v.TempRemoval = removal <= AlwaysLeaveTemp ? TTempRemoval(removal) : AskRemoveTemp;
  v.RestoreDirCheck = !Bit(w, 22);
  v.EjectMediaCheck = Bit(w, 23);
  v.ArchiveDescOnly = Bit(w, 24);
  v.ArchiveQuickScan = !Bit(w, 25);
  v.SetSerialCheck = !Bit(w, 26);
  v.SerialAskCheck = !Bit(w, 27);
  v.FormattedSizesCheck = Bit(w, 28);
  v.CreateBakCheck = Bit(w, 29);
  v.ExternalViewerCheck = Bit(w, 30);
}

quint32 PackSettings2(const TSettingsValues& v) {
  return Word()
      .set(0, v.ShowShortcutsCheck)
      .set(1, v.ShortFilenamesCheck)
      .set(2, v.DisableSmoothCheck)
      .set(3, !v.AutohideCheck)
      .w;
}

void UnpackSettings2(quint32 w, TSettingsValues& v) {
  v.ShowShortcutsCheck = Bit(w, 0);
  v.ShortFilenamesCheck = Bit(w, 1);
  v.DisableSmoothCheck = Bit(w, 2);
  v.AutohideCheck = !Bit(w, 3);
}

// Starts from all ones and clears the bit of each type switched off, so bits above kArchiveTypes
// stay set; unpacking does not look at them. Type codes count from 1 and bits from 0: code 3 is
// bit 2.
quint32 PackArchiveSupport(const TSettingsValues& v) {
  quint32 w = 0xFFFFFFFFu;
  for (int code = 1; code <= kArchiveTypes; ++code)
    if (!v.ArcBoxes[code - 1]) w &= ~(1u << (code - 1));
  return w;
}

void UnpackArchiveSupport(quint32 w, TSettingsValues& v) {
  for (int code = 1; code <= kArchiveTypes; ++code) v.ArcBoxes[code - 1] = Bit(w, code - 1);
}

}  // namespace settings
