/*
 * Runs the properties dialog: Fill turns the pages from properties::Pages into tab sheets, and
 * WriteBack stores the edited descriptions, categories and flags. Both work on subject_, the item
 * last filled in, and on four TPageControls, whose sheet pointer tells whether that page is shown.
 * Fill throws the old sheets away and builds new ones, so pointers to widgets on a sheet last only
 * until the next call. Execute ties the steps together and writes only after OK.
 */
#include "properties/forms/TPropertiesForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "browse/ItemTexts.h"
#include "categories/CategoryAssign.h"
#include "categories/CategoryBits.h"
#include "mainwindow/TIconCache.h"
#include "media/MediaKinds.h"
#include "properties/forms/TAdvDiskForm.h"

namespace properties::forms {

namespace {

constexpr int kIconSize = 32;

// The attribute boxes of the file and folder pages: bit and caption.
constexpr struct {
  // Tested against the attribute byte of the page. The name gets the page number appended, so the
  // Hidden box of the folder page is "AttrHidden2".
  uint8_t bit;
  const char* name;
  const char* caption;
} kAttributes[] = {{32, "AttrArchive", "Archive"},
                   {2, "AttrHidden", "Hidden"},
                   {4, "AttrSystem", "System"},
                   {1, "AttrReadOnly", "Read-Only"}};

}  // namespace

// Works on a copy, so the stored choice keeps the state it was filled with. Flags and menu actions
// are matched by position, which holds because AddCategoryRow adds one action per flag in the same
// order.
uint8_t TPropertiesForm::TPageControls::Category() const {
  TCategoryChoice now = choice;
  if (flagsMenu) {
    const QList<QAction*> actions = flagsMenu->actions();
    for (int i = 0; i < now.flags.size() && i < actions.size(); ++i)
      now.flags[i].checked = actions[i]->isChecked();
  }
  return now.Compose(categoryList ? categoryList->currentIndex() : 0);
}

// The icon cache is kept by reference and must outlive the dialog; the font is copied.
TPropertiesForm::TPropertiesForm(browse::TIconCache& icons, const QFont& descriptionFont,
                                 QWidget* parent)
    : QDialog(parent), icons_(icons), descFont_(descriptionFont) {
  setWindowTitle(QStringLiteral("Properties"));
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  OKBtn->setObjectName("OKBtn");
  CancelBtn->setObjectName("CancelBtn");
  OKBtn->setDefault(true);
  OKBtn->setAutoDefault(false);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* all = new QVBoxLayout(this);
  all->addWidget(PageControl, 1);
  all->addLayout(buttons);
  // One form serves all openings: the Advanced button fills it anew before showing it.
  AdvDiskForm = new TAdvDiskForm(this);
  resize(440, 520);
}

// Takes effect at the next Fill; memos already built keep their font.
void TPropertiesForm::SetDescriptionFont(const QFont& font) { descFont_ = font; }

// Reads subject_ as well as the page, so subject_ must already be set to the item the page was
// made for.
QPixmap TPropertiesForm::PageIcon(const TPage& page) const {
  int index = browse::fiDocument;
  switch (page.kind) {
    case TPageKind::File:
      index = icons_.FileIcon(page.name);
      break;
    case TPageKind::Folder:
      return icons_.NodeIcon(subject_.node).pixmap(kIconSize);
    case TPageKind::Catalog:
      index = browse::fiCatalog;
      break;
    // Disk pages prefer the icon of the node. A medium without a node gets a drive icon, found by
    // adding its kind's offset to fiDriveFirst, and with neither of them the document icon set
    // above remains.
    default: {
      DBNode* disk = SubjectDiskNode(subject_);
      if (disk) return icons_.NodeIcon(disk).pixmap(kIconSize);
      if (subject_.medium)
        return icons_.Icon(browse::fiDriveFirst +
                           static_cast<int>(media::DriveIconOf(subject_.medium->MediaKind)))
            .pixmap(kIconSize);
    }
  }
  return icons_.Icon(index).pixmap(kIconSize);
}

// Builds the category list, the flags menu and the edit button for rec, and leaves in c what
// Category needs to put the byte together again.
void TPropertiesForm::AddCategoryRow(QWidget* sheet, QGridLayout* grid, int row, int number,
                                     TItemHeader* rec, TPageControls& c) {
  const uint8_t* byte = categories::CategoryByte(rec);
  // A record without a category byte is treated as if the byte were 0.
  c.choice = CategoryChoiceOf(categories::ItemCatalog(rec), byte ? *byte : 0);
  c.categoryList = new QComboBox(sheet);
  c.categoryList->setObjectName(QStringLiteral("CategoryList%1").arg(number));
  // The items follow the order of the entries, since both the selected index and the index later
  // given to Compose count in it.
  for (const auto& e : c.choice.entries) c.categoryList->addItem(e.text);
  c.categoryList->setCurrentIndex(c.choice.selected);
  c.categoryList->setEnabled(c.choice.enabled);
  c.flagsBtn = new QPushButton(QStringLiteral("&Flags"), sheet);
  c.flagsBtn->setObjectName(QStringLiteral("FlagsBtn%1").arg(number));
  c.flagsMenu = new QMenu(c.flagsBtn);
  for (const auto& f : c.choice.flags) {
    QAction* a = c.flagsMenu->addAction(f.name);
    a->setCheckable(true);
    a->setChecked(f.checked);
    a->setData(f.flag);
  }
  c.flagsBtn->setMenu(c.flagsMenu);
  c.flagsBtn->setEnabled(!c.choice.flags.isEmpty());
  auto* edit = new QPushButton(QStringLiteral("&Edit"), sheet);
  edit->setObjectName(QStringLiteral("EditCatBtn%1").arg(number));
  connect(edit, &QPushButton::clicked, this, [this] {
    // Categories Setup changes what the lists offer: everything is read again.
    if (EditCategories && EditCategories()) Fill(subject_);
  });
  auto* line = new QHBoxLayout;
  line->addWidget(c.categoryList, 1);
  line->addWidget(c.flagsBtn);
  line->addWidget(edit);
  grid->addWidget(new QLabel(QStringLiteral("Category:"), sheet), row, 0);
  grid->addLayout(line, row, 1);
}

// Builds one sheet and notes its editable controls in c. The number ends the object names of the
// widgets that exist on several pages, such as "Memo1" and "Memo3". The sheet has no parent until
// Fill adds it as a tab.
QWidget* TPropertiesForm::BuildPage(const TPage& page, int number, TPageControls& c) {
  auto* sheet = new QWidget;
  c.sheet = sheet;
  auto* icon = new QLabel(sheet);
  icon->setObjectName(QStringLiteral("IconImage%1").arg(number));
  icon->setPixmap(PageIcon(page));
  // An archive member's name holds its folders.
  auto* name = new QLabel(page.kind == TPageKind::File ? browse::ShownPath(page.name) : page.name, sheet);
  name->setObjectName(QStringLiteral("NameLabel%1").arg(number));
  // Names come from the catalogued disks; plain text keeps one that looks like markup from being
  // rendered as such.
  name->setTextFormat(Qt::PlainText);
  auto* head = new QHBoxLayout;
  head->addWidget(icon);
  head->addWidget(name, 1);

  auto* grid = new QGridLayout;
  int row = 0;
  for (const TField& f : page.fields) {
    auto* caption = new QLabel(f.caption, sheet);
    const bool path = f.key == "location" || f.key == "virtual_root";
    const QString text = path ? browse::ShownPath(f.text) : f.text;
    auto* value = new QLabel(text, sheet);
    value->setObjectName(f.control);
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label must exist before the path is shortened, because its own font metrics measure the
    // 300 pixels. The tooltip keeps the whole path.
    if (f.key == "location") {
      // A long path loses its beginning, as a path label does.
      value->setText(value->fontMetrics().elidedText(text, Qt::ElideLeft, 300));
      value->setToolTip(text);
    }
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row++, 1);
  }
  // Only files and folders get a category row. Its record is the entry itself for a file and the
  // node's record for a folder, the same ones WriteBack stores to.
  if (page.kind == TPageKind::File || page.kind == TPageKind::Folder) {
    TItemHeader* rec = page.kind == TPageKind::File ? static_cast<TItemHeader*>(subject_.entry)
                                                    : subject_.node->Data;
    AddCategoryRow(sheet, grid, row++, number, rec, c);
  }
  auto* all = new QVBoxLayout(sheet);
  all->addLayout(head);
  all->addLayout(grid);
  if (page.hasAttributes) {
    auto* attrs = new QHBoxLayout;
    for (const auto& a : kAttributes) {
      auto* box = new QCheckBox(QString::fromLatin1(a.caption), sheet);
      box->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(a.name)).arg(number));
      box->setChecked(page.attributes & a.bit);
      // Together with the focus policy this makes the box read-only without the greyed look of a
      // disabled one.
      box->setAttribute(Qt::WA_TransparentForMouseEvents);
      box->setFocusPolicy(Qt::NoFocus);
      attrs->addWidget(box);
    }
    all->addLayout(attrs);
  }
  const TDiskRec* disk = page.kind == TPageKind::Disk ? SubjectDisk(subject_) : nullptr;
  if (page.kind == TPageKind::Disk) {
    auto* compressed = new QCheckBox(QStringLiteral("Volume is Compressed"), sheet);
    compressed->setObjectName("CompressedBox");
    // Without a disk record the box stays unchecked.
    compressed->setChecked(disk && (disk->Kind & ifCompressed));
    compressed->setAttribute(Qt::WA_TransparentForMouseEvents);
    compressed->setFocusPolicy(Qt::NoFocus);
    DiskAdvButton = new QPushButton(QStringLiteral("Advanced >>"), sheet);
    DiskAdvButton->setObjectName("DiskAdvButton");
    // The page is captured by value: the reference points into a list that is gone once Fill
    // returns, long before a click. The button stays disabled while the nested dialog runs.
    connect(DiskAdvButton, &QPushButton::clicked, this, [this, page] {
      DiskAdvButton->setEnabled(false);
      AdvDiskForm->Fill(subject_, PageIcon(page));
      AdvDiskForm->exec();
      DiskAdvButton->setEnabled(true);
    });
    auto* line = new QHBoxLayout;
    line->addWidget(compressed);
    line->addStretch();
    line->addWidget(DiskAdvButton);
    all->addLayout(line);
  }
  auto* descLabel = new QLabel(page.descriptionCaption, sheet);
  c.memo = new QPlainTextEdit(sheet);
  c.memo->setObjectName(QStringLiteral("Memo%1").arg(number));
  c.memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  c.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  c.memo->setFont(descFont_);
  c.memo->setPlainText(page.description);
  // The caption's "&" shortcut, as in "Disk D&escription:", moves the focus to the memo through
  // this link.
  descLabel->setBuddy(c.memo);
  // A medium not in a catalog has no description to edit.
  if (page.kind == TPageKind::Disk && !subject_.node) {
    descLabel->setEnabled(false);
    c.memo->setEnabled(false);
    c.memo->setBackgroundRole(QPalette::Button);
  }
  all->addWidget(descLabel);
  all->addWidget(c.memo, 1);
  return sheet;
}

