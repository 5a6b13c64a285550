#pragma once
// The report columns of a list view: the view's order, hidden columns with width 0.
#include "reports/ReportList.h"

class QHeaderView;

void TakeViewColumns(const QHeaderView* header, reports::TReportList& list);
