#pragma once
// The pictures of the tree and the lists: fixed icons (our own resources, the desktop's
// icon theme with fallbacks) and file-type icons looked up once per extension through the
// MIME database. Icons are kept in one growing table, so an index stays valid for the
// life of the program (file entries remember theirs in IconIndex).
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QStyle>
#include <vector>

#include "model/Model.h"

namespace browse {

enum TFixedIcon : int {
  fiDocument = 0,
  fiProgram,
  fiFolderClosed,
  fiFolderOpen,
  fiCatalog,
  fiBack,
  fiSetup,
  fiArchiveClosed,
  fiArchiveOpen,
  fiDriveFirst,  // + media::DriveIcon
  fiFixedCount = fiDriveFirst + 11,
};

class TIconCache {
 public:
  TIconCache();

  const QIcon& Icon(int index) const;
  // The icon of a tree node (normal and selected pictures together).
  QIcon NodeIcon(const DBNode* node);
  // The icon index of a list line's record; a file entry's is looked up once and kept.
  int RecordIcon(TItemHeader* rec);
  // The icon of a file name by its extension (setup programs have their own).
  int FileIcon(const QString& fileName);
  // The icon `base` with the symbolic-link emblem in its corner.
  int LinkIcon(int base);
  // The file type's name for an extension, "(unknown)" when the system has none.
  QString TypeName(const QString& extension);

  // Our own picture of a resource name ("CATALOGICON", "SORTARROWUP", ...).
  static QIcon Resource(const char* name);
  // The desktop theme's icon of that name, else the style's picture or our own.
  static QIcon Themed(const char* name, QStyle::StandardPixmap fallback);
  static QIcon Themed(const char* name, const char* resource);
  // Registers the program's resources (pictures, the manual) with Qt's resource system.
  static void EnsureResources();

 private:
  struct TypeEntry {
    int icon;
    QString name;
  };
  const TypeEntry& Lookup(const QString& extension);
  int TreeIconIndex(TTreeIcon icon) const;

  std::vector<QIcon> icons_;
  QHash<QString, TypeEntry> types_;  // by lower-case extension
  QHash<quint32, QIcon> nodeIcons_;  // by normal and selected index
  QHash<int, int> linkIcons_;        // marked icon by the icon it marks
  QMimeDatabase mime_;
};

}  // namespace browse
