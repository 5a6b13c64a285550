/*
 * Builds the about box in its constructor: the program icon beside a rich text with the version,
 * above an OK button that accepts the dialog.
 */
#include "mainwindow/TAboutForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "mainwindow/TIconCache.h"
#include "util/Version.h"

namespace browse {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutForm");
  setWindowTitle("About Ondrak");
  auto* icon = new QLabel;
  icon->setPixmap(browse::TIconCache::Resource("MAINICON").pixmap(64, 64));
  auto* text = new QLabel(
      QStringLiteral("<h2>Ondrak</h2><p>Version %1</p>"
                     "<p>A catalog of your disks, CDs and archives:<br>browse, search and "
                     "describe them without the media at hand.</p>")
          .arg(util::kProgramVersion));
  text->setTextFormat(Qt::RichText);
  auto* row = new QHBoxLayout;
  // The icon stays at the top while the text takes the spare width through its stretch of 1.
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(12);
  row->addWidget(text, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // The dialog keeps to the layout's size hint, so it fits its text and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace browse