void TPropertiesForm::Fill(const TSubject& subject) {
  // Set before any page is built, as BuildPage and PageIcon read it.
  subject_ = subject;
  // This only takes the tabs out and does not delete the sheets, so the loop below has to dispose
  // of them.
  PageControl->clear();
  for (TPageControls* c : {&FileSheet, &DirectorySheet, &DiskSheet, &CatalogSheet}) {
    // Filling again may come from a button on the old sheet: it goes once that is over,
    // out of the dialog already.
    if (c->sheet) {
      c->sheet->hide();
      c->sheet->setParent(nullptr);
      c->sheet->deleteLater();
    }
    *c = TPageControls{};
  }
  // The button belonged to the old disk sheet; BuildPage sets it again if there is a disk page.
  DiskAdvButton = nullptr;
  for (const TPage& page : Pages(subject)) {
    // The catalog page is the default here; the other kinds replace all three values in the
    // switch.
    TPageControls* c = &CatalogSheet;
    int number = 4;
    const char* name = "CatalogSheet";
    switch (page.kind) {
      case TPageKind::File:
        c = &FileSheet, number = 1, name = "FileSheet";
        break;
      case TPageKind::Folder:
        c = &DirectorySheet, number = 2, name = "DirectorySheet";
        break;
      case TPageKind::Disk:
        c = &DiskSheet, number = 3, name = "DiskSheet";
        break;
      default:
        break;
    }
    QWidget* sheet = BuildPage(page, number, *c);
    sheet->setObjectName(QString::fromLatin1(name));
    PageControl->addTab(sheet, page.tab);
  }
  PageControl->setCurrentIndex(0);
  // Puts the cursor into the description on the first tab. The order of this list matches the tab
  // order of Pages, so the first memo found is the one in view.
  for (TPageControls* c : {&FileSheet, &DirectorySheet, &DiskSheet, &CatalogSheet})
    if (c->memo) {
      c->memo->setFocus();
      break;
    }
}

