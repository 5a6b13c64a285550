#pragma once
// Reports rendered to PDF offscreen from catalogs built in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "reports/UserListColumns.h"
#include "reports/forms/PdfProbe.h"
#include "reports/print/ReportPainting.h"
#include "support/CatalogBuilder.h"
#include "support/TestSupport.h"

namespace printtest {

inline void EnsureApplication() {
  if (qApp) return;
  static int argc = 1;
  static char name[] = "test_reports_forms";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(QFontInfo(QFont("DejaVu Sans")).family(), "DejaVu Sans")
        << "the report tests need fonts-dejavu-core (scripts/install-deps.sh)";
  }

  // Name, extension, size and description of the user list.
  static std::vector<reports::TPrintedColumn> Columns() {
    return {{0, "File, Folder or Disk", reports::caLeft},
            {1, "Ext", reports::caCenter},
            {2, "Item Size", reports::caRight},
            {8, "Description", reports::caLeft}};
  }

  reports::TStreamOptions StreamOptions(const QString& title = "Shelf inventory") const {
    reports::TStreamOptions o;
    o.title = title;
    o.columns = Columns();
    o.sort = true;
    o.folderHeadings = true;
    return o;
  }

  // The report's fonts, whatever the settings name, are the DejaVu faces that every
  // machine the tests run on has (scripts/install-deps.sh installs them): what fontconfig
  // makes of "Arial" differs from machine to machine, DejaVu sets "fi" as a ligature.
  static reports::TReportSettings WithTestFonts(reports::TReportSettings s) {
    for (reports::TReportFont& f : s.fonts)
      f.name = f.name == "Times New Roman" ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
    return s;
  }

  reports::TComposeOptions ComposeOptions(const reports::TReportSettings& s = {}) const {
    reports::TComposeOptions o;
    o.settings = WithTestFonts(s);
    o.dateText = "15.12.2026, 10:00";
    o.page = reports::ReportPageLayout(
        s, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return o;
  }

  // Renders `items` as a sorted report with folder headings; the pages as pdftotext reads them.
  std::vector<pdfprobe::Page> Render(std::vector<TItemHeader*> items,
                                     const reports::TComposeOptions& options,
                                     reports::TStreamOptions streamOptions) {
    const reports::TReportList list = reports::UserListReportList(std::move(items), true);
    reports::TLineStream stream(list, std::move(streamOptions));
    stream.SortBySource();
    QString error;
    EXPECT_EQ(reports::WriteReportPdf(stream, options, pdf(), &error), reports::TExportResult::Done)
        << error.toStdString();
    return pdfprobe::ReadPdf(pdf());
  }

  QString pdf() const { return dir.filePath("report.pdf"); }

  QTemporaryDir dir;
  DBTree tree;
};

// The page (0-based) of the first word that `match` accepts, from page `from` on; -1 none.
template <class Match>
int PageOf(const std::vector<pdfprobe::Page>& pages, Match match) {
  for (size_t p = 0; p < pages.size(); ++p)
    for (const pdfprobe::Word& w : pages[p].words)
      if (match(w.text)) return static_cast<int>(p);
  return -1;
}

}  // namespace printtest
