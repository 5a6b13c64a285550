/*
 * Builds a report list with the user list's columns, taking captions and cell texts from
 * browse::UserColumns. UserListReportList puts a one-folder cache in front of the cell routine and
 * leaves row lookup to ItemReportList.
 */
#include "reports/UserListColumns.h"

#include "browse/UserColumns.h"
#include "util/Text.h"

namespace reports {

std::vector<TSourceColumn> UserListColumns() {
  const browse::TColumnTable& table = browse::UserColumns();
  std::vector<TSourceColumn> columns;
  for (int c = 0; c < table.count; ++c)
    columns.push_back({table.Caption(c), c == table.sizeColumn ? caRight : caLeft});
  return columns;
}

void AppendUserListCell(QByteArray& utf8, TItemHeader* rec, int column, bool formattedSizes) {
  browse::TItemTextOptions options;
  options.formattedSizes = formattedSizes;
  options.fullDescription = true;
  browse::UserColumns().AppendCellText(utf8, rec, column, options);
}

TReportList UserListReportList(std::vector<TItemHeader*> items, bool formattedSizes,
                               std::shared_ptr<TChainRows> onFile) {
  // The location, media and folder of a file entry are those of the node holding its chain:
  // made once per folder, not once per file.
  struct THolderTexts {
    DBNode* holder = nullptr;
    // Indexed by column - kFirst, so its size must match the span from ucLocation to ucFolder.
    QByteArray texts[3];
  };
  constexpr int kFirst = browse::ucLocation, kLast = browse::ucFolder;
  // Shared, because copies of a std::function copy the lambda: all of them then fill the same
  // cache.
  auto cache = std::make_shared<THolderTexts>();
  return ItemReportList(std::move(items), UserListColumns(),
                        [formattedSizes, cache](TItemHeader* rec, int column, QByteArray& utf8) {
                          const bool perHolder = column >= kFirst && column <= kLast && AsFile(rec);
                          if (!perHolder) return AppendUserListCell(utf8, rec, column, formattedSizes);
                          // Only the last holder is kept: files of one folder in a row hit the
                          // cache, while the order A, B, A fills it three times.
                          if (cache->holder != rec->Node) {
                            cache->holder = rec->Node;
                            for (int c = kFirst; c <= kLast; ++c) {
                              // The cell routine appends, so the previous folder's text has to go
                              // first.
                              cache->texts[c - kFirst].resize(0);
                              AppendUserListCell(cache->texts[c - kFirst], rec, c, formattedSizes);
                            }
                          }
                          util::AppendBytes(utf8, cache->texts[column - kFirst]);
                        },
                        {}, std::move(onFile));
}

}  // namespace reports
