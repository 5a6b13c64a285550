#pragma once
// The toolbar layout: which of the toolbar's buttons it shows, in which order and with
// which separators. Stored as one byte per entry ("CustomToolbar"): a button's tag, 0 for a
// separator, 255 for the divider; the entries before the divider are shown, those after it
// are the unused buttons.
//
// A layout is always whole: every button of the toolbar exactly once, one divider, and no
// separator first, next to another separator, right before the divider or among the unused
// buttons. Loading and every edit keep it so.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <span>

#include "settings/ToolbarButtons.h"

namespace settings {

constexpr int kLayoutSeparator = 0;
constexpr int kLayoutDivider = 255;

class TToolbarLayout {
 public:
  // A stored layout merged with the toolbar's buttons. Entries that name no button (or a
  // button named before), a second divider and separators that would break the rules above
  // are dropped; a button the stored layout lacks (one added to the program since) is shown
  // right after its nearest left neighbour of the design order that is shown, or first.
  // Nothing stored: the design order, every button shown.
  static TToolbarLayout FromStored(const QByteArray& stored,
                                   std::span<const TToolbarButtonDef> design = ToolbarButtons());
  QByteArray ToStored() const;
  // The layout by the buttons' names, "-" for a separator and "|" for the divider (as
  // ondrak-cli shows and takes it); a name of no button gives nothing and says so.
  QStringList Names() const;
  static std::optional<TToolbarLayout> FromNames(const QStringList& names, QString* error);

  const QList<int>& Entries() const { return entries_; }
  int Count() const { return int(entries_.size()); }
  int At(int i) const { return entries_.value(i, kLayoutSeparator); }
  int Divider() const { return int(entries_.indexOf(kLayoutDivider)); }
  bool IsSeparator(int i) const { return i >= 0 && i < Count() && At(i) == kLayoutSeparator; }
  bool IsDivider(int i) const { return i >= 0 && i < Count() && At(i) == kLayoutDivider; }
  // The shown entries in toolbar order: button tags and separators (0).
  QList<int> Shown() const { return entries_.mid(0, std::max(Divider(), 0)); }

  // The editor's steps on the selected entry i. Each step returns the entry to select
  // afterwards; a step that is not allowed changes nothing and returns i.
  bool CanMove(int i, int step) const;  // step -1 up, +1 down, among the shown entries
  int Move(int i, int step);
  // A shown entry is removed (a button goes to the unused ones), an unused one is added
  // (placement: Place).
  bool CanRemove(int i) const { return i >= 0 && i < Divider(); }
  int Remove(int i);
  bool CanAddSeparator(int i) const;  // a separator after the entry
  int AddSeparator(int i);
  bool CanPlace(int from, int to) const;  // an unused button to a shown place (to <= divider)
  int Place(int from, int to);

 private:
  // Drops the separators that break the rules, keeping entry `keep` where it can; returns
  // its new index (-1 when it went).
  int Tidy(int keep);
  int Clamped(int i) const { return std::clamp(i, 0, Count() - 1); }

  QList<int> entries_;
};

}  // namespace settings
