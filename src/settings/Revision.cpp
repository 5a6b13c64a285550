/*
 * Judges the settings store by one marker value in the program key and empties the store when that
 * value does not fit. Both entry points read the store and share one verdict function, but only
 * the start-up check goes on to a locked update.
 */
#include "settings/Revision.h"

namespace settings {

namespace {

TRevisionCheck Verdict(const StoreTree& tree) {
  const StoreValue* marker = tree.Value(QString(), kRevisionMarkerValue);
  if (!marker) return TRevisionCheck::rcAbsent;
  const bool current = marker->type == ValueType::Binary && marker->binary.size() == 1 &&
                       quint8(marker->binary[0]) == kSettingsRevision;
  return current ? TRevisionCheck::rcCurrent : TRevisionCheck::rcStale;
}

}  // namespace

TRevisionCheck PeekRevisionMarker(const SettingsStore& store) {
  StoreTree tree;
  if (store.Read(tree) == SettingsStore::ReadState::Unreadable) return TRevisionCheck::rcUnreadable;
  return Verdict(tree);
}

TRevisionCheck CheckRevisionMarker(SettingsStore& store) {
  StoreTree tree;
  if (store.Read(tree) == SettingsStore::ReadState::Unreadable) return TRevisionCheck::rcUnreadable;
  const TRevisionCheck verdict = Verdict(tree);
  // With no program key there is nothing to delete, and returning here keeps a first start from
  // creating a file that holds just the header.
  if (verdict == TRevisionCheck::rcCurrent || !tree.HasKey(QString())) return verdict;
  // Judged again under the lock: another process may have written the settings meanwhile.
  const bool done = store.Update([](StoreTree& t) {
    if (Verdict(t) != TRevisionCheck::rcCurrent) t.DeleteKey(QString());
  });
  return done ? verdict : TRevisionCheck::rcUnreadable;
}

}  // namespace settings
