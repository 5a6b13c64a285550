/*
 * Runs the generator as a modal dialog, so the call returns once it closes, and reduces Qt
 * alignment flags to a report column's alignment.
 */
#include "reports/forms/ReportGenerator.h"

namespace reports::forms {

void RunReportGenerator(const TReportGenContext& context, TReportSource button, QWidget* parent) {
  TReportGenForm form(context, button, parent);
  form.exec();
}

// Anything but right or horizontal centre, justified text included, counts as left.
TColumnAlign ColumnAlignOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return caRight;
  if (alignment & Qt::AlignHCenter) return caCenter;
  return caLeft;
}

}  // namespace reports::forms
