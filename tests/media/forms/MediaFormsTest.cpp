/*
 * Drives the real widgets for choosing a drive and for the Insert Media question, with drives
 * taken from a FakeMachine. Button tests cover appearance, placement, exclusive selection and
 * letter keys. Dialog tests check the layout for two and three buttons, then run the dialog
 * modally through AskInsertMedia. Since that call blocks, each click is queued on a timer
 * beforehand and delivered by the dialog's own event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

#include "media/FakeMachine.h"
#include "media/forms/TDriveButton.h"
#include "media/forms/TMediaForm.h"

using namespace media;

namespace {

class MediaForms : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, so an existing one is kept.
    if (qApp) return;
    // QApplication holds on to argc and argv for its whole life, so they are static and not locals
    // that end with this function.
    static int argc = 1;
    static char name[] = "test_media_forms";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  void SetUp() override {
    m.mount("/media/cd", "/dev/sr0", "iso9660");
    m.mount("/media/ann/CAMERA", "/dev/sdb1", "vfat");
    // Only the stick gets block facts; the CD button must know its kind without them.
    m.blocks["/dev/sdb1"] = testsupport::BlockFacts("sdb1", true, 8000000000);
  }
  testsupport::FakeMachine m;
};

// Clicks `button` of the dialog once it is shown modally.
void ClickWhenShown(std::function<QPushButton*(TMediaForm*)> button) {
  // A zero timer fires once an event loop runs, which here is the modal dialog's. The function is
  // captured by value because ClickWhenShown has returned by then.
  QTimer::singleShot(0, [button] {
    auto* form = qobject_cast<TMediaForm*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    button(form)->click();
  });
}

}  // namespace

TEST_F(MediaForms, DriveButtonShowsItsDrive) {
  QWidget dialog;
  // Declared after its parent, so it is destroyed first and detaches itself; in the other order
  // the dialog would delete an object on the stack.
  TDriveButton cd(&dialog, TDrive{"/media/cd", "/dev/sr0", "iso9660", {}, {}}, 'c');
  TDriveButton stick(&dialog, TDrive{"/media/ann/CAMERA", "/dev/sdb1", "vfat", {}, {}}, 'A');
  EXPECT_EQ(cd.size(), QSize(41, 41));
  EXPECT_EQ(cd.iconSize(), QSize(32, 32));
  EXPECT_FALSE(cd.icon().isNull());
  EXPECT_EQ(cd.mediaKind(), mkCdRom);
  EXPECT_EQ(cd.toolTip(), "CD-ROM (/media/cd)");
  EXPECT_EQ(stick.toolTip(), "Removable drive (/media/ann/CAMERA)");
  EXPECT_EQ(cd.captionLabel()->text(), "&cd");
  // The ampersand goes before the first character that matches the drive's letter: 'A' in CAMERA
  // is the second one.
  EXPECT_EQ(stick.captionLabel()->text(), "C&AMERA");
  EXPECT_EQ(cd.captionLabel()->parentWidget(), &dialog);

  for (int cell : {45, 100}) {  // a narrow cell, and one widened for long captions
    SCOPED_TRACE(cell);
    cd.placeAt(QPoint(10, 20), cell);
    const QRect label = cd.captionLabel()->geometry();
    // Centres are whole pixels, so widths of different parity can be one pixel apart.
    EXPECT_LE(qAbs(label.center().x() - cd.geometry().center().x()), 1);
    EXPECT_GT(label.top(), cd.geometry().bottom());
    EXPECT_GE(label.left(), 10);
    // QRect::right() is the last pixel inside, so a 45-pixel cell starting at 10 ends at 54.
    EXPECT_LE(label.right(), 10 + cell - 1);
  }
}

TEST_F(MediaForms, AtMostOneDriveButtonIsDown) {
  QWidget dialog;
  TDriveButton a(&dialog, TDrive{"/media/cd", "/dev/sr0", "iso9660", {}, {}}, 'c');
  TDriveButton b(&dialog, TDrive{"/media/ann/CAMERA", "/dev/sdb1", "vfat", {}, {}}, 'a');
  a.click();
  EXPECT_TRUE(a.isChecked());
  b.click();
  // Pressing one button releases its sibling under the same parent.
  EXPECT_FALSE(a.isChecked());
  EXPECT_TRUE(b.isChecked());
  b.click();  // all up is allowed
  EXPECT_FALSE(a.isChecked());
  EXPECT_FALSE(b.isChecked());
}

TEST_F(MediaForms, LetterKeysPressDriveButtons) {
  QWidget dialog;
  TDriveButton a(&dialog, TDrive{"/media/cd", "/dev/sr0", "iso9660", {}, {}}, 'c');
  TDriveButton b(&dialog, TDrive{"/media/ann/CAMERA", "/dev/sdb1", "vfat", {}, {}}, 'A');
  const QList<TDriveButton*> buttons = {&a, &b};
  QSignalSpy clicks(&b, &QAbstractButton::clicked);
  // A plain letter is taken only outside a text box, while Alt with the letter works inside one
  // too. Ctrl, or Shift added to Alt, leaves the key to others. Lower-case text matches the
  // button's upper-case letter.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    bool inTextBox, taken;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", false, true},
      {Qt::Key_A, Qt::NoModifier, "a", true, false},  // typing into a text box
      {Qt::Key_A, Qt::AltModifier, "", true, true},
      {Qt::Key_A, Qt::ControlModifier, "\x01", false, false},
      {Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier, "A", false, false},
      {Qt::Key_B, Qt::NoModifier, "b", false, false},  // no drive has it
      {Qt::Key_1, Qt::NoModifier, "1", false, false},
  };
  int expected = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(TDriveButton::PressForKey(buttons, c.key, c.mods, c.text, c.inTextBox), c.taken)
        << c.key << " " << c.text.toStdString();
    if (c.taken) ++expected;
  }
  EXPECT_EQ(clicks.count(), expected);
  // Two presses were taken, and the button is expected to be down after them.
  EXPECT_TRUE(b.isChecked());
  EXPECT_FALSE(a.isChecked());
}

TEST_F(MediaForms, InsertMediaDialog) {
  TMediaForm form;
  EXPECT_EQ(form.windowTitle(), "Insert Media");
  EXPECT_TRUE(form.OKBtn->isDefault());
  EXPECT_EQ(form.OKBtn->text(), "&OK");
  EXPECT_EQ(form.CancelBtn->text(), "&Cancel");
  EXPECT_EQ(form.ManualBtn->text(), "&Manual Select");
  EXPECT_TRUE(form.NameLabel->font().bold());

  form.Prepare({"Holiday photos", "(Media type: CD-ROM)", false});
  // isVisible() is false for every child of a hidden window, so the form must be shown before the
  // manual button is checked.
  form.show();
  EXPECT_EQ(form.NameLabel->text(), "Holiday photos");
  EXPECT_EQ(form.TypeLabel->text(), "(Media type: CD-ROM)");
  EXPECT_FALSE(form.ManualBtn->isVisible());
  // The visible buttons are centred as one row, 8 pixels apart.
  const int width = form.OKBtn->width();
  EXPECT_LE(qAbs(form.OKBtn->x() - (form.width() - 8 - 2 * width) / 2), 1);
  EXPECT_EQ(form.CancelBtn->x(), form.OKBtn->x() + width + 8);
  form.hide();

  form.Prepare({"Holiday photos", "(Media type: CD-ROM)", true});
  form.show();
  EXPECT_TRUE(form.ManualBtn->isVisible());
  // Three buttons have two gaps, hence 16. With a form 300 wide and buttons of 80, the row starts
  // at (300 - 16 - 240) / 2 = 22, against 66 for two buttons.
  EXPECT_LE(qAbs(form.OKBtn->x() - (form.width() - 16 - 3 * width) / 2), 1);
  form.hide();
}

TEST_F(MediaForms, InsertMediaAnswers) {
  TMediaForm::InstallAsInsertMediaPrompt();
  const TInsertMediaRequest request{"Disk", "(Media type: Removable drive)", true};
  struct Case {
    std::function<QPushButton*(TMediaForm*)> button;
    InsertMediaAnswer answer;
  } cases[] = {
      {[](TMediaForm* f) { return f->OKBtn; }, InsertMediaAnswer::OK},
      {[](TMediaForm* f) { return f->CancelBtn; }, InsertMediaAnswer::Cancel},
      {[](TMediaForm* f) { return f->ManualBtn; }, InsertMediaAnswer::ManualSelect},
  };
  for (const Case& c : cases) {
    // Must come before AskInsertMedia, which does not return until the dialog is closed.
    ClickWhenShown(c.button);
    EXPECT_EQ(AskInsertMedia(request), c.answer);
  }
  // Closing the window without pressing a button counts as Cancel.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_EQ(AskInsertMedia(request), InsertMediaAnswer::Cancel);
  // The prompt is global, so it is removed here to keep it from reaching later tests.
  SetInsertMediaPrompt(nullptr);
}
