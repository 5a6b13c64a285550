/*
 * Walks the catalog tree down from one node, gathers the file entries whose names match a mask,
 * and returns them ranked. Visit asks for a node's files and subfolders just before it reads them,
 * and adds matches to one shared list. Sorted then orders that list and moves the candidates out,
 * so it comes last and once.
 */
#include "descriptions/DescFinder.h"

#include <algorithm>

#include "settings/ArchiveTypeCodes.h"
#include "catalogfile/CatalogReader.h"
#include "search/SearchMatch.h"
#include "util/Text.h"

namespace descriptions {

namespace {

struct TFound {
  int mask;
  TDescCandidate candidate;
};

class TFinder {
 public:
  explicit TFinder(const TFinderOptions& options) : options_(options) {
    for (const QString& m : options.masks) masks_ << m.toUpper().toUtf8();
  }

  void Visit(DBNode* node, int level, const QString& relPath) {
    if (!node->Data || AsCatalog(node->Data)) return;
    TItemHeader* holder = node->Data;
    EnsureFiles(node);
    // Members are offered only where the archive can be extracted to be read.
    const TFolderRec* folder = AsFolder(holder);
    const bool inArchive = folder && ItemIs(folder, ifArchive);
    if (!inArchive || settings::IsExtractableName(util::DisplayText(node->Text))) {
      for (TFileEntryRec* e = holder->Next; e; e = e->Next) {
        const int mask = MatchingMask(e->name());
        if (mask >= 0)
          found_.push_back({mask, {relPath + util::DisplayText(e->name().toByteArray()), e}});
      }
    }
    // The start is level 0, so with maxLevels 2 the folders at levels 1 and 2 are still searched.
    if (!options_.subfolders || level >= options_.maxLevels) return;
    EnsureSubfolders(node, false, false);
    // Files of the start folder get no prefix; below it, Sub gives ".\Sub\" and its child Deep
    // ".\Sub\Deep\".
    const QString base = level == 0 ? QStringLiteral(".\\") : relPath;
    for (DBNode* child : node->children())
      Visit(child, level + 1, base + util::DisplayText(child->Text) + '\\');
  }

  std::vector<TDescCandidate> Sorted() {
    std::stable_sort(found_.begin(), found_.end(), [](const TFound& a, const TFound& b) {
      if (a.mask != b.mask) return a.mask < b.mask;
      return a.candidate.text.compare(b.candidate.text, Qt::CaseInsensitive) < 0;
    });
    std::vector<TDescCandidate> out;
    for (TFound& f : found_) out.push_back(std::move(f.candidate));
    return out;
  }

 private:
  // The lowest matching index wins, so an entry that fits several masks is listed once; -1 means
  // none.
  int MatchingMask(QByteArrayView name) const {
    QByteArray buffer;
    const QByteArrayView upper = search::ComparableName(name, false, buffer);
    for (qsizetype i = 0; i < masks_.size(); ++i)
      if (search::MaskMatches(masks_[i], upper)) return int(i);
    return -1;
  }

  // Held by reference: the options must outlive the finder.
  const TFinderOptions& options_;
  QList<QByteArray> masks_;
  std::vector<TFound> found_;
};

}  // namespace

std::vector<TDescCandidate> FindDescriptionFiles(DBNode* node, const TFinderOptions& options) {
  TFinder finder(options);
  finder.Visit(node, 0, QString());
  return finder.Sorted();
}

}  // namespace descriptions
