#pragma once
// The user list's columns (browse::UserColumns) as custom reports (and ondrak-cli report)
// print them.
#include <QString>
#include <vector>

#include "reports/ReportList.h"

namespace reports {

std::vector<TSourceColumn> UserListColumns();
// Appends the cell of `rec` in a user-list column; descriptions whole (a report shows
// every line).
void AppendUserListCell(QByteArray& utf8, TItemHeader* rec, int column, bool formattedSizes);

// A list of catalog records shown with the user list's columns; `onFile` as in
// ItemReportList.
TReportList UserListReportList(std::vector<TItemHeader*> items, bool formattedSizes,
                               std::shared_ptr<TChainRows> onFile = {});

}  // namespace reports
