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
  return ItemReportList(std::move(items), UserListColumns(),
                        [formattedSizes](TItemHeader* rec, int column) {
                          return UserListCellText(rec, column, formattedSizes);
                        });
}

}  // namespace reports
