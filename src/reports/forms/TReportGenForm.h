#pragma once
// "Report Generator": chooses a report's source (one of the program's lists, or a custom
// selection of the catalog tree), its columns, sorting and headings, its title, and
// whether it is printed or saved as a text file.
#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "jobs/Run.h"
#include "reports/CustomTree.h"
#include "reports/LineStream.h"
#include "reports/ReportGenValues.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeView;
class QGroupBox;

namespace browse {
class TIconCache;
}
namespace catalogio {
class TCatalogSession;
}
namespace settings {
class SettingsStore;
}

namespace reports {
class THeldReportJob;
class TPreviewForm;
}  // namespace reports

namespace reports::forms {

class TCustomTreeModel;
class TRepSettingsForm;

struct TReportGenContext {
  DBTree& tree;
  browse::TIconCache& icons;
  settings::SettingsStore& store;
  bool formattedSizes = true;
  QString layoutFolder;  // where layout files are looked for first (the catalog folder)
  // A custom report is refused while its search runs (nullptr: no search).
  const catalogio::TCatalogSession* session = nullptr;
  // How a custom report's export runs (the desktop: as a background job).
  jobs::TRun run = jobs::RunHere;
};

class TReportGenForm : public QDialog {
  Q_OBJECT
 public:
  // `button`: the source whose window's report button was used.
  TReportGenForm(const TReportGenContext& context, TReportSource button, QWidget* parent = nullptr);
  ~TReportGenForm() override;

  TReportSource Source() const { return source_; }
  void SetSource(TReportSource source);
  // BtnPrint: prints, or asks for a file and exports.
  void PrintOrExport();
  // BtnPreview: the report in the preview window, which prints it too.
  void Preview();
  // The preview window once a preview was asked for.
  TPreviewForm* PreviewForm() const { return preview_; }
  // The values as the controls show them.
  TReportGenValues Values() const;
  TCustomTree& CustomTree() { return *custom_; }

 protected:
  void done(int result) override;

 private:
  QWidget* CreateSourceGroup();
  QWidget* CreateLayoutGroup();
  QWidget* CreateCustomGroup();
  QWidget* CreateColumnsGroup();
  QWidget* CreateDestinationGroup();
  void ShowValues();
  void StoreColumns();
  void FillColumns();
  void MoveColumn(int delta);
  void CopyColumnsFromList();
  void UpdateControls();
  bool CanSort() const;
  // The report's list and stream options now; nothing when gathering was cancelled.
  struct TPrepared {
    TReportList list;
    TStreamOptions options;
    TGathered gathered;  // a custom report's items, released after the report
  };
  // A custom report's chains not in memory are left to be read as the report reaches them.
  std::optional<TPrepared> Prepare();
  // The stream options of the values now, for a report of `list`'s columns.
  TStreamOptions StreamOptions(const TReportList& list) const;
  // The report to print or preview, holding what it reads; nothing after a message or a
  // cancel.
  std::shared_ptr<THeldReportJob> MakeJob();
  void Print();
  void ShowPrinter();
  void MirrorHeaders(QCheckBox* from);

  TReportGenContext context_;
  TReportGenValues values_;
  std::unique_ptr<TCustomTree> custom_;
  std::array<std::optional<TReportList>, kSourceCount> lists_;
  TReportSource source_ = rsCatalog;
  TRepSettingsForm* settingsForm_ = nullptr;
  TPreviewForm* preview_ = nullptr;
  TCustomTreeModel* customModel_ = nullptr;
  bool mirroring_ = false;
  bool exporting_ = false;  // a custom report is being written (the dialog waits for it)

  QRadioButton* sourceRadio_[kSourceCount] = {};
  QRadioButton* listCheck_ = nullptr;
  QLineEdit* title_ = nullptr;
  QGroupBox *layoutGroup_ = nullptr, *customGroup_ = nullptr, *printerGroup_ = nullptr, *asciiGroup_ = nullptr;
  QRadioButton *noSorting_ = nullptr, *sortItems_ = nullptr;
  QCheckBox *catalogHeader_ = nullptr, *diskHeader_ = nullptr, *folderHeader_ = nullptr;
  QCheckBox *customCatalog_ = nullptr, *customDisk_ = nullptr, *customFolder_ = nullptr;
  QTreeView* treeView_ = nullptr;
  QListWidget* columns_ = nullptr;
  QPushButton *upBtn_ = nullptr, *downBtn_ = nullptr, *copyColumns_ = nullptr;
  QRadioButton *printCheck_ = nullptr, *exportCheck_ = nullptr;
  QLabel* printerData_ = nullptr;
  QComboBox* asciiSep_ = nullptr;
  QCheckBox* replaceDelimiter_ = nullptr;
  QLineEdit* delimiter_ = nullptr;
  QPushButton *btnPrint_ = nullptr, *btnPreview_ = nullptr;
};

}  // namespace reports::forms
