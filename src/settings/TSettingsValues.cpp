/*
 * Holds the initial values of the settings that need computing and ties description sources to
 * list items. An item is recognised by the start of its text alone, so finding, checking and
 * ordering sources all go through DescSourceOfItem.
 */
#include "settings/TSettingsValues.h"

namespace settings {

namespace {

struct DescSourceInfo {
  const char* text;
  const char* prefix;
};
// Indexed by TDescSource, so the rows keep the enum's order. Each prefix must begin its own text,
// or items made from that text would not be recognised.
const DescSourceInfo kDescSourceInfo[kDescSources] = {
    {"FILE_ID.DIZ (multi-line text description)", "FILE_ID.DIZ"},
    {"FILES.BBS (standard BBS descriptions)", "FILES.BBS"},
    {"DESCRIPT.ION (4DOS/NDOS descriptions)", "DESCRIPT.ION"},
    {"Compressed file's comment if available", "Compressed"},
};

}  // namespace

// `code` must be 0-3; kNoDescSource would index past the table.
QString DescSourceText(int code) { return kDescSourceInfo[code].text; }
QString DescSourcePrefix(int code) { return kDescSourceInfo[code].prefix; }

QStringList FileDoubleClickItems() {
  // FileDoubleClickCombo holds an index into this list (4 is "View File"), so reordering would
  // change what a chosen index means.
  return {"Nothing",   "Display File's Properties", "Open File in File Manager", "Launch File",
          "View File", "Open Description Assistant"};
}

int DescSourceOfItem(const QString& text) {
  for (int code = 0; code < kDescSources; ++code)
    if (text.startsWith(DescSourcePrefix(code), Qt::CaseInsensitive)) return code;
  return kNoDescSource;
}

int TSettingsValues::DescSourcePosition(int code) const {
  for (int p = 0; p < kDescSources; ++p)
    if (code >= 0 && DescSourceOfItem(ImportDescList[p].text) == code) return p;
  return -1;
}

int TSettingsValues::DescSourceAt(int position) const {
  if (position < 0 || position >= kDescSources) return kNoDescSource;
  return DescSourceOfItem(ImportDescList[position].text);
}

bool TSettingsValues::DescSourceChecked(int code) const {
  const int p = DescSourcePosition(code);
  return p >= 0 && ImportDescList[p].checked;
}

// Does nothing when no item names the source.
void TSettingsValues::SetDescSourceChecked(int code, bool checked) {
  const int p = DescSourcePosition(code);
  if (p >= 0) ImportDescList[p].checked = checked;
}

std::array<TFontSlot, kFontSlots> TSettingsValues::InitialFontSlots() {
  std::array<TFontSlot, kFontSlots> fonts;
  for (int n = 0; n < kFontSlots; ++n) fonts[n] = {false, SystemFontOfSlot(n)};
  // Overwrites two of the system fonts set just above, so it has to come second.
  for (int n : {2, 5}) fonts[n] = {true, {QStringLiteral("Courier New"), -15, 0}};
  return fonts;
}

std::array<TDescSourceItem, kDescSources> TSettingsValues::InitialDescSources() {
  std::array<TDescSourceItem, kDescSources> items;
  // Not the order of the codes: as stored bytes this is 0, 2, 1, 3.
  const int order[kDescSources] = {dsFileIdDiz, dsDescriptIon, dsFilesBbs, dsArchiveComment};
  for (int p = 0; p < kDescSources; ++p) items[p] = {DescSourceText(order[p]), false};
  return items;
}

std::array<bool, kArchiveTypes> TSettingsValues::AllArchiveTypes() {
  std::array<bool, kArchiveTypes> all;
  // Needed because a local std::array of bool starts with indeterminate values.
  all.fill(true);
  return all;
}

}  // namespace settings
