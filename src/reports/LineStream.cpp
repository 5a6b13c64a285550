#include "reports/LineStream.h"

#include <QHash>
#include <algorithm>

#include "browse/ItemTexts.h"
#include "browse/LocaleMemo.h"
#include "browse/SizeText.h"
#include "media/MediaKinds.h"
#include "util/Text.h"

namespace reports {

namespace {

QString SizeOf(ScaledBytes size, bool formatted) {
  return browse::SizeText(size / 10000, formatted);
}

// Cell texts lose what would only break a printed row: trailing tabs, line breaks and
// end-of-file characters (ASCII, so the UTF-8 bytes are cut). Blanks stay: a name may
// end in one, and a list exported as CSV keeps the name as it is.
void TrimCell(QByteArray& utf8, qsizetype from) {
  const char* bytes = utf8.constData();
  qsizetype n = utf8.size();
  while (n > from) {
    const char c = bytes[n - 1];
    if (c != '\t' && c != '\r' && c != '\n' && c != '\x1A') break;
    --n;
  }
  if (n < utf8.size()) utf8.truncate(n);
}

DBNode* ContainerNode(TItemHeader* rec) {
  if (!rec || !rec->Node) return nullptr;
  if (AsFile(rec)) return rec->Node;
  if (AsFolder(rec)) return rec->Node->parent();
  return nullptr;
}

QString Folded(const QByteArray& bytes) { return util::DisplayText(bytes).toCaseFolded(); }

}  // namespace

QString SummaryText(const TSectionTotals& t, bool formattedSizes) {
  QStringList parts;
  auto part = [&](int64_t count, const char* noun, ScaledBytes size) {
    parts << QStringLiteral("%1 %2%3 (%4)")
                 .arg(count)
                 .arg(QLatin1String(noun))
                 .arg(count == 1 ? QString() : QStringLiteral("s"))
                 .arg(SizeOf(size, formattedSizes));
  };
  if (t.disks > 0) part(t.disks, "disk", t.diskSize);
  if (t.folders > 0) part(t.folders, "folder", t.folderSize);
  if (t.files > 0 || parts.isEmpty()) part(t.files, "file", t.fileSize);
  return QStringLiteral("Total of ") + parts.join(QStringLiteral(", "));
}

QString DiskDetailsText(const TDiskRec* disk, bool formattedSizes) {
  return QStringLiteral("Type: ") + media::MediaKindName(disk->MediaKind, disk->Kind) +
         QStringLiteral(", total ") + SizeOf(DiskSize(disk, dsTotal), formattedSizes) +
         QStringLiteral(" (free ") + SizeOf(DiskSize(disk, dsFree), formattedSizes) +
         QStringLiteral(")");
}

void TReportSection::Clear() {
  lines.clear();
  totals = {};
  buffer_.resize(0);  // keeps its room for the next section
  ends_.clear();
}

void TReportSection::Reserve(size_t more, size_t texts) {
  lines.reserve(lines.size() + more);
  ends_.reserve(ends_.size() + texts);
}

void TReportSection::AddLine(TLineKind kind, int icon) {
  if (!lines.empty()) Seal(lines.back());
  TReportLine line;
  line.kind = kind;
  line.icon = icon;
  line.firstText = static_cast<int>(ends_.size());
  line.at = buffer_.size();
  lines.push_back(line);
}

void TReportSection::Finish() {
  if (!lines.empty()) Seal(lines.back());
}

void TReportSection::Seal(TReportLine& line) const {
  // One pass without branches over the line's bytes, which the compiler takes many at a
  // time: a line at once, not text by text, as most texts are a few bytes long.
  unsigned char high = 0, breaks = 0;
  for (const char *p = buffer_.constData() + line.at, *end = buffer_.constData() + buffer_.size();
       p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    high |= c;
    breaks |= (c == '\r') | (c == '\n');
  }
  line.breaks = breaks != 0;
  line.ascii = high < 0x80;
}

void TReportSection::AddText(QStringView text) {
  AddUtf8([&](QByteArray& utf8) {
    const qsizetype from = utf8.size();
    utf8.resize(from + encoder_.requiredSpace(text.size()));
    utf8.truncate(encoder_.appendToBuffer(utf8.data() + from, text) - utf8.constData());
  });
}

QStringList TReportSection::Texts(const TReportLine& line) const {
  QStringList texts;
  for (int k = 0; k < line.textCount; ++k) texts << Text(line, k);
  return texts;
}

struct TLineStream::Place {
  DBNode* catalog = nullptr;
  DBNode* disk = nullptr;    // files and folders only
  DBNode* folder = nullptr;  // the folder holding a file or folder; none at a disk's root
};

TLineStream::TLineStream(const TReportList& list, TStreamOptions options)
    : list_(list), options_(std::move(options)) {
  rows_.reserve(list.count);
  for (int row = 0; row < list.count; ++row) {
    // The file list's ".." line stands for no item.
    DBNode* chain = nullptr;
    if (Peek(row, chain) == UpItem()) continue;
    rows_.push_back(row);
  }
}

bool TLineStream::SortBySource(const std::function<bool()>& halt) {
  if (!list_.item) return true;
  // Ranks of the open disks by catalog name, then disk name (both without regard to case).
  struct DiskKey {
    DBNode* disk;
    QString catalog, name;
  };
  std::vector<DiskKey> disks;
  QHash<DBNode*, int> catalogRank, diskRank, folderRank;
  DBTree* tree = nullptr;
  for (int row : rows_) {
    DBNode* chain = nullptr;
    TItemHeader* rec = Peek(row, chain);
    if (DBNode* node = chain ? chain : rec ? rec->Node : nullptr) {
      tree = node->tree();
      break;
    }
  }
  if (!tree) return true;
  std::vector<DBNode*> catalogs(tree->roots().begin(), tree->roots().end());
  std::stable_sort(catalogs.begin(), catalogs.end(), [](DBNode* a, DBNode* b) {
    return Folded(a->Text) < Folded(b->Text);
  });
  for (size_t i = 0; i < catalogs.size(); ++i) {
    catalogRank.insert(catalogs[i], static_cast<int>(i));
    for (DBNode* d : catalogs[i]->children()) disks.push_back({d, Folded(catalogs[i]->Text), Folded(d->Text)});
  }
  std::stable_sort(disks.begin(), disks.end(), [](const DiskKey& a, const DiskKey& b) {
    return a.catalog != b.catalog ? a.catalog < b.catalog : a.name < b.name;
  });
  for (size_t i = 0; i < disks.size(); ++i) diskRank.insert(disks[i].disk, static_cast<int>(i));

  // Containing folders ranked by their paths (without regard to case); a disk's root first.
  // Rows of one container mostly come together: the last one is not looked up again.
  std::vector<std::pair<QString, DBNode*>> folders;
  DBNode* last = nullptr;
  for (int row : rows_)
    if (DBNode* c = ContainerOf(row); c && c != last && !folderRank.contains(c)) {
      last = c;
      folderRank.insert(c, 0);
      folders.emplace_back(AsFolder(c->Data) ? Folded(ItemPath(c->Data, true, false)) : QString(), c);
    }
  std::stable_sort(folders.begin(), folders.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < folders.size(); ++i) folderRank[folders[i].second] = static_cast<int>(i);

  struct Key {
    int catalog = -1, notDisk = 0, disk = -1, folder = -1, file = 0;
    auto operator<=>(const Key&) const = default;
  };
  // The entries of a chain lie next to each other and share their key: they are sorted as
  // one run (a stable sort keeps such rows together anyway), so sorting costs per chain,
  // not per entry. Any other row is a run of its own.
  struct Run {
    Key key;
    size_t first = 0, count = 0;  // rows_[first, first + count)
  };
  std::vector<Run> runs;
  DBNode* lastChain = nullptr;
  for (size_t i = 0; i < rows_.size(); ++i) {
    DBNode* chain = nullptr;
    TItemHeader* rec = Peek(rows_[i], chain);
    if (chain && chain == lastChain) {
      ++runs.back().count;
      continue;
    }
    lastChain = chain;
    Run& r = runs.emplace_back(Run{{}, i, 1});
    Key& k = r.key;
    if (chain) {
      k = {catalogRank.value(chain->rootNode(), -1), 1, -1, folderRank.value(chain, -1), 1};
      if (DBNode* d = ItemDiskNode(chain->Data)) k.disk = diskRank.value(d, -1);
    } else if (rec && rec->Node) {
      k.catalog = catalogRank.value(rec->Node->rootNode(), -1);
      k.notDisk = AsDisk(rec) || AsCatalog(rec) ? 0 : 1;
      if (DBNode* d = ItemDiskNode(rec)) k.disk = diskRank.value(d, -1);
      if (DBNode* c = ContainerNode(rec)) k.folder = folderRank.value(c, -1);
      k.file = AsFolder(rec) && !ItemIs(rec, ifArchive) ? 0 : 1;
    }
  }

  // Bottom-up merge sort: stable, and stoppable between merges with every row still there.
  std::vector<Run> buffer(runs.size());
  const auto less = [](const Run& a, const Run& b) { return a.key < b.key; };
  const size_t n = runs.size();
  int sinceAsked = 0;
  bool halted = false;
  for (size_t width = 1; width < n && !halted; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::merge(runs.begin() + lo, runs.begin() + mid, runs.begin() + mid, runs.begin() + hi,
                 buffer.begin() + lo, less);
      std::copy(buffer.begin() + lo, buffer.begin() + hi, runs.begin() + lo);
      sinceAsked += static_cast<int>(hi - lo);
      if (halt && sinceAsked >= 4096) {
        sinceAsked = 0;
        if ((halted = halt())) break;
      }
    }
  }
  std::vector<int> sorted;
  sorted.reserve(rows_.size());
  for (const Run& r : runs)
    sorted.insert(sorted.end(), rows_.begin() + r.first, rows_.begin() + r.first + r.count);
  rows_ = std::move(sorted);
  return !halted;
}

