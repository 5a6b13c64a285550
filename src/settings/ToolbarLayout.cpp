/*
 * Keeps a toolbar layout as one list of codes: the visible buttons and separators, then the
 * divider, then the buttons taken off the toolbar. FromStored builds it from saved bytes or from
 * the design, and ToStored turns it back. The editing methods test the matching Can method first,
 * and those that can leave a stray separator call Tidy.
 */
#include "settings/ToolbarLayout.h"

#include <set>

#include "settings/TSettingsValues.h"

namespace settings {

TToolbarLayout TToolbarLayout::FromStored(const QByteArray& stored,
                                          std::span<const TToolbarButtonDef> design) {
  TToolbarLayout layout;
  QList<int>& e = layout.entries_;
  auto isButton = [&design](int tag) {
    return std::any_of(design.begin(), design.end(),
                       [tag](const TToolbarButtonDef& b) { return b.tag == tag && !b.Separator(); });
  };
  if (stored.isEmpty()) {
    for (const TToolbarButtonDef& b : design) e << (b.Separator() ? kLayoutSeparator : b.tag);
    e << kLayoutDivider;
    layout.Tidy(-1);
    return layout;
  }

  // Buttons already placed: a repeated tag is dropped, as are unknown codes and a second divider.
  std::set<int> seen;
  for (char byte : stored.left(kMaxToolbarEntries)) {
    const int code = quint8(byte);
    if (code == kLayoutSeparator || (code == kLayoutDivider && !e.contains(kLayoutDivider)))
      e << code;
    else if (isButton(code) && seen.insert(code).second)
      e << code;
  }
  if (!e.contains(kLayoutDivider)) e << kLayoutDivider;

  // Buttons the stored layout lacks, in design order, so that new neighbours stay in order.
  for (size_t k = 0; k < design.size(); ++k) {
    if (design[k].Separator() || seen.count(design[k].tag)) continue;
    qsizetype at = 0;
    // Looks for the nearest design neighbour to the left that is visible, and falls back to the
    // front. With the design 1, 2, 3 and the stored bytes 1, 3, 255, button 2 goes behind 1.
    // Neighbours behind the divider are passed over, so a new button starts visible.
    for (size_t j = k; j-- > 0;) {
      const qsizetype left = e.indexOf(design[j].tag);
      if (!design[j].Separator() && left >= 0 && left < layout.Divider()) {
        at = left + 1;
        break;
      }
    }
    e.insert(at, design[k].tag);
    seen.insert(design[k].tag);
  }
  layout.Tidy(-1);
  return layout;
}

QByteArray TToolbarLayout::ToStored() const {
  QByteArray bytes;
  for (int code : entries_) bytes.append(char(quint8(code)));
  return bytes.left(kMaxToolbarEntries);
}

QStringList TToolbarLayout::Names() const {
  QStringList names;
  for (int code : entries_) {
    const TToolbarButtonDef* b = ToolbarButtonOfTag(code);
    names << (b ? QString::fromLatin1(b->button) : code == kLayoutDivider ? "|" : "-");
  }
  return names;
}

std::optional<TToolbarLayout> TToolbarLayout::FromNames(const QStringList& names,
                                                       QString* error) {
  QByteArray stored;
  for (const QString& name : names) {
    int code = name == "-" ? kLayoutSeparator : name == "|" ? kLayoutDivider : -1;
    for (const TToolbarButtonDef& b : ToolbarButtons())
      if (!b.Separator() && name.compare(QLatin1String(b.button), Qt::CaseInsensitive) == 0)
        code = b.tag;
    if (code < 0) {
      if (error) *error = QString("\"%1\" is no toolbar button").arg(name);
      return std::nullopt;
    }
    stored.append(char(code));
  }
  // FromStored also drops repeated names and adds missing buttons; an empty list gives the design
  // order.
  return FromStored(stored);
}

bool TToolbarLayout::CanMove(int i, int step) const {
  const int d = Divider();
  if (i < 0 || i >= Count() || IsDivider(i)) return false;
  // A separator may not move to the front, nor (next line) directly before the divider, as Tidy
  // would delete it there: with the divider at 5, a separator at 3 cannot go right.
  if (step < 0) return i > 0 && i < d && !(IsSeparator(i) && i == 1);
  return i < d - 1 && !(IsSeparator(i) && d == i + 2);
}

int TToolbarLayout::Move(int i, int step) {
  if (!CanMove(i, step)) return i;
  entries_.swapItemsAt(i, i + step);
  // Moving a button can bring two separators together. Tidy returns where the moved entry ended
  // up, or -1 if it was dropped.
  const int kept = Tidy(i + step);
  return kept >= 0 ? kept : Clamped(i);
}

int TToolbarLayout::Remove(int i) {
  if (!CanRemove(i)) return i;
  const int code = entries_.takeAt(i);
  // A button moves behind the divider and can be placed again; a separator is simply discarded.
  if (code != kLayoutSeparator) entries_ << code;
  Tidy(-1);
  return Clamped(i);
}

bool TToolbarLayout::CanAddSeparator(int i) const {
  return i >= 0 && i < Divider() - 1 && !IsSeparator(i) && !IsSeparator(i + 1);
}

int TToolbarLayout::AddSeparator(int i) {
  if (!CanAddSeparator(i)) return i;
  entries_.insert(i + 1, kLayoutSeparator);
  return i + 1;
}

// `to` may equal the divider's index: the entry then pushes the divider right and becomes the last
// visible one.
bool TToolbarLayout::CanPlace(int from, int to) const {
  return from > Divider() && from < Count() && to >= 0 && to <= Divider();
}

int TToolbarLayout::Place(int from, int to) {
  if (!CanPlace(from, to)) return from;
  entries_.insert(to, entries_.takeAt(from));
  const int kept = Tidy(to);
  return kept >= 0 ? kept : Clamped(to);
}

// Removes separators at the front, next to another, directly before the divider or behind it. The
// scan restarts after a removal because indexes and divider have shifted; it ends since each
// repeat has one entry less. `keep` follows its entry: keep 5 with 2 dropped becomes 4.
int TToolbarLayout::Tidy(int keep) {
  for (bool changed = true; changed;) {
    changed = false;
    const int d = Divider();
    for (int i = 0; i < Count(); ++i) {
      if (!IsSeparator(i)) continue;
      int drop = -1;
      if (i == 0 || i > d || i + 1 == d)
        drop = i;
      else if (IsSeparator(i - 1))
        drop = i == keep ? i - 1 : i;  // of two that meet, the one not being edited goes
      if (drop < 0) continue;
      entries_.removeAt(drop);
      keep = keep == drop ? -1 : keep > drop ? keep - 1 : keep;
      changed = true;
      break;
    }
  }
  return keep;
}

}  // namespace settings
