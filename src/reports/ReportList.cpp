#include "reports/ReportList.h"

namespace reports {

TReportList ItemReportList(std::vector<TItemHeader*> items, std::vector<TSourceColumn> columns,
                           std::function<QString(TItemHeader* rec, int column)> text,
                           std::function<int(TItemHeader* rec)> icon,
                           std::shared_ptr<TChainRows> onFile) {
  auto rows = std::make_shared<std::vector<TItemHeader*>>(std::move(items));
  TReportList list;
  list.count = static_cast<int>(rows->size());
  if (onFile && !onFile->Empty()) {
    list.item = [rows, onFile](int row) { return (*rows)[row] ? (*rows)[row] : onFile->Item(row); };
    list.holder = [onFile](int row) { return onFile->Holder(row); };
  } else {
    list.item = [rows](int row) { return (*rows)[row]; };
  }
  // An entry its chain no longer holds (the file said more than it has) shows nothing.
  list.text = [item = list.item, text = std::move(text)](int row, int column) {
    TItemHeader* rec = item(row);
    return rec ? text(rec, column) : QString();
  };
  if (icon)
    list.icon = [item = list.item, icon = std::move(icon)](int row) {
      TItemHeader* rec = item(row);
      return rec ? icon(rec) : -1;
    };
  list.columns = std::move(columns);
  return list;
}

}  // namespace reports