TItemHeader* TLineStream::Peek(int row, DBNode*& chain) const {
  chain = list_.holder ? list_.holder(row) : nullptr;
  if (chain) return nullptr;
  TItemHeader* rec = list_.item ? list_.item(row) : nullptr;
  if (rec && AsFile(rec)) chain = rec->Node;
  return rec;
}

DBNode* TLineStream::ContainerOf(int row) const {
  DBNode* chain = nullptr;
  TItemHeader* rec = Peek(row, chain);
  return chain ? chain : ContainerNode(rec);
}

TLineStream::Place TLineStream::PlaceOf(int row) const {
  Place p;
  DBNode* chain = nullptr;
  TItemHeader* rec = Peek(row, chain);
  // A file entry's place is its chain's: read from the node, the entry stays on file.
  DBNode* node = chain ? chain : rec ? rec->Node : nullptr;
  if (!node) return p;
  p.catalog = node->rootNode();
  if (chain || AsFolder(rec)) {
    p.disk = ItemDiskNode(chain ? chain->Data : rec);
    DBNode* c = chain ? chain : ContainerNode(rec);
    if (c && AsFolder(c->Data)) p.folder = c;
  }
  return p;
}

void TLineStream::AddDetailLine(int row, TItemHeader* rec, TReportSection& section) const {
  section.AddLine(lkDetail, list_.icon ? list_.icon(row) : -1);
  for (const TPrintedColumn& c : options_.columns)
    section.AddUtf8([&](QByteArray& utf8) {
      const qsizetype from = utf8.size();
      list_.text(row, rec, c.column, utf8);
      TrimCell(utf8, from);
    });
}

