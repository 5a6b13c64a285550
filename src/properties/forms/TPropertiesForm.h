#pragma once
// "Properties": everything the catalog knows about a file, folder or archive, disk or
// catalog, with its description and (files and folders) its category and flags to edit.
// The texts come from properties::Pages; OK writes the edits back.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

#include "properties/ItemEdits.h"
#include "properties/PropertyPages.h"

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace browse {
class TIconCache;
}

namespace properties::forms {

class TAdvDiskForm;

class TPropertiesForm : public QDialog {
  Q_OBJECT
 public:
  TPropertiesForm(browse::TIconCache& icons, const QFont& descriptionFont,
                  QWidget* parent = nullptr);

  // Fills the pages for the subject and shows the dialog modally; OK writes the edits
  // back. True when it was closed with OK.
  bool Execute(const TSubject& subject);
  // The filling step alone (tests look at the pages without running the dialog).
  void Fill(const TSubject& subject);
  // OK's writing back; true when anything changed.
  bool WriteBack();
  void SetDescriptionFont(const QFont& font);

  // "&Edit" beside a category list: Categories Setup (true when closed with OK); the
  // pages are then filled again from the records.
  std::function<bool()> EditCategories;

  QTabWidget* PageControl;
  // One per page kind shown (nullptr when not shown): file, folder, disk, catalog.
  struct TPageControls {
    QWidget* sheet = nullptr;
    QPlainTextEdit* memo = nullptr;
    QComboBox* categoryList = nullptr;
    QPushButton* flagsBtn = nullptr;
    QMenu* flagsMenu = nullptr;
    TCategoryChoice choice;
    // The category byte the controls stand for now.
    uint8_t Category() const;
  };
  TPageControls FileSheet, DirectorySheet, DiskSheet, CatalogSheet;
  QPushButton* DiskAdvButton = nullptr;
  TAdvDiskForm* AdvDiskForm;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

 private:
  QWidget* BuildPage(const TPage& page, int number, TPageControls& controls);
  void AddCategoryRow(QWidget* sheet, class QGridLayout* grid, int row, int number,
                      TItemHeader* rec, TPageControls& controls);
  QPixmap PageIcon(const TPage& page) const;

  browse::TIconCache& icons_;
  QFont descFont_;
  TSubject subject_;
};

}  // namespace properties::forms
