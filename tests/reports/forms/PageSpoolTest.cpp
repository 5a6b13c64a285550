// The preview's pages kept outside memory come back as they were made, in any order, and
// stay in memory where no temporary file can be written.
#include <QPainter>
#include <QTemporaryDir>

#include "reports/forms/PageSpool.h"
#include "reports/forms/PrintFixture.h"

using reports::TPageSpool;

namespace {

QPicture PageWithBox(int width) {
  QPicture picture;
  QPainter painter(&picture);
  painter.drawRect(0, 0, width, 10);
  painter.drawText(5, 5, QString("page %1").arg(width));
  painter.end();
  return picture;
}

TEST(PageSpool, PagesComeBackAsMadeWithOrWithoutATemporaryFile) {
  printtest::EnsureApplication();
  QTemporaryDir missing;
  const QString unwritable = missing.filePath("gone");  // a folder that does not exist
  const QByteArray savedTmp = qgetenv("TMPDIR");
  for (const bool file : {true, false}) {
    if (!file) qputenv("TMPDIR", unwritable.toUtf8());
    TPageSpool spool;
    const int widths[] = {100, 300, 200, 50};
    for (int w : widths) spool.Append(PageWithBox(w));
    ASSERT_EQ(spool.Count(), 4);
    for (int page : {2, 4, 1, 3, 3}) {
      const QPicture* p = spool.Page(page);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->boundingRect().width(), PageWithBox(widths[page - 1]).boundingRect().width())
          << "page " << page << (file ? " from the file" : " in memory");
    }
    EXPECT_EQ(spool.Page(0), nullptr);
    EXPECT_EQ(spool.Page(5), nullptr);
    spool.Clear();
    EXPECT_EQ(spool.Count(), 0);
    EXPECT_EQ(spool.Page(1), nullptr);
  }
  if (savedTmp.isNull()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", savedTmp);
}

}  // namespace