void TLineStream::Count(int row, TItemHeader* rec, TSectionTotals& t) const {
  if (!rec) {
    ++t.files;
    t.fileSize += (list_.bytes ? list_.bytes(row) : 0) * 10000;
  } else if (auto* f = AsFile(rec)) {
    ++t.files;
    t.fileSize += f->Size * 10000;
  } else if (auto* folder = AsFolder(rec)) {
    if (ItemIs(rec, ifArchive)) {
      ++t.files;
      t.fileSize += folder->TotalSize;
    } else {
      ++t.folders;
      t.folderSize += folder->TotalSize;
    }
  } else if (auto* d = AsDisk(rec)) {
    ++t.disks;
    t.diskSize += DiskSize(d, dsTotal);
  }
}

bool TLineStream::NextSection(TReportSection& section) {
  const browse::TLocaleScope sameLocale;  // a part is made in one go
  section.Clear();
  if (pass_ == spWhole) {
    if (next_ >= Count()) return false;
    start_ = {next_, titleDone_, lastCatalog_, lastDisk_, lastFolder_};
  }
  const bool opening = pass_ == spWhole || drawNext_;
  if (drawNext_) {
    pass_ = spWrite;
    drawNext_ = false;
  }
  if (opening) totals_ = {};
  // Without sorting every row is in one section: room for a part's lines at once.
  if (!options_.sort) {
    const size_t rows = static_cast<size_t>(std::min(Count() - next_, std::max(1, options_.partRows)));
    section.Reserve(rows + 3, (rows + 1) * options_.columns.size() + 1);
  }
  bool any = false;
  const bool ended = FillPart(section, opening, any);
  if (pass_ == spWhole && !any) return false;  // only rows that turned out to be none
  if (pass_ == spWhole && !ended) pass_ = spMeasure;
  section.pass = pass_;
  section.opens = opening;
  section.Finish();
  if (!ended) return true;
  if (pass_ == spMeasure) {
    // Measured to its end: drawn next, from its beginning.
    next_ = start_.next;
    titleDone_ = start_.titleDone;
    lastCatalog_ = start_.catalog;
    lastDisk_ = start_.disk;
    lastFolder_ = start_.folder;
    drawNext_ = true;
    return true;
  }
  section.totals = totals_;
  section.AddLine(lkSummary);
  section.Finish();
  pass_ = spWhole;
  return true;
}

