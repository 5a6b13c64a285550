#pragma once
// "Advanced Disk Info": a disk's technical figures and a pie of its used and free space.
#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>

#include "properties/PropertyPages.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;

namespace properties::forms {

class TAdvDiskForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAdvDiskForm(QWidget* parent = nullptr);

  // Fills the figures and the chart for the subject's disk.
  void Fill(const TSubject& subject, const QPixmap& icon);

  // The pie's slices as shown, and the footer under it.
  struct TSlice {
    QString label;
    double value = 0;
    QColor color;
  };
  QList<TSlice> Slices() const;
  QString Footer() const;
  // The value label of a figure by its control name ("Label8").
  QLabel* Figure(const QString& control) const { return figures_.value(control); }

  QLabel* DiskIcon;
  QLabel* DiskName;
  QChartView* PieChart;
  QLabel* FooterLabel;
  QPushButton* OKBtn;

 private:
  QMap<QString, QLabel*> figures_;
  QChart* chart_;
};

}  // namespace properties::forms
