#include "reports/ReportList.h"

namespace reports {

TReportList ItemReportList(std::vector<TItemHeader*> items, std::vector<TSourceColumn> columns,
                           TRecordCellText text,
                           std::function<int(TItemHeader* rec)> icon,
                           std::shared_ptr<TChainRows> onFile) {
  auto rows = std::make_shared<std::vector<TItemHeader*>>(std::move(items));
  if (onFile && onFile->Empty()) onFile.reset();
  // The record of a row: in the list, or read with its chain for a row left on file.
  const auto record = [rows, onFile](int row) {
    TItemHeader* rec = (*rows)[row];
    return rec || !onFile ? rec : onFile->Item(row);
  };
  TReportList list;
  list.count = static_cast<int>(rows->size());
  list.item = record;
  if (onFile) list.holder = [onFile](int row) { return onFile->Holder(row); };
  // An entry its chain no longer holds (the file said more than it has) shows nothing.
  list.text = [text = std::move(text)](int, TItemHeader* rec, int column, QByteArray& utf8) {
    if (rec) text(rec, column, utf8);
  };
  if (icon)
    list.icon = [record, icon = std::move(icon)](int row) {
      TItemHeader* rec = record(row);
      return rec ? icon(rec) : -1;
    };
  list.columns = std::move(columns);
  return list;
}

}  // namespace reports