bool TLineStream::FillPart(TReportSection& section, bool opening, bool& any) {
  const int most = std::max(1, options_.partRows);
  int rows = 0;
  bool headingsDone = !opening;
  while (next_ < Count()) {
    const int row = rows_[next_];
    Place p;
    if (options_.sort) {
      p = PlaceOf(row);
      if (!options_.catalogHeadings || p.catalog == lastCatalog_) p.catalog = nullptr;
      if (!options_.diskHeadings || p.disk == lastDisk_) p.disk = nullptr;
      if (!options_.folderHeadings || p.folder == lastFolder_) p.folder = nullptr;
      // Headings open a new section; the one in progress ends before them.
      if ((p.catalog || p.disk || p.folder) && headingsDone) return true;
    }
    if (rows == most) return false;  // the part is full; its section goes on
    TItemHeader* rec = list_.item ? list_.item(row) : nullptr;
    // An entry left on file that its chain turned out not to hold (a damaged chain keeps
    // fewer entries than its count) is no row, as if its chain had been read up front.
    if (!rec && list_.holder && list_.holder(row)) {
      ++next_;
      continue;
    }
    if (options_.sort) {
      if (p.catalog) lastCatalog_ = p.catalog;
      if (p.disk) lastDisk_ = p.disk;
      if (p.folder) lastFolder_ = p.folder;
    }
    if (!headingsDone) {
      if (!titleDone_) {
        section.AddLine(lkTitle);
        section.AddText(options_.title);
        titleDone_ = true;
      }
      if (p.catalog) {
        section.AddLine(lkCatalogHeading);
        section.AddText(util::DisplayText(p.catalog->Text));
      }
      if (p.disk) {
        section.AddLine(lkDiskHeading);
        section.AddText(util::DisplayText(p.disk->Text));
        section.AddLine(lkDiskDetails);
        section.AddText(DiskDetailsText(AsDisk(p.disk->Data), options_.formattedSizes));
      }
      if (p.folder) {
        section.AddLine(lkFolderHeading);
        section.AddText(util::DisplayText(ItemPath(p.folder->Data, true, false)));
      }
      section.AddLine(lkColumnHeadings);
      for (const TPrintedColumn& c : options_.columns) section.AddText(c.caption);
      headingsDone = true;
    }
    AddDetailLine(row, rec, section);
    Count(row, rec, totals_);
    ++next_;
    ++rows;
    any = true;
  }
  return true;
}

}  // namespace reports
