/*
 * Edits the toolbar layout as a list: the buttons run an operation on layout_, which yields the
 * row to select, and Commit then writes the layout to the settings, rebuilds the list and notifies
 * the owner. Adding an unused button takes two steps: Function remembers it in placing_, and the
 * event filter waits for a click or SPACE to name its place. While placing_ is -1 the filter
 * passes events through. The delegate paints rows from the code and the placing mark that Fill
 * stores in each item.
 */
#include "settings/forms/TToolbarEditor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "uiservices/forms/WidgetNames.h"

namespace settings::forms {

namespace {

using ui::forms::Button;

constexpr int kCodeRole = Qt::UserRole;
constexpr int kPlacingRole = Qt::UserRole + 1;
constexpr int kSeparatorHeight = 16;
constexpr int kButtonHeight = 28;
constexpr int kFrame = 25;

QString DividerText() { return QStringLiteral("Unused Buttons"); }

// Measuring and painting the divider share this font, so the row height fits the bold text.
QFont BoldFont(QFont font) {
  font.setBold(true);
  return font;
}

// Separators as a sunken line, the divider as a grey bar, buttons as picture and hint.
class EntryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int code = index.data(kCodeRole).toInt();
    const int width = option.rect.width();
    if (code == kLayoutSeparator) return {width, kSeparatorHeight};
    if (code == kLayoutDivider) return {width, QFontMetrics(BoldFont(option.font)).height() + 4};
    // Large fonts grow the row: a font height of 30 gives 34 instead of 28.
    return {width, std::max(kButtonHeight, option.fontMetrics.height() + 4)};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int code = index.data(kCodeRole).toInt();
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    p->save();
    if (code == kLayoutDivider) {
      p->fillRect(r, Qt::gray);
      p->setFont(BoldFont(option.font));
      p->setPen(Qt::yellow);
      p->drawText(r, Qt::AlignCenter, DividerText());
      if (selected) p->drawRect(r.adjusted(0, 0, -1, -1));
      p->restore();
      return;
    }
    p->fillRect(r, selected ? pal.highlight() : pal.base());
    if (code == kLayoutSeparator) {
      const int y = r.center().y();
      p->setPen(pal.color(QPalette::Dark));
      p->drawLine(r.left() + 4, y, r.right() - 4, y);
      p->setPen(pal.color(QPalette::Light));
      p->drawLine(r.left() + 4, y + 1, r.right() - 4, y + 1);
      p->restore();
      return;
    }
    // In a 28-pixel row the frame starts (28 - 25) / 2 = 1 pixel down; the icon gets 19 x 19
    // pixels inside it and the text begins 33 pixels from the left.
    const QRect frame(r.left() + 2, r.top() + (r.height() - kFrame) / 2, kFrame, kFrame);
    p->setPen(pal.color(QPalette::Mid));
    p->drawRect(frame.adjusted(0, 0, -1, -1));
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) icon.paint(p, frame.adjusted(3, 3, -3, -3));
    const bool placing = index.data(kPlacingRole).toBool();
    p->setPen(placing ? QColor(Qt::darkRed)
                      : pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p->drawText(r.adjusted(kFrame + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                index.data(Qt::DisplayRole).toString());
    p->restore();
  }
};

}  // namespace

TToolbarEditor::TToolbarEditor(TSettings& settings, std::function<void()> changed,
                               QWidget* parent)
    : QGroupBox("Customize Toolbar", parent), s_(settings), changed_(std::move(changed)) {
  setObjectName("ToolbarEditor");
  ToolbarBox = new QListWidget;
  ToolbarBox->setObjectName("ToolbarBox");
  // A view does not own its delegate, so the list is made its parent to delete it.
  ToolbarBox->setItemDelegate(new EntryDelegate(ToolbarBox));
  ToolbarBox->setSelectionMode(QAbstractItemView::SingleSelection);
  // Key presses reach the list itself but mouse presses its viewport, so both are watched.
  ToolbarBox->installEventFilter(this);
  ToolbarBox->viewport()->installEventFilter(this);
  ToolbarUp = Button("ToolbarUp", "&Up");
  ToolbarDown = Button("ToolbarDown", "&Down");
  ToolbarFunction = Button("ToolbarFunction", "&Remove");
  ToolbarAddSep = Button("ToolbarAddSep", "Add &Separator");
  ToolbarReset = Button("ToolbarReset", "R&eset");
  ToolbarAddLabel = new QLabel;
  ToolbarAddLabel->setObjectName("ToolbarAddLabel");
  ToolbarAddLabel->setWordWrap(true);
  ToolbarAddLabel->hide();

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {ToolbarUp, ToolbarDown, ToolbarFunction, ToolbarAddSep, ToolbarReset})
    buttons->addWidget(b);
  buttons->addWidget(ToolbarAddLabel);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(ToolbarBox, 1);
  layout->addLayout(buttons);

  connect(ToolbarBox, &QListWidget::currentRowChanged, this, [this] { RefreshButtons(); });
  connect(ToolbarUp, &QPushButton::clicked, this,
          [this] { Commit(layout_.Move(Selected(), -1)); });
  connect(ToolbarDown, &QPushButton::clicked, this,
          [this] { Commit(layout_.Move(Selected(), +1)); });
  connect(ToolbarAddSep, &QPushButton::clicked, this,
          [this] { Commit(layout_.AddSeparator(Selected())); });
  connect(ToolbarFunction, &QPushButton::clicked, this, &TToolbarEditor::Function);
  connect(ToolbarReset, &QPushButton::clicked, this, [this] {
    layout_ = TToolbarLayout::FromStored({});
    Commit(0);
  });
  Load();
}

