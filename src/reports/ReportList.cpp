#include "reports/ReportList.h"

namespace reports {

TReportList ItemReportList(std::vector<TItemHeader*> items, std::vector<TSourceColumn> columns,
                           std::function<QString(TItemHeader* rec, int column)> text,
                           std::function<int(TItemHeader* rec)> icon) {
  auto rows = std::make_shared<std::vector<TItemHeader*>>(std::move(items));
  TReportList list;
  list.count = static_cast<int>(rows->size());
  list.item = [rows](int row) { return (*rows)[row]; };
  list.text = [rows, text = std::move(text)](int row, int column) {
    return text((*rows)[row], column);
  };
  if (icon) list.icon = [rows, icon = std::move(icon)](int row) { return icon((*rows)[row]); };
  list.columns = std::move(columns);
  return list;
}

}  // namespace reports
