/*
 * Shows one disk's technical figures beside a pie of its free and used space. The constructor
 * builds the widgets once, with fixed captions and empty value labels; Fill then puts in the texts
 * of AdvancedPage and a new pie series, and can be called again for another disk. Slices and
 * Footer read back what the widgets show at that moment.
 */
#include "properties/forms/TAdvDiskForm.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QVBoxLayout>

#include "properties/DiskUsage.h"

namespace properties::forms {

namespace {
const QColor kFreeColor(0, 210, 0);
const QColor kUsedColor(Qt::red);
}  // namespace

TAdvDiskForm::TAdvDiskForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Advanced Disk Info"));
  DiskIcon = new QLabel(this);
  DiskName = new QLabel(this);
  DiskIcon->setObjectName("DiskIcon");
  DiskName->setObjectName("DiskName");
  auto* head = new QHBoxLayout;
  head->addWidget(DiskIcon);
  head->addWidget(DiskName, 1);

  auto* grid = new QGridLayout;
  // The captions are fixed; the figures come with each disk.
  const char* const kCaptions[] = {"File System:",      "Max. Filename Length:", "Total Files:",
                                   "Total Folders:",    "Bytes per Sector:",     "Sectors per Cluster:",
                                   "Cluster Size:",     "Lost in File System:"};
  // Row i belongs to control "Label" plus i + 1, so the captions must keep the order of the Label1
  // to Label8 controls in AdvancedPage: the last row, i = 7, is Label8, the lost bytes.
  for (int i = 0; i < 8; ++i) {
    const QString control = QStringLiteral("Label%1").arg(i + 1);
    auto* caption = new QLabel(QString::fromLatin1(kCaptions[i]), this);
    auto* value = new QLabel(this);
    value->setObjectName(control);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(caption, i, 0);
    grid->addWidget(value, i, 1);
    figures_.insert(control, value);
  }

  chart_ = new QChart;
  chart_->legend()->setVisible(false);
  chart_->setBackgroundVisible(false);
  // The view takes ownership of the chart, which was made without a parent.
  PieChart = new QChartView(chart_, this);
  PieChart->setObjectName("PieChart");
  PieChart->setRenderHint(QPainter::Antialiasing);
  PieChart->setMinimumSize(260, 200);
  FooterLabel = new QLabel(this);
  FooterLabel->setObjectName("FooterLabel");
  FooterLabel->setAlignment(Qt::AlignHCenter);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  auto* body = new QHBoxLayout;
  body->addLayout(grid);
  auto* chartColumn = new QVBoxLayout;
  chartColumn->addWidget(PieChart, 1);
  chartColumn->addWidget(FooterLabel);
  body->addLayout(chartColumn, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addLayout(body, 1);
  all->addLayout(buttons);
}

void TAdvDiskForm::Fill(const TSubject& subject, const QPixmap& icon) {
  const TPage page = AdvancedPage(subject);
  DiskIcon->setPixmap(icon);
  DiskName->setText(page.name);
  // Without a disk record the page has no fields, so figures left from an earlier disk would stay
  // if they were not cleared first.
  for (QLabel* l : figures_) l->clear();
  for (const TField& f : page.fields)
    if (QLabel* l = figures_.value(f.control)) l->setText(f.text);

  // This deletes the old series with its slices. It comes before the return below, so a subject
  // without a disk shows an empty chart and footer.
  chart_->removeAllSeries();
  FooterLabel->clear();
  const TDiskRec* disk = SubjectDisk(subject);
  if (!disk) return;
  const TUsageChart usage = UsageChart(disk);
  auto* series = new QPieSeries;
  // Room around the pie for the labels, a thin slice's included.
  series->setPieSize(0.5);
  auto slice = [series](const QString& label, int value, const QColor& color) {
    QPieSlice* s = series->append(label, value);
    s->setColor(color);
    s->setLabelVisible(true);
  };
  // A part below one percent is drawn as one, to be seen at all.
  if (usage.freeSlice) slice(usage.freeLabel, std::max(1, 100 - usage.usedPercent), kFreeColor);
  if (usage.usedSlice) slice(usage.usedLabel, std::max(1, usage.usedPercent), kUsedColor);
  // The chart owns the series from here on.
  chart_->addSeries(series);
  FooterLabel->setText(usage.footer);
}

QList<TAdvDiskForm::TSlice> TAdvDiskForm::Slices() const {
  QList<TSlice> out;
  // The values are those drawn, so a slice raised to 1 is reported as 1.
  for (QAbstractSeries* s : chart_->series())
    if (auto* pie = qobject_cast<QPieSeries*>(s))
      for (QPieSlice* slice : pie->slices()) out.append({slice->label(), slice->value(), slice->color()});
  return out;
}

QString TAdvDiskForm::Footer() const { return FooterLabel->text(); }

}  // namespace properties::forms