void TToolbarEditor::SetFaces(TButtonFaces faces) {
  faces_ = std::move(faces);
  Fill(Selected());
}

void TToolbarEditor::Load() {
  layout_ = TToolbarLayout::FromStored(s_.CustomToolbar);
  // The reloaded layout may be shorter: a placing_ of 12 with 10 entries becomes 9, which keeps it
  // a valid index.
  if (Placing()) placing_ = std::min(placing_, layout_.Count() - 1);
  Fill(0);
}

int TToolbarEditor::Selected() const { return ToolbarBox->currentRow(); }

TButtonFace TToolbarEditor::FaceOf(int code) const {
  const TToolbarButtonDef* b = ToolbarButtonOfTag(code);
  // A code without a button gives an empty face; without faces_ the button's own name stands in,
  // with no picture.
  if (!b) return {};
  if (faces_) return faces_(*b);
  return {QIcon(), QString::fromLatin1(b->button)};
}

void TToolbarEditor::Fill(int select) {
  ToolbarBox->clear();
  for (int i = 0; i < layout_.Count(); ++i) {
    const int code = layout_.At(i);
    auto* item = new QListWidgetItem;
    item->setData(kCodeRole, code);
    item->setData(kPlacingRole, i == placing_);
    if (code == kLayoutDivider) {
      item->setText(DividerText());
    } else if (code == kLayoutSeparator) {
      item->setText(QStringLiteral("(separator)"));
    } else {
      const TButtonFace face = FaceOf(code);
      item->setText(face.hint);
      item->setIcon(face.icon);
    }
    ToolbarBox->addItem(item);
  }
  // With no row selected, select is -1 and becomes 0. The layout needs at least one entry, or the
  // bounds given to clamp would cross.
  ToolbarBox->setCurrentRow(std::clamp(select, 0, layout_.Count() - 1));
  RefreshButtons();
}

void TToolbarEditor::RefreshButtons() {
  const int i = Selected();
  const bool placing = Placing();
  for (QPushButton* b : {ToolbarUp, ToolbarDown, ToolbarFunction, ToolbarAddSep, ToolbarReset})
    b->setVisible(!placing);
  ToolbarAddLabel->setVisible(placing);
  ToolbarUp->setEnabled(layout_.CanMove(i, -1));
  ToolbarDown->setEnabled(layout_.CanMove(i, +1));
  // With the divider at row 10, row 9 offers Remove and row 11 Add; the divider itself and an
  // empty selection disable the button.
  ToolbarFunction->setText(i < layout_.Divider() ? "&Remove" : "&Add");
  ToolbarFunction->setEnabled(!layout_.IsDivider(i) && i >= 0);
  ToolbarAddSep->setEnabled(layout_.CanAddSeparator(i));
}

// The settings are written before changed_ runs, so the callback finds the new layout and the
// modified mark.
void TToolbarEditor::Commit(int select) {
  s_.CustomToolbar = layout_.ToStored();
  s_.SettingsModified = true;
  Fill(select);
  if (changed_) changed_();
}

void TToolbarEditor::Function() {
  const int i = Selected();
  if (layout_.CanRemove(i)) {
    Commit(layout_.Remove(i));
    return;
  }
  // Ends here for the divider, for no selection (-1) and for toolbar entries that cannot be
  // removed; only unused buttons go on to be placed.
  if (i <= layout_.Divider()) return;
  placing_ = i;
  ToolbarAddLabel->setText(QStringLiteral("Click with mouse or press SPACE button on place to "
                                          "insert the %1 button (ESC to cancel).")
                               .arg(FaceOf(layout_.At(i)).hint));
  Fill(i);
  // The clicked button has just been hidden, and SPACE is caught only while the list has the
  // focus.
  ToolbarBox->setFocus();
}

void TToolbarEditor::PlaceAt(int index) {
  // A refused place keeps the placement going, so the user can try another.
  if (!layout_.CanPlace(placing_, index)) return;
  const int placed = layout_.Place(placing_, index);
  // Cleared before Commit, whose Fill would otherwise mark a row and keep the buttons hidden.
  placing_ = -1;
  Commit(placed);
}

void TToolbarEditor::EndPlacement() {
  if (!Placing()) return;
  placing_ = -1;
  Fill(Selected());
}

bool TToolbarEditor::eventFilter(QObject* watched, QEvent* event) {
  if (!Placing()) return QGroupBox::eventFilter(watched, event);
  if (watched == ToolbarBox->viewport() && event->type() == QEvent::MouseButtonPress) {
    const QModelIndex at = ToolbarBox->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    // A click beside the rows is swallowed too and leaves the placement open.
    if (at.isValid()) PlaceAt(at.row());
    return true;
  }
  if (watched == ToolbarBox && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    PlaceAt(Selected());
    return true;
  }
  // Arrow keys pass, so the place for SPACE can be chosen; ESC travels up to the dialog, whose
  // done ends the placement.
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace settings::forms
