// The status bar with its four panels and light, and the enabled state of the commands.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTreeView>

#include "catalogfile/CatalogReader.h"
#include "browse/StatusTexts.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "search/forms/TSearchForm.h"
#include "model/ItemLists.h"
#include "uiservices/UiServices.h"
#include "util/StreamErrors.h"

namespace {

// The values index the colour table in Light, so both must keep the same order: green for idle,
// red for busy, amber for a search.
enum TLight { lgIdle, lgBusy, lgSearch };

QPixmap Light(TLight light) {
  static const QColor kColors[] = {QColor(0x4c, 0xaf, 0x50), QColor(0xe5, 0x39, 0x35),
                                   QColor(0xff, 0xb3, 0x00)};
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(kColors[light].darker(150));
  painter.setBrush(kColors[light]);
  // The circle is set in by one pixel on each side of the 12 pixel square, which leaves room for
  // the smoothed outline.
  painter.drawEllipse(QRectF(1, 1, 10, 10));
  return p;
}

}  // namespace

void TMainForm::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(true);
  // Stretch shares out the spare width: panels 1 and 2 get it at 7 to 3, so 400 spare pixels give
  // about 280 and 120. The other two have stretch 0 and a fixed width set below.
  for (int i = 0; i < 4; ++i) {
    statusPanels_[i] = new QLabel(bar);
    statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    statusPanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Item names and descriptions can hold characters that look like markup; plain text shows them
    // as they are.
    statusPanels_[i]->setTextFormat(Qt::PlainText);
    bar->addWidget(statusPanels_[i], i == 1 ? 7 : i == 2 ? 3 : 0);
  }
  statusPanels_[0]->setAlignment(Qt::AlignCenter);
  statusPanels_[0]->setFixedWidth(75);
  statusPanels_[3]->setFixedWidth(33);
  statusPanels_[3]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  statusPanels_[3]->setIndent(5);
  statusPanels_[1]->installEventFilter(this);
  // Without a small minimum of its own a label asks for the width of its whole text, and a long
  // path would keep the window from being made narrower. UpdateStatusBar later raises the minimum
  // of panel 2 to fit its totals.
  for (QLabel* panel : {statusPanels_[1], statusPanels_[2]}) panel->setMinimumWidth(20);
}

QString TMainForm::StatusPanelText(int panel) const {
  return panel >= 0 && panel < 4 ? statusPanels_[panel]->text() : QString();
}

// A text stays in panel 1 until a call with an empty text ends it. The text is stored first
// because UpdateStatusBar looks at it to decide whether the panel is free for the item
// description.
void TMainForm::ShowWorkingStatus(const QString& text, bool busy) {
  workingStatus_ = text;
  if (text.isEmpty()) {
    UpdateStatusBar();
    return;
  }
  statusPanels_[1]->setText(text);
  statusPanels_[3]->setPixmap(Light(busy ? lgBusy : lgIdle));
  // Painted at once, since the work announced here may keep the event loop from running and a
  // normal update would come too late to be seen.
  statusPanels_[1]->repaint();
  statusPanels_[3]->repaint();
}

// Panels 0, 2 and 3 are refreshed at each call, panel 1 just when no working text occupies it.
void TMainForm::UpdateStatusBar() {
  DBNode* selected = SelectedNode();
  statusPanels_[0]->setText(browse::CatalogStateText(selected));
  if (workingStatus_.isEmpty()) {
    // The focused line while the list has the focus, else the selected tree node.
    TItemHeader* rec = lastFocus_ && lastFocus_ != tree_ && CurrentRow() >= 0
                           ? FocusedRecord()
                           : (selected ? selected->Data : nullptr);
    // The text of a folder counts its contents, so its subfolders have to be read first. A read
    // error is not reported here, because this runs on mere focus changes.
    if (rec && rec != UpItem() && AsFolder(rec) && rec->Node) {
      try {
        EnsureSubfolders(rec->Node, false, false);
      } catch (const EStreamError&) {
        // The description counts what could be read.
      }
    }
    statusPanels_[1]->setText(browse::ItemStatusText(rec));
  }
  // Selected lines are totalled when there are any, otherwise the whole list.
  const std::vector<TItemHeader*> selectedLines = SelectedRecords();
  QLabel* totals = statusPanels_[2];
  totals->setText(selectedLines.empty() ? browse::TotalsText(listModel_->Records(), false)
                                        : browse::TotalsText(selectedLines, true));
  // The totals are never cut; the item text gives way first.
  totals->setMinimumWidth(totals->fontMetrics().horizontalAdvance(totals->text()) +
                          2 * totals->frameWidth() + 8);
  // A working text outranks a running search: with both present the light is red, and it turns
  // amber once the text is cleared.
  const TLight light = !workingStatus_.isEmpty()  ? lgBusy
                       : session_.SearchRunning() ? lgSearch
                                                  : lgIdle;
  statusPanels_[3]->setPixmap(Light(light));
}

