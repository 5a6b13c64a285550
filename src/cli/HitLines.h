#pragma once
// One item of the search and duplicates commands as their output shows it: a tab-
// separated line (catalog, disk, folder path, name, size, modified) or a JSON line.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class DBNode;
class DBTree;
struct TItemHeader;
namespace search {
class TWalk;
}

namespace cli {

struct THitLine {
  QString catalog, disk, path, name, kind, modified, category, description;
  int64_t size = 0;
  int attributes = -1;  // none for disks
};

// Control characters (tabs and line breaks among them) in the UTF-8 text of `out` from
// `from` on become blanks, so that a cell never breaks its line or its columns.
void BlankControls(QByteArray& out, qsizetype from);
// Catalog bytes as one such cell.
QString CellText(QByteArrayView bytes);

THitLine Describe(TItemHeader* rec, const QString& catalogFile);
QByteArray TextLine(const THitLine& h);
// `group` > 0 adds the key "group" (the duplicate group of the item).
QByteArray JsonLine(const THitLine& h, int group = 0);

// The catalog files opened into `tree`, each by its catalog node; nothing when one cannot
// be opened (said so).
using TCatalogFiles = QHash<const DBNode*, QString>;
std::optional<TCatalogFiles> OpenCatalogFiles(DBTree& tree, const QStringList& files);
// The output lines of items of those catalogs. Files come folder by folder (duplicates
// from a few folders in turn), so the cells of the folders last met are kept rather than
// made again for each of their files.
class THitWriter {
 public:
  THitWriter(const TCatalogFiles& files, bool json) : files_(files), json_(json) {}
  // `group` as for JsonLine.
  void Append(QByteArray& out, TItemHeader* rec, int group = 0);

 private:
  // The catalog, disk and path cells of a folder's files.
  const QByteArray& Prefix(TItemHeader* rec);

  const TCatalogFiles& files_;
  const bool json_;
  struct TPrefix {
    const DBNode* folder = nullptr;
    QByteArray cells;
  };
  std::array<TPrefix, 16> prefixes_;  // the folders last met
  size_t nextPrefix_ = 0;             // the one to be replaced next
};
// The end of a search command: on stderr the parts it could not read (an incomplete
// search is a failure, exit 1) or that it found nothing; the exit code.
int SearchEnd(const search::TWalk& walk);

}  // namespace cli
