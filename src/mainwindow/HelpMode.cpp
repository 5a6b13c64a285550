#include "mainwindow/HelpMode.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include "mainwindow/HelpManual.h"
#include "uiservices/UiServices.h"

namespace browse {

namespace {

// Watches the whole application for the click that ends the mode, then goes.
class THelpMode : public QObject {
 public:
  explicit THelpMode(std::function<int(QWidget*)> topicOf) : topicOf_(std::move(topicOf)) {
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool escape = event->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // A press reaches the window first and then the widget under the mouse: the widget's
    // is the one that tells what was clicked.
    auto* clicked = qobject_cast<QWidget*>(watched);
    if (!escape && (event->type() != QEvent::MouseButtonPress || !clicked)) return false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    deleteLater();
    if (!escape) ShowManual(TopicAt(clicked));
    return true;
  }

 private:
  int TopicAt(QWidget* clicked) const {
    if (topicOf_)
      if (const int topic = topicOf_(clicked)) return topic;
    for (QWidget* w = clicked; w; w = w->parentWidget()) {
      const QVariant c = w->property("helpContext");
      if (c.isValid()) return c.toInt();
    }
    return 1;
  }

  std::function<int(QWidget*)> topicOf_;
};

}  // namespace

void StartHelpMode(std::function<int(QWidget*)> topicOf) { new THelpMode(std::move(topicOf)); }

namespace {

void ShowManualAt(const QUrl& url) {
  if (OpenManual(url)) return;
  ui::Ui().MessageBox("Help",
                      "The manual could not be opened: no web browser could be started for "
                      "it.\rIts pages are in the folder\r" +
                          QFileInfo(url.toLocalFile()).absolutePath(),
                      ui::mbOK, ui::MsgIcon::Information);
}

}  // namespace

void ShowManual(int context) { ShowManualAt(ManualUrl(context)); }

void ShowManualPage(const QString& page) { ShowManualAt(ManualPageUrl(page)); }

}  // namespace browse
