/*
 * Runs pdftotext on a PDF and turns its tagged output into pages, each with its size and its
 * words. ReadPdf opens a new Page at every page tag and adds the words that follow to the last one
 * opened. A test should use the macro first, because without the program ReadPdf simply returns no
 * pages.
 */
#pragma once
// What a PDF shows, as poppler-utils read it: the words of each page with their boxes and
// the page sizes. Tests that need it skip when pdftotext is not installed.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <vector>

namespace pdfprobe {

struct Word {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct Page {
  double width = 0, height = 0;  // points
  std::vector<Word> words;
  QString Text() const {
    QStringList all;
    for (const Word& w : words) all << w.text;
    return all.join(u' ');
  }
};

inline bool Available() { return !QStandardPaths::findExecutable("pdftotext").isEmpty(); }

inline std::vector<Page> ReadPdf(const QString& path) {
  QProcess p;
  p.start("pdftotext", {"-bbox", path, "-"});
  p.waitForFinished(120000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  std::vector<Page> pages;
  static const QRegularExpression tag(
      R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // Group 1 is filled only by a page tag; a word tag fills groups 3 to 7.
    if (!m.captured(1).isEmpty()) {
      pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
    } else if (!pages.empty()) {
      QString text = m.captured(7);
      text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
      pages.back().words.push_back({text, m.captured(3).toDouble(), m.captured(4).toDouble(),
                                    m.captured(5).toDouble(), m.captured(6).toDouble()});
    }
  }
  return pages;
}

}  // namespace pdfprobe

// GTEST_SKIP returns from the function it stands in, so this has to be a macro used directly in
// the test body.
#define ONDRAK_REQUIRE_PDFTOTEXT()                                                     \
  do {                                                                                 \
    if (!pdfprobe::Available()) GTEST_SKIP() << "pdftotext (poppler-utils) missing"; \
  } while (0)
