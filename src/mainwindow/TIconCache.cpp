/*
 * Maps tree nodes, list records and file names to indexes in one table of icons, and the indexes
 * to pictures. The constructor fills the fixed part of the table; file types and link-marked icons
 * are added at its end when first asked for, and hashes remember their indexes. A file record goes
 * through RecordIcon, FileIcon and Lookup, with LinkIcon as the last step for symbolic links, and
 * then holds the result itself. Those stored indexes depend on entries never being removed or
 * reordered.
 */
#include "mainwindow/TIconCache.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "media/MediaKinds.h"
#include "media/forms/MediaIcons.h"
#include "util/Text.h"

// Resources of a static library are registered by name once something asks for them.
static void InitOndrakResources() { Q_INIT_RESOURCE(ondrak); }

namespace browse {

QIcon TIconCache::Themed(const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QIcon TIconCache::Themed(const char* name, const char* resource) {
  return QIcon::fromTheme(QString::fromLatin1(name), Resource(resource));
}

void TIconCache::EnsureResources() {
  // The static's initializer runs once however often this is called; the comma expression only
  // gives it a value to hold.
  static const bool registered = (InitOndrakResources(), true);
  Q_UNUSED(registered);
}

QIcon TIconCache::Resource(const char* name) {
  EnsureResources();
  static const struct {
    const char* name;
    const char* file;
  } kResources[] = {
      {"CATALOGICON", "catalog"},
      {"TAPEICON", "tape"},
      {"ZIPDRIVEICON", "zipdrive"},
      {"JAZDRIVEICON", "jazdrive"},
      {"BACKICON", "back"},
      {"SETUPICON", "setup"},
      {"ZIPFOLDER", "zipfolder"},
      {"ZIPOPENFOLDER", "zipopenfolder"},
      {"VIRTUALICON", "virtual"},
      {"SORTARROWUP", "sortarrowup"},
      {"SORTARROWDOWN", "sortarrowdown"},
      {"SORTPICT1", "sortname"},
      {"SORTPICT2A", "sortpict2a"},
      {"SORTPICT2B", "sortpict2b"},
      {"SORTPICT3", "sortsize"},
      {"SORTPICT4A", "sortpict4a"},
      {"SORTPICT4B", "sortpict4b"},
      {"REVERSESORT", "reversesort"},
      {"MENUPICT1", "menupict1"},
      {"MENUPICT2", "menupict2"},
      {"MENUPICT3", "menupict3"},
      {"MENUPICT4", "menupict4"},
      {"MENUPICT5", "menupict5"},
      {"MENUPICT6", "menupict6"},
      {"MAINICON", "ondrak"},
      {"PRINTICON", "print"},
      {"EDITDESCICON", "editdesc"},
      {"VIEWFILEICON", "viewfile"},
      {"USERLISTICON", "userlist"},
      {"COPYTOICON", "copyto"},
      {"LARGEICONS", "largeicons"},
      {"SMALLICONS", "smallicons"},
      {"LISTICONS", "listview"},
      {"DETAILSICON", "details"},
      {"RAMDRIVEICON", "ramdrive"},
      {"LINKEMBLEM", "linkemblem"},
      {"LOCATEICON", "locate"},
      {"ADDUSERLISTICON", "adduserlist"},
      {"REMOVEITEMSICON", "removeitems"},
      {"CLEARLISTICON", "clearlist"},
      {"STAYONTOPICON", "stayontop"},
      {"MAXIMIZELISTICON", "maximizelist"},
  };
  // Names are compared exactly, case included, and an unknown one gives a null icon.
  for (const auto& r : kResources)
    if (qstrcmp(r.name, name) == 0) return QIcon(QStringLiteral(":/icons/%1.svg").arg(r.file));
  return {};
}

TIconCache::TIconCache() {
  // The first 9 + 11 = 20 places are reserved, so the first icon added later gets index 20.
  icons_.resize(fiFixedCount);
  icons_[fiDocument] = Themed("text-x-generic", QStyle::SP_FileIcon);
  icons_[fiProgram] = Themed("application-x-executable", QStyle::SP_ComputerIcon);
  icons_[fiFolderClosed] = Themed("folder", QStyle::SP_DirClosedIcon);
  icons_[fiFolderOpen] = Themed("folder-open", QStyle::SP_DirOpenIcon);
  icons_[fiCatalog] = Resource("CATALOGICON");
  icons_[fiBack] = Resource("BACKICON");
  icons_[fiSetup] = Resource("SETUPICON");
  icons_[fiArchiveClosed] = Resource("ZIPFOLDER");
  icons_[fiArchiveOpen] = Resource("ZIPOPENFOLDER");
  for (int i = 0; i < 11; ++i)
    icons_[fiDriveFirst + i] = media::DriveIconImage(static_cast<media::DriveIcon>(i));
}

// An index out of range falls back to the document icon. The reference points into the table, so
// it must not be held across a lookup that may add an icon and move the storage.
const QIcon& TIconCache::Icon(int index) const {
  return icons_[index >= 0 && index < static_cast<int>(icons_.size()) ? index : fiDocument];
}

int TIconCache::TreeIconIndex(TTreeIcon icon) const {
  switch (icon) {
    case iiCatalog:
      return fiCatalog;
    case iiFolderClosed:
      return fiFolderClosed;
    case iiFolderOpen:
      return fiFolderOpen;
    case iiArchiveClosed:
      return fiArchiveClosed;
    case iiArchiveOpen:
      return fiArchiveOpen;
    case iiVirtualRoot:
      return fiDriveFirst + static_cast<int>(media::DriveIcon::VirtualRoot);
    case iiDriveUnknown:
      return fiDriveFirst + static_cast<int>(media::DriveIcon::HardDrive);
    default:
      break;
  }
  // Drive icons are a range of 16 values; the offset in it goes through DriveIconOf, so several
  // offsets may share one picture.
  if (icon >= iiDriveBase && icon < iiDriveBase + 16)
    return fiDriveFirst + static_cast<int>(media::DriveIconOf(icon - iiDriveBase));
  return fiDocument;
}

QIcon TIconCache::NodeIcon(const DBNode* node) {
  if (node->ImageIndex == iiNone) return {};
  const int normal = TreeIconIndex(node->ImageIndex);
  const int selected =
      TreeIconIndex(node->SelectedIndex == iiNone ? node->ImageIndex : node->SelectedIndex);
  // Closed folder 2 with open folder 3 gives 0x00020003; each index has 16 bits to itself, so
  // different pairs get different keys.
  const quint32 key = (quint32(normal) << 16) | quint32(selected);
  auto it = nodeIcons_.find(key);
  if (it != nodeIcons_.end()) return *it;
  QIcon icon = icons_[normal];
  if (selected != normal) {
    // The selected picture replaces the normal one where the view paints a selected item.
    QIcon both;
    for (const QSize& size : {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 48)}) {
      both.addPixmap(icons_[normal].pixmap(size), QIcon::Normal);
      both.addPixmap(icons_[selected].pixmap(size), QIcon::Selected);
    }
    icon = both;
  }
  nodeIcons_.insert(key, icon);
  return icon;
}

// Unknown extensions are remembered too, so the MIME database is asked once for each. The
// reference is good only until the next insertion into types_; the callers take what they need
// from it at once.
const TIconCache::TypeEntry& TIconCache::Lookup(const QString& extension) {
  const QString key = extension.toLower();
  auto it = types_.find(key);
  if (it != types_.end()) return *it;
  TypeEntry entry{fiDocument, QStringLiteral("(unknown)")};
  if (!key.isEmpty()) {
    // MatchExtension goes by the name alone, so the made-up name needs no file behind it. The
    // default type means that nothing matched.
    const QMimeType type = mime_.mimeTypeForFile("X." + key, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault()) {
      entry.name = type.comment();
      if (key == QLatin1String("exe")) {
        entry.icon = fiProgram;
      } else {
        // With neither icon in the theme the entry keeps the document icon but has the type's own
        // name.
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (!icon.isNull()) {
          entry.icon = static_cast<int>(icons_.size());
          icons_.push_back(icon);
        }
      }
    }
  }
  return *types_.insert(key, entry);
}

int TIconCache::FileIcon(const QString& fileName) {
  if (fileName.compare(QLatin1String("setup.exe"), Qt::CaseInsensitive) == 0 ||
      fileName.compare(QLatin1String("install.exe"), Qt::CaseInsensitive) == 0)
    return fiSetup;
  // "a.tar.gz" is looked up as "gz", and a name without a dot is a plain document.
  const qsizetype dot = fileName.lastIndexOf(u'.');
  return dot < 0 ? fiDocument : Lookup(fileName.mid(dot + 1)).icon;
}

QString TIconCache::TypeName(const QString& extension) { return Lookup(extension).name; }

int TIconCache::LinkIcon(int base) {
  if (auto it = linkIcons_.find(base); it != linkIcons_.end()) return *it;
  const QIcon emblem = QIcon::fromTheme(QStringLiteral("emblem-symbolic-link"), Resource("LINKEMBLEM"));
  QIcon marked;
  for (const int side : {16, 24, 32, 48}) {
    QPixmap picture = icons_[base].pixmap(side);
    if (picture.isNull()) continue;
    QPainter painter(&picture);
    // The emblem fills the lower left quarter: for a side of 32 it is 16 by 16 at (0, 16).
    emblem.paint(&painter, QRect(0, side / 2, side / 2, side / 2));
    painter.end();
    marked.addPixmap(picture);
  }
  const int index = static_cast<int>(icons_.size());
  icons_.push_back(marked);
  linkIcons_.insert(base, index);
  return index;
}

int TIconCache::RecordIcon(TItemHeader* rec) {
  if (rec == UpItem()) return fiBack;
  if (auto* f = AsFile(rec)) {
    if (f->IconIndex < 0) {
      int icon = FileIcon(util::DisplayText(f->Name, f->NameLength));
      // Archive members keep other bits in their attribute byte.
      if ((f->Attributes & kAttrSymLink) && !(f->Kind & ifArchive)) icon = LinkIcon(icon);
      // The mask keeps the sign bit clear, since a negative IconIndex means not looked up yet.
      f->IconIndex = static_cast<int16_t>(icon & 0x7FFF);
    }
    return f->IconIndex;
  }
  if (AsCatalog(rec)) return fiCatalog;
  return rec->Node ? TreeIconIndex(rec->Node->ImageIndex) : fiDocument;
}

}  // namespace browse
