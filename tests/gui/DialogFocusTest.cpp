// The keyboard after the program's dialogs: keys typed once a dialog has closed reach the
// main window. The dialogs here are the real Qt ones, and every key goes where the
// window system sends a typed key: to the window that has the focus, shortcuts first.
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "GuiFixture.h"
#include "settings/forms/TOptionsForm.h"
#include "uiservices/forms/TQtUi.h"

namespace guitest {
namespace {

class DialogFocus : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    qtUi.SetMainWindow(form.get());
    cat = OpenBuilt("Shelf", [](testsupport::CatalogBuilder& b) {
      DBNode* d = b.disk("Disk");
      b.folder(d, "First");
      b.folder(d, "Second");
    });
    ui::SetUi(&qtUi);
    form->SelectNode(cat);
    form->TreeView()->setFocus();
  }
  void TearDown() override {
    ui::SetUi(&ui);
    MainWindowFixture::TearDown();
  }

  // Types a key as the keyboard does: into the focus widget of the window that has the
  // keyboard, shortcuts first.
  void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_TRUE(WaitFor([this] { return QGuiApplication::focusWindow() == form->windowHandle(); },
                        1000))
        << "the window lost the keyboard";
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && focused->window() == form.get());
    QTest::keyClick(focused, Qt::Key(key), modifiers);
  }
  // Once the modal dialog that `action` opens is up, `answer` closes it.
  template <typename Dialog>
  void WithDialog(const std::function<void()>& action, const std::function<void(Dialog*)>& answer) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(WaitFor([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); }));
      answer(qobject_cast<Dialog*>(QApplication::activeModalWidget()));
      answered = true;
    });
    action();
    EXPECT_TRUE(answered);
  }
  // The keyboard reaches the main window: the window has the focus, no modal state is
  // left, and arrow keys move through the tree.
  void ExpectKeysReachTheTree() {
    ASSERT_TRUE(WaitFor([this] { return QGuiApplication::focusWindow() == form->windowHandle(); }))
        << "focus window: "
        << (QGuiApplication::focusWindow() ? qPrintable(QGuiApplication::focusWindow()->objectName())
                                           : "none");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    form->SelectNode(cat);
    form->TreeView()->expand(IndexOf(cat));
    form->TreeView()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->TreeView());
    Type(Qt::Key_Down);
    EXPECT_EQ(form->SelectedNode(), cat->child(0));
    Type(Qt::Key_Up);
    EXPECT_EQ(form->SelectedNode(), cat);
  }

  ui::forms::TQtUi qtUi;
  DBNode* cat = nullptr;
};

TEST_F(DialogFocus, KeysReachTheWindowAfterTheOpenDialog) {
  const QString other = home.filePath("Other.ctf");
  {
    DBTree scratch;
    testsupport::CatalogBuilder b(scratch, "Other");
    b.disk("Disk");
    TWriteStream out(other);
    WriteCatalog(b.catalog(), out);
  }
  // Ctrl+O typed, the file chosen in the dialog; the wait window comes and goes.
  WithDialog<QFileDialog>([this] { Type(Qt::Key_O, Qt::ControlModifier); },
                          [&](QFileDialog* d) {
                            d->selectFile(other);
                            static_cast<QDialog*>(d)->accept();
                          });
  ASSERT_EQ(tree.roots().size(), 2u);
  ExpectKeysReachTheTree();
  // And once more after a cancelled dialog.
  WithDialog<QFileDialog>([this] { Type(Qt::Key_O, Qt::ControlModifier); },
                          [](QFileDialog* d) { d->reject(); });
  ExpectKeysReachTheTree();
}

TEST_F(DialogFocus, KeysReachTheWindowAfterTheNewCatalogPrompt) {
  WithDialog<QInputDialog>([this] { Type(Qt::Key_N, Qt::ControlModifier); },
                           [](QInputDialog* d) {
                             d->setTextValue("Fresh");
                             d->accept();
                           });
  ASSERT_EQ(tree.roots().size(), 2u);
  ExpectKeysReachTheTree();
}

TEST_F(DialogFocus, KeysReachTheWindowAfterTheSaveDialog) {
  WithDialog<QInputDialog>([this] { Type(Qt::Key_N, Qt::ControlModifier); },
                           [](QInputDialog* d) {
                             d->setTextValue("Fresh");
                             d->accept();
                           });
  ASSERT_EQ(tree.roots().size(), 2u);
  form->SelectNode(tree.roots().back());
  form->TreeView()->setFocus();
  // The catalog has never been saved: Save As asks where to put it.
  const QString target = home.filePath("Fresh.ctf");
  WithDialog<QFileDialog>([this] { form->Action("MenuSaveAs")->trigger(); },
                          [&](QFileDialog* d) {
                            d->selectFile(target);
                            static_cast<QDialog*>(d)->accept();
                          });
  EXPECT_TRUE(QFile::exists(target));
  ExpectKeysReachTheTree();
}

TEST_F(DialogFocus, KeysReachTheWindowAfterMessageBoxesAndTheSettings) {
  // Delete on a disk asks first; Cancel keeps it.
  form->SelectNode(cat->child(0));
  form->TreeView()->setFocus();
  WithDialog<QMessageBox>([this] { Type(Qt::Key_Delete); },
                          [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
  EXPECT_EQ(cat->children().size(), 1u);
  ExpectKeysReachTheTree();

  WithDialog<settings::forms::TOptionsForm>(
      [this] { form->Action("MenuSettings")->trigger(); },
      [](settings::forms::TOptionsForm* d) { d->OKBtn->click(); });
  ExpectKeysReachTheTree();
}

TEST_F(DialogFocus, SaveAsFromTheMenuByKeysGivesTheFocusBackToTheTree) {
  // Alt+F, A: the menu bar has the keyboard when the file dialog opens; afterwards the
  // keys go to the tree again, not to the menu bar.
  form->SelectNode(cat);
  form->TreeView()->setFocus();
  for (const QString& name : {QString("Shelf2.ctf"), QString("Shelf3.ctf")}) {
    const QString target = home.filePath(name);
    WithDialog<QFileDialog>(
        [this] {
          Type(Qt::Key_F, Qt::AltModifier);
          ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
          QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
        },
        [&](QFileDialog* d) {
          d->selectFile(target);
          static_cast<QDialog*>(d)->accept();
        });
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(WaitFor([this] { return QApplication::focusWidget() == form->TreeView(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "no focus widget");
  }
  form->TreeView()->expand(IndexOf(cat));
  Type(Qt::Key_Down);
  EXPECT_EQ(form->SelectedNode(), cat->child(0));
}

TEST_F(DialogFocus, AFocusLeftOnTheMenuBarUnderADialogGoesBackToTheList) {
  // What the window system left after a command chosen by keys from the menu: the menu
  // bar had the focus when the dialog closed, and it takes no keys but Tab.
  form->SelectNode(cat->child(0));
  QWidget* list = form->ListWidget();
  list->setFocus();
  WithDialog<QMessageBox>([this] { ui::Ui().MessageBox("Note", "Hello", ui::mbOK, ui::MsgIcon::None); },
                          [this](QMessageBox* box) {
                            form->menuBar()->setFocus();
                            box->button(QMessageBox::Ok)->click();
                          });
  EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == list; }))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "no focus widget");
}

}  // namespace
}  // namespace guitest
