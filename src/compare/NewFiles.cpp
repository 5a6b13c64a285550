/*
 * Makes the display texts of new files and sorts them by folded name. Files refer to folders by
 * index, so sorting moves the files alone.
 */
#include "compare/NewFiles.h"

#include <algorithm>

#include "util/Text.h"

namespace compare {

QString FoldedName(QByteArrayView name) {
  return util::DisplayText(name.data(), name.size()).toCaseFolded();
}

QString TNewFiles::FolderText(int i) const {
  const QByteArray& path = folders[files[i].folder].fsPath;
  return util::DisplayText(path.endsWith('/') ? path : path + '/');
}

QString TNewFiles::RelativePath(int i) const {
  QByteArray path = folders[files[i].folder].catalogPath;
  // Folder "\Docs\Old" and name "a.txt" give "/Docs/Old/a.txt", whose first slash mid(1) drops; an
  // empty folder path leaves just "a.txt".
  path.replace('\\', '/');
  path += '/' + files[i].name;
  return util::DisplayText(path.mid(1));
}

void TNewFiles::SortByName() {
  std::vector<QString> keys;
  keys.reserve(files.size());
  // Folded once per file rather than in each comparison.
  for (const TNewFile& f : files) keys.push_back(FoldedName(f.name));
  std::vector<int> order(files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  std::vector<TNewFile> sorted;
  sorted.reserve(files.size());
  for (int i : order) sorted.push_back(std::move(files[i]));
  files = std::move(sorted);
}

}  // namespace compare
