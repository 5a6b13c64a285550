// The report generator opened from the main window, and the lists the main window offers
// it: its own file list and the search window's results.
#include <QHeaderView>
#include <QTreeView>

#include "browse/ItemTexts.h"
#include "lists/forms/TUserListForm.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TIconCache.h"
#include "mainwindow/ReportColumns.h"
#include "mainwindow/TMainForm.h"
#include "reports/ReportRun.h"
#include "reports/ReportSources.h"
#include "reports/UserListColumns.h"
#include "reports/forms/ReportGenerator.h"
#include "search/FoundList.h"
#include "search/forms/TSearchForm.h"
#include "settings/TSettings.h"

// displayOrder runs by screen position and holds logical columns: with the third of three columns
// dragged to the front it is 2, 0, 1. Widths are indexed by logical column instead, and 0 marks a
// hidden one. The second loop also stops at the report's own columns, so a header with more
// sections does no harm.
void TakeViewColumns(const QHeaderView* header, reports::TReportList& list) {
  for (int visual = 0; visual < header->count(); ++visual) list.displayOrder.push_back(header->logicalIndex(visual));
  for (int i = 0; i < header->count() && i < static_cast<int>(list.columns.size()); ++i)
    list.columns[i].width = header->isSectionHidden(i) ? 0 : header->sectionSize(i);
}

void TMainForm::MenuReportGenClick() {
  if (session_.Tree().roots().empty()) return;
  // From the menu while the search window is active, its list is the one reported; the
  // user list forwards its own button.
  const bool search = searchForm_ && searchForm_->isActiveWindow();
  // The forwarded source is tested first, so a request from the user list wins even if the search
  // window is active.
  if (forwardedFrom_ == TItemSource::UserList)
    OpenReportGenerator(reports::rsUser);
  else
    OpenReportGenerator(search ? reports::rsSearch : reports::rsCatalog);
}

// button is cast to a report source without a check, so callers must pass one of the reports
// constants. The context is built anew for each call and thus carries the settings of that moment.
void TMainForm::OpenReportGenerator(int button) {
  const reports::forms::TReportGenContext context{session_.Tree(), *iconCache_, session_.Settings().Store(),
                                                  settings_.FormattedSizesCheck, settings_.CatalogPathEdit,
                                                  &session_, RunsAsJob("report", {})};
  reports::forms::RunReportGenerator(context, static_cast<reports::TReportSource>(button), this);
  RefreshCommands();
}

// Registers functions, not lists: each reads its window's state when it is called, so registration
// can come before the search or user list window exists. An empty optional means there is nothing
// to report. The functions capture this window, so UnregisterReportSources has to run before it
// goes away.
void TMainForm::RegisterReportSources() {
  reports::SetListProvider(reports::rsCatalog, [this]() -> std::optional<reports::TReportList> {
    const browse::TColumnSet set = listModel_->ColumnSetShown();
    // Maps report columns to positions in the column set. With positions 0, 2, 3 the report's
    // column 1 asks for the text of position 2. The text function below captures this vector and
    // the options by value, so it does not depend on the locals of this call.
    std::vector<int> positions = browse::ColumnPositions(set);
    std::vector<reports::TSourceColumn> columns;
    for (int p : positions)
      columns.push_back({browse::ColumnCaption(set, p),
                         reports::forms::ColumnAlignOf(browse::ColumnAlignment(set, p))});
    // A copy of the list's options, so asking for full descriptions here does not alter what the
    // main list shows.
    browse::TItemTextOptions options = listModel_->TextOptions();
    options.fullDescription = true;
    reports::TReportList list = reports::ItemReportList(
        listModel_->Records(), std::move(columns),
        [positions, options](TItemHeader* rec, int column, QByteArray& utf8) {
          browse::AppendItemText(utf8, rec, positions[column], options);
        },
        [this](TItemHeader* rec) { return iconCache_->RecordIcon(rec); });
    TakeViewColumns(details_->header(), list);
    list.sortable = false;
    list.name = reports::MainListTitle(listed_);
    return list;
  });
  reports::SetListProvider(reports::rsSearch, [this]() -> std::optional<reports::TReportList> {
    // Nothing is offered during a running search, whose results may still be changing, nor for an
    // empty result.
    if (!searchForm_ || searchForm_->Searching() || searchForm_->Current().count() == 0) return std::nullopt;
    std::vector<reports::TSourceColumn> columns;
    for (int c = 0; c < search::fcColumnCount; ++c)
      columns.push_back({search::FoundColumnCaption(c), c == search::fcSize ? reports::caRight : reports::caLeft});
    browse::TItemTextOptions options;
    options.formattedSizes = settings_.FormattedSizesCheck;
    options.fullDescription = true;
    reports::TReportList list = reports::ItemReportList(
        searchForm_->Current().list.items(), std::move(columns),
        [options](TItemHeader* rec, int column, QByteArray& utf8) {
          // The field behind a column depends on whether the record is a disk. A negative code
          // means that the column has no field for this record, and its cell gets no text.
          const int code = search::FoundFieldCode(column, AsDisk(rec) != nullptr);
          if (code >= 0) browse::AppendItemText(utf8, rec, code, options);
        },
        [this](TItemHeader* rec) { return iconCache_->RecordIcon(rec); });
    TakeViewColumns(searchForm_->FoundView()->header(), list);
    return list;
  });
  RegisterUserListReportSource();
  RegisterCompareReportSources();
}

// The window and its count are checked at each call, not at registration, so the source comes and
// goes with the content of the user list.
void TMainForm::RegisterUserListReportSource() {
  reports::SetListProvider(reports::rsUser, [this]() -> std::optional<reports::TReportList> {
    if (!userListForm_ || userListForm_->State().count() == 0) return std::nullopt;
    reports::TReportList list = reports::UserListReportList(userListForm_->State().list.items(),
                                                            settings_.FormattedSizesCheck);
    TakeViewColumns(userListForm_->View()->header(), list);
    return list;
  });
}

// Goes through all source numbers from 0 and sets an empty function for each, so the compare
// sources are cleared along with those set above and a newly added source needs no line here.
void TMainForm::UnregisterReportSources() {
  for (int s = 0; s < reports::kSourceCount; ++s) reports::SetListProvider(static_cast<reports::TReportSource>(s), {});
}