// Brings all commands in line with the tree, the list and the focus. It does nothing while busy_
// is raised, so code that changes several of them raises the counter, lowers it again and then
// calls this once.
void TMainForm::RefreshCommands() {
  if (busy_ > 0 || ShuttingDown()) return;
  DBNode* selected = SelectedNode();
  TItemHeader* rec = selected ? selected->Data : nullptr;
  const bool anyCatalog = !session_.Tree().roots().empty();
  // There is a level to go back to for any selected record except a catalog, which is the top of
  // its tree.
  const bool back = rec && !AsCatalog(rec);
  const TCatalogRec* cat = NodeCatalog(selected);
  Action("MenuBackLevel")->setEnabled(back);
  Action("MenuSave")->setEnabled(cat && cat->Modified);
  for (const char* name : {"MenuSaveAs", "MenuClose", "MenuCloseAll", "MenuAddDisk",
                           "MenuCatManager", "MenuSearch", "MenuReportGen"})
    Action(name)->setEnabled(anyCatalog);
  if (!anyCatalog && searchForm_) searchForm_->hide();
  RefreshListCommands(anyCatalog);
  RefreshItemCommands(anyCatalog);
  RefreshDescriptionCommands(anyCatalog);
  RefreshCompareCommands(anyCatalog);

  const bool lines = listModel_->rowCount() > 0;
  for (QAction* a : styleGroup_->actions()) a->setEnabled(lines);
  static const char* const kStyleActions[] = {"MenuLargeIcon", "MenuSmallIcon", "MenuList",
                                              "MenuDetails"};
  // The view style indexes the names above, so their order must match the values of
  // browse::TViewStyle. setChecked emits toggled but not triggered.
  Action(kStyleActions[viewStyle_])->setChecked(true);

  const int key = DiskMode() ? sort_.diskKey : sort_.fileKey;
  // Action names count from 1, keys from 0: key 2 checks MenuSort3. The toolbar has buttons for
  // the first four keys alone, so with key 5 the menu shows the sort order and no sort button is
  // checked.
  for (int i = 1; i <= 8; ++i) {
    QAction* a = Action(QStringLiteral("MenuSort%1").arg(i));
    a->setEnabled(lines);
    a->setChecked(i - 1 == key);
  }
  for (int i = 1; i <= 4; ++i) {
    QAction* a = Action(QStringLiteral("ButtonSort%1").arg(i));
    a->setEnabled(lines);
    a->setChecked(i - 1 == key);
  }
  Action("MenuReverseSort")->setEnabled(lines);
  Action("MenuReverseSort")->setChecked(sort_.reverse);

  QAction* rename = Action("MenuRenameItem");
  // Before any widget has had the focus the tree counts as active. Renaming then means the catalog
  // if one is selected; in the other cases the command is named for disks and needs a level above
  // or a current line.
  const bool treeActive = lastFocus_ == tree_ || !lastFocus_;
  if (treeActive && rec && AsCatalog(rec)) {
    rename->setText("&Rename Catalog");
    rename->setEnabled(true);
  } else {
    rename->setText("&Rename Disk");
    rename->setEnabled(back || CurrentRow() >= 0);
  }
  RefreshFileCommands();
  RefreshJobCommands(selected);
}