// True means closed with OK, even if nothing was edited, since the result of WriteBack is not
// passed on. After Cancel nothing is written.
bool TPropertiesForm::Execute(const TSubject& subject) {
  Fill(subject);
  if (exec() != QDialog::Accepted) return false;
  WriteBack();
  return true;
}

// Stores the edits of all sheets shown, not just the current tab: for a file in a folder this
// covers the file, its folder and the disk. Fill must have run before, as the sheets and subject_
// come from it.
bool TPropertiesForm::WriteBack() {
  bool changed = false;
  if (FileSheet.sheet) {
    // The |= always evaluates its right side, so each store runs even after an earlier one
    // reported a change; a short-circuiting || would skip it.
    changed |= StoreCategory(subject_.entry, FileSheet.Category());
    changed |= StoreDescription(subject_.node, subject_.entry, FileSheet.memo->toPlainText());
  }
  if (DirectorySheet.sheet) {
    changed |= StoreDescription(subject_.node, nullptr, DirectorySheet.memo->toPlainText());
    changed |= StoreCategory(subject_.node->Data, DirectorySheet.Category());
  }
  // A medium without a node has no record in the tree to write to, and its memo was disabled.
  if (DiskSheet.sheet && subject_.node)
    changed |= StoreDescription(SubjectDiskNode(subject_), nullptr, DiskSheet.memo->toPlainText());
  if (CatalogSheet.sheet)
    changed |= StoreDescription(subject_.node, nullptr, CatalogSheet.memo->toPlainText());
  return changed;
}

}  // namespace properties::forms
