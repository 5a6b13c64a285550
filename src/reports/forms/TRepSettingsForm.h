#pragma once
// "Report Settings": what a printed report includes, its page, and the fonts and colours
// of its sections. Loaded from the store when created; OK stores, Cancel reloads.
#include <QDialog>

#include "reports/ReportGenValues.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;

namespace settings {
class SettingsStore;
}

namespace reports::forms {

class TRepSettingsForm : public QDialog {
  Q_OBJECT
 public:
  TRepSettingsForm(settings::SettingsStore& store, QWidget* parent = nullptr);

  const TReportSettings& Settings() const { return settings_; }
  // Shows the dialog; the settings change only on OK.
  bool Execute();

 private:
  void Show(const TReportSettings& s);
  void ShowPrinters(const QString& chosen);
  TReportSettings Read() const;
  void ShowSection(int section);
  void ChooseFont();
  void ChooseColor();

  settings::SettingsStore& store_;
  TReportSettings settings_;
  TReportSettings editing_;
  QCheckBox* include_[8] = {};
  QCheckBox* icons_ = nullptr;
  QComboBox *orientation_ = nullptr, *units_ = nullptr, *paper_ = nullptr, *printer_ = nullptr;
  QDoubleSpinBox* margins_[4] = {};
  QListWidget* sections_ = nullptr;
  QLabel* sample_ = nullptr;
};

// The section names as the settings dialog lists them.
QString ReportSectionName(int section);

}  // namespace reports::forms
