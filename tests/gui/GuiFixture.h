#pragma once
// A main window on its own settings store and catalog session, driven offscreen; every
// message it shows goes to the scripted Ui.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "catalogfile/CatalogWriter.h"
#include "catalogio/CatalogSession.h"
#include "mainwindow/TCatalogTreeModel.h"
#include "mainwindow/TFileListModel.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettings.h"
#include "support/CatalogBuilder.h"
#include "support/FakeUi.h"
#include "support/WindowSession.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace guitest {

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QTest::qWait(10);
  return done();
}

class MainWindowFixture : public ::testing::Test, protected testsupport::TWindowSession {
 protected:
  static void SetUpTestSuite() {
    if (qApp) return;
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  void SetUp() override {
    settings.ExtractDir = home.path();
    OpenForm();
  }
  void TearDown() override {
    CloseWithoutQuestions();
    EXPECT_FALSE(ui.answersLeft());
    // The application's key state outlives the test: a key it left held changes what the
    // clicks of the tests after it do.
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier) << "a key is left held";
  }

  void OpenForm() {
    form = std::make_unique<TMainForm>(session, true);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->RunIdle();  // the deferred start-up
  }
  // Closes the window, answering No to any save question.
  void CloseWithoutQuestions() {
    if (!form) return;
    for (DBNode* root : tree.roots())
      if (AsCatalog(root->Data)->Modified) ui.answer(ui::mbNo);
    form->close();
    form.reset();
  }

  // Writes a catalog built in `build` to a file and opens it in the window.
  DBNode* OpenBuilt(const QByteArray& name,
                    const std::function<void(testsupport::CatalogBuilder&)>& build) {
    const QString path = home.filePath(QString::fromUtf8(name) + ".ctf");
    {
      DBTree scratch;
      testsupport::CatalogBuilder b(scratch, name);
      build(b);
      TWriteStream out(path);
      WriteCatalog(b.catalog(), out);
      out.close();
    }
    return Open(path);
  }

  DBNode* Child(DBNode* node, const QByteArray& text) const {
    for (DBNode* c : node->children())
      if (c->Text == text) return c;
    return nullptr;
  }
  QModelIndex IndexOf(DBNode* node) const { return form->TreeModel().IndexOf(node); }
  // A left click on a node's label in the tree.
  void ClickNode(DBNode* node) {
    QTreeView* t = form->TreeView();
    t->scrollTo(IndexOf(node));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(IndexOf(node)).center());
  }
  // Long commands run as background jobs: the window's event loop turns until none runs.
  void WaitForJobs() {
    QElapsedTimer waited;
    waited.start();
    while (form->JobRunning() && waited.elapsed() < 30000) QApplication::processEvents();
    EXPECT_FALSE(form->JobRunning());
  }
  QStringList ListNames() const {
    QStringList names;
    for (int row = 0; row < form->ListModel().rowCount(); ++row)
      names << form->ListModel().data(form->ListModel().index(row, 0), Qt::DisplayRole).toString();
    return names;
  }

  testsupport::FakeUi ui;
  std::unique_ptr<TMainForm> form;
};

}  // namespace guitest
