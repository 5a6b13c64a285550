#pragma once
// Which lists a report can be made from right now. Each list window registers, once, a
// provider that gives its current list (rows, columns, cell texts) or nothing while the
// source is not available (window missing, list empty, a search running); the generator
// asks the providers when it opens and again before each report.
#include <functional>
#include <optional>

#include "reports/ReportList.h"

namespace reports {

using TListProvider = std::function<std::optional<TReportList>()>;

// Registers (or, with an empty provider, removes) the provider of a source.
void SetListProvider(TReportSource source, TListProvider provider);
// The source's list now; nothing when it has no provider or the provider gives none.
std::optional<TReportList> CurrentList(TReportSource source);

}  // namespace reports
