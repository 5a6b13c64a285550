#include "reports/UserListColumns.h"

#include "browse/ItemTexts.h"

namespace reports {

namespace {

struct TColumnDef {
  const char* key;
  const char* caption;
  TColumnAlign align;
  int fileCode;  // item-text field for file entries and folders; -1 = empty
  int diskCode;  // for disks
};

constexpr TColumnDef kColumns[kUserListColumns] = {
    {"name", "File, Folder or Disk", caLeft, browse::cpName, browse::cpName},
    {"ext", "Ext", caLeft, browse::cpExt, -1},
    {"size", "Item Size", caRight, browse::cpSize, browse::cpDate},
    {"date", "Item Date", caLeft, browse::cpDate, browse::cpAttr},
    {"location", "Location", caLeft, browse::cpDiskName, browse::cpDiskName},
    {"media", "Media Type", caLeft, browse::cpMediaType, browse::cpExt},
    {"folder", "Folder", caLeft, browse::cpPath, -1},
    {"category", "Category", caLeft, browse::cpCategory, browse::cpCategory},
    {"description", "Description", caLeft, browse::cpDescription, browse::cpDiskDescription},
};

}  // namespace

std::vector<TSourceColumn> UserListColumns() {
  std::vector<TSourceColumn> columns;
  for (const TColumnDef& c : kColumns) columns.push_back({QString::fromLatin1(c.caption), c.align});
  return columns;
}

QString UserListCellText(TItemHeader* rec, int column, bool formattedSizes) {
  if (column < 0 || column >= kUserListColumns) return {};
  const int code = AsDisk(rec) ? kColumns[column].diskCode : kColumns[column].fileCode;
  if (code < 0) return {};
  browse::TItemTextOptions options;
  options.formattedSizes = formattedSizes;
  options.fullDescription = true;
  return browse::ItemText(rec, code, options);
}

int UserListColumnOfKey(const QString& key) {
  for (int i = 0; i < kUserListColumns; ++i)
    if (key.compare(QLatin1String(kColumns[i].key), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TReportList UserListReportList(std::vector<TItemHeader*> items, bool formattedSizes) {
  // The location, media and folder of a file entry are those of the node holding its chain:
  // made once per folder, not once per file.
  struct THolderTexts {
    DBNode* holder = nullptr;
    QString texts[3];
  };
  auto cache = std::make_shared<THolderTexts>();
  return ItemReportList(std::move(items), UserListColumns(),
                        [formattedSizes, cache](TItemHeader* rec, int column) {
                          const bool perHolder = column >= 4 && column <= 6 && AsFile(rec);
                          if (!perHolder) return UserListCellText(rec, column, formattedSizes);
                          if (cache->holder != rec->Node) {
                            cache->holder = rec->Node;
                            for (int c = 4; c <= 6; ++c) cache->texts[c - 4] = UserListCellText(rec, c, formattedSizes);
                          }
                          return cache->texts[column - 4];
                        });
}

}  // namespace reports
