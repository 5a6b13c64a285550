#pragma once
// Opening the report generator: every window's "Generate Report" comes here, naming its
// own source; the generator lives for one use.
#include "reports/forms/TReportGenForm.h"

namespace reports::forms {

void RunReportGenerator(const TReportGenContext& context, TReportSource button, QWidget* parent);

// The source column alignment of a list view's column alignment.
TColumnAlign ColumnAlignOf(Qt::Alignment alignment);

}  // namespace reports::forms
