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

namespace cli {

struct THitLine {
  QString catalog, disk, path, name, kind, modified, category, description;
  int64_t size = 0;
  int attributes = -1;  // none for disks
};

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
// Said on stderr when a search found nothing.
QString NoHitsText();

}  // namespace cli
