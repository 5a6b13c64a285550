#pragma once
// "Exporting Descriptions": the format, the folders and the limits of an export of the
// catalog's descriptions to the medium.
#include <QDialog>
#include <functional>

#include "descriptions/DescExport.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace descriptions {

class TExportDescForm : public QDialog {
  Q_OBJECT
 public:
  // `folder`: the folder of the medium the export starts in, as the user sees it.
  // `showProperties` (may be empty) shows the properties of the starting folder.
  TExportDescForm(const QString& folder, std::function<void()> showProperties,
                  QWidget* parent = nullptr);

  // The choices made.
  TExportOptions Options() const;

  QLabel* NodeLabel = nullptr;
  QRadioButton* DescriptIonCheck = nullptr;
  QRadioButton* FilesBbsCheck = nullptr;
  QRadioButton* FileidDizCheck = nullptr;
  QCheckBox* SubfoldersCheck = nullptr;
  QCheckBox* KeepDescCheck = nullptr;
  QCheckBox* LimitLineLength = nullptr;
  QCheckBox* LimitNumberLines = nullptr;
  QSpinBox* MaxChars = nullptr;
  QSpinBox* MaxLines = nullptr;
  QPushButton* PropertiesBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void UpdateControls();
};

}  // namespace descriptions
