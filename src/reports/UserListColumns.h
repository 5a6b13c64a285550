#pragma once
// The user list's columns, which custom reports (and ondrak-cli report) print: captions,
// alignments, the item-text fields they show for entries and for disks, and the key
// words that name them on the command line.
#include <QString>
#include <vector>

#include "reports/ReportList.h"

namespace reports {

constexpr int kUserListColumns = 9;

std::vector<TSourceColumn> UserListColumns();
// The cell of `rec` in a user-list column; descriptions whole (a report shows every line).
QString UserListCellText(TItemHeader* rec, int column, bool formattedSizes);
// "name", "ext", "size", "date", "location", "media", "folder", "category",
// "description" (without regard to case); -1 for another word.
int UserListColumnOfKey(const QString& key);

// A list of catalog records shown with the user list's columns.
TReportList UserListReportList(std::vector<TItemHeader*> items, bool formattedSizes);

}  // namespace reports
