/*
 * Edits one item's description beside a viewer for description files found on its medium. A search
 * fills the combo box and, in parallel, the list of file entries; the chosen row then picks the
 * entry to load into the viewer. The search and each load first ask the medium finder, quietly on
 * opening and interactively afterwards. The form doesn't write the description back: the caller
 * reads the text and its modified flag. Window position and pane height are restored on
 * construction and stored on destruction.
 */
#include "descriptions/forms/TDescAssistForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include "descriptions/DescFileView.h"
#include "descriptions/DescFinder.h"
#include "descriptions/DescWriteBack.h"
#include "media/MediumPath.h"
#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"
#include "uiservices/forms/WidgetNames.h"
#include "util/StreamErrors.h"
#include "util/Text.h"

namespace descriptions {

namespace {

const QString kPosValue = QStringLiteral("DescAssistWndPos");

using ui::forms::Named;

QPlainTextEdit* TextPane(QWidget* parent, const char* name, const QFont& font) {
  auto* pane = Named(new QPlainTextEdit(parent), name);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setFont(font);
  return pane;
}

QIcon ItemIcon(DBNode* node, TFileEntryRec* entry) {
  QStyle* style = QApplication::style();
  // The entry is tested first: for a file, the node is only the disk or folder holding it and
  // would give the wrong icon.
  if (entry) return style->standardIcon(QStyle::SP_FileIcon);
  if (AsDisk(node->Data)) return style->standardIcon(QStyle::SP_DriveHDIcon);
  return style->standardIcon(QStyle::SP_DirIcon);
}

}  // namespace

TDescAssistForm::TDescAssistForm(settings::TSettings& settings, DBNode* node,
                                 TFileEntryRec* entry, QWidget* parent)
    : QDialog(parent), settings_(settings), node_(node), finder_(media::FindDiskRootFolder) {
  setObjectName("DescAssistForm");
  setWindowTitle("Description Assistant");
  setSizeGripEnabled(true);

  IconImage = Named(new QLabel(this), "IconImage");
  IconImage->setPixmap(ItemIcon(node, entry).pixmap(32, 32));
  NameLabel = Named(new QLabel(this), "NameLabel");
  NameLabel->setText(entry ? util::DisplayText(entry->name().toByteArray())
                           : util::DisplayText(node->Text));
  QFont bold = NameLabel->font();
  bold.setBold(true);
  NameLabel->setFont(bold);

  DescMemo = TextPane(this, "DescMemo", settings::forms::ToQFont(settings.FontOfSlot(2)));
  // The editor works with "\n" while the catalog text uses "\r\n"; Description() converts back.
  DescMemo->setPlainText(ItemDescription(node, entry).replace(QStringLiteral("\r\n"), "\n"));
  // From here on the modified flag stands for the user's edits, which reject() and
  // DescriptionModified() rely on.
  DescMemo->document()->setModified(false);
  DescLabel = Named(new QLabel("Description files:", this), "DescLabel");
  FilesCombo = Named(new QComboBox(this), "FilesCombo");
  FilesCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  DescLabel->setBuddy(FilesCombo);
  SearchBtn = Named(new QPushButton("Get &Files", this), "SearchBtn");
  FileMemo = TextPane(this, "FileMemo", settings::forms::ToQFont(settings.FontOfSlot(3)));
  FileMemo->setReadOnly(true);
  FileMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  auto* filePane = new QWidget(this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(DescLabel);
  fileRow->addWidget(FilesCombo, 1);
  fileRow->addWidget(SearchBtn);
  auto* fileLayout = new QVBoxLayout(filePane);
  fileLayout->setContentsMargins(0, 0, 0, 0);
  fileLayout->addLayout(fileRow);
  fileLayout->addWidget(FileMemo, 1);
  GrabBar = Named(new QSplitter(Qt::Vertical, this), "GrabBar");
  GrabBar->addWidget(DescMemo);
  GrabBar->addWidget(filePane);
  GrabBar->setChildrenCollapsible(false);

  RedLabel = Named(new QLabel(this), "RedLabel");
  RedLabel->setStyleSheet("color: red");
  RedLabel->setWordWrap(true);
  OKBtn = Named(new QPushButton("&OK", this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton("&Cancel", this), "CancelBtn");
  ConvertCheck = Named(new QCheckBox("ANSI Convert", this), "ConvertCheck");
  ConvertCheck->setChecked(true);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(IconImage);
  nameRow->addWidget(NameLabel, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(nameRow);
  left->addWidget(GrabBar, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(RedLabel);
  right->addWidget(OKBtn);
  right->addWidget(CancelBtn);
  right->addWidget(ConvertCheck);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  resize(640, 480);

  connect(SearchBtn, &QPushButton::clicked, this, &TDescAssistForm::GetFiles);
  connect(FilesCombo, &QComboBox::currentIndexChanged, this, &TDescAssistForm::LoadSelected);
  // The viewer's text is converted while loading, so a changed check box has to load the file
  // again.
  connect(ConvertCheck, &QCheckBox::clicked, this, &TDescAssistForm::LoadSelected);
  // Connected after the text was set, so a stored description above the limit is shown whole and
  // is cut only at the first edit.
  connect(DescMemo, &QPlainTextEdit::textChanged, this, &TDescAssistForm::KeepDescriptionShort);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &TDescAssistForm::reject);

  // The extra number is the file pane's height. The splitter has no final size yet, so the height
  // waits in paneHeight_ until showEvent.
  if (std::optional<int> extra = settings::forms::RestoreWindowPos(*this, kPosValue, settings.Store()))
    paneHeight_ = *extra;
  UpdateControls();
  DescMemo->setFocus();
}

TDescAssistForm::~TDescAssistForm() {
  const QList<int> sizes = GrabBar->sizes();
  // Index 1 is the file pane. The fallback -1 means no height, and showEvent ignores negative
  // values.
  settings::forms::StoreWindowPos(*this, kPosValue, sizes.value(1, -1), settings_.Store());
}

void TDescAssistForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each pane stays at least as high as the right-hand column reaches.
  const int least = ConvertCheck->mapTo(this, QPoint(0, ConvertCheck->height())).y() + 4 -
                    GrabBar->mapTo(this, QPoint(0, 0)).y();
  // The wanted height is capped at half the splitter so that both panes fit: with least = 150 and
  // a splitter 200 high, each pane gets a minimum of 100.
  for (int i = 0; i < GrabBar->count(); ++i)
    GrabBar->widget(i)->setMinimumHeight(std::max(0, std::min(least, GrabBar->height() / 2)));
  // The description pane gets what is left: a total of 400 and a stored height of 180 give 220 and
  // 180. Resetting to -1 makes this happen once, so showing the window again keeps the sizes the
  // user has set.
  if (paneHeight_ >= 0) {
    const QList<int> sizes = GrabBar->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    GrabBar->setSizes({total - paneHeight_, paneHeight_});
    paneHeight_ = -1;
  }
}

void TDescAssistForm::Start() {
  // If the medium isn't there, nothing is asked or shown and "Get Files" stays enabled for a later
  // try.
  if (finder_(node_, false)) Search();
}

QString TDescAssistForm::Description() const {
  return DescMemo->toPlainText().replace('\n', QStringLiteral("\r\n"));
}

bool TDescAssistForm::DescriptionModified() const { return DescMemo->document()->isModified(); }

void TDescAssistForm::reject() {
  // Any answer but Yes keeps the form open with the text as it is. Without changes no question is
  // asked.
  if (DescriptionModified() &&
      ui::Ui().MessageBox(QStringLiteral("Close Form"),
                          QStringLiteral("Discard description changes?"), ui::mbYes | ui::mbNo,
                          ui::MsgIcon::Question) != ui::mbYes)
    return;
  QDialog::reject();
}

void TDescAssistForm::KeepDescriptionShort() {
  QTextDocument* doc = DescMemo->document();
  // characterCount() includes the closing paragraph separator, so an empty document counts 1;
  // hence the minus one.
  if (doc->characterCount() - 1 <= kMaxDescriptionChars) return;
  QTextCursor cut(doc);
  cut.setPosition(kMaxDescriptionChars);
  cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  // The end of the text is cut, even when the surplus was inserted in the middle. The removal
  // emits textChanged again, and that second call returns at the length test.
  cut.removeSelectedText();
}

void TDescAssistForm::UpdateControls() {
  // A finished search turns the button off for good, so a form searches once. The combo box also
  // needs at least one file found.
  SearchBtn->setEnabled(!searched_);
  DescLabel->setEnabled(searched_);
  FilesCombo->setEnabled(searched_ && !nothingFound_);
}

void TDescAssistForm::GetFiles() {
  if (finder_(node_, true)) Search();
}

void TDescAssistForm::Search() {
  std::vector<TDescCandidate> found;
  ui::Ui().ShowWait(QStringLiteral("Searching for description files..."), false, false);
  ui::Ui().SetStatus(QStringLiteral("Searching for description files, please wait..."), true);
  try {
    found = FindDescriptionFiles(
        node_, {settings_.DescList, settings_.DescAlwaysCheck, settings_.DescMaxLevels});
  } catch (const EStreamError& e) {
    // The wait window is hidden first so that it doesn't cover the message. `found` stays empty,
    // so the form goes on as after a search without results.
    ui::Ui().HideWait(true);
    ui::Ui().MessageBox(QStringLiteral("Error"), e.message(), ui::mbOK, ui::MsgIcon::Error);
  }
  ui::Ui().CloseWait();
  ui::Ui().SetStatus(QString(), false);

  {
    // Clearing and filling would emit currentIndexChanged and run LoadSelected while files_ and
    // the flags are only half updated. It is called once at the end instead.
    const QSignalBlocker quiet(FilesCombo);
    FilesCombo->clear();
    files_.clear();
    for (const TDescCandidate& c : found) {
      FilesCombo->addItem(c.text);
      // Row and position stay equal, since LoadSelected uses the combo box index for files_.
      files_.push_back(c.entry);
    }
    searched_ = true;
    nothingFound_ = found.empty();
    // This row has no partner in files_; nothingFound_ stops LoadSelected from using its index 0.
    if (nothingFound_) FilesCombo->addItem(QStringLiteral("(no available description files found)"));
    FilesCombo->setCurrentIndex(0);
  }
  UpdateControls();
  LoadSelected();
}

void TDescAssistForm::LoadSelected() {
  // Cleared before any early return, so a missing medium or an empty search never leaves the
  // previous file's text on show.
  FileMemo->clear();
  const int index = FilesCombo->currentIndex();
  if (!searched_ || nothingFound_ || index < 0 || index >= int(files_.size())) return;
  // Asked anew for each load, because the medium may have been removed or changed since the
  // search.
  const std::optional<QString> root = finder_(node_, true);
  if (!root) return;
  ui::Ui().SetStatus(QStringLiteral("Loading description file..."), true);
  FileMemo->setPlainText(LoadDescriptionFile(
      {*root, settings_.ExtractDir, ConvertCheck->isChecked()}, files_[index]));
  ui::Ui().SetStatus(QString(), false);
}

}  // namespace descriptions
