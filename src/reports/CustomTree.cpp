#include "reports/CustomTree.h"

#include <QList>
#include <algorithm>
#include <optional>

#include "catalogfile/CatalogReader.h"
#include "jobs/Job.h"
#include "util/Text.h"

namespace reports {

namespace {

bool IsArchiveFolder(const DBNode* n) { return n->Data && AsFolder(n->Data) && ItemIs(n->Data, ifArchive); }

// A disk with root files or a folder with files has a box that starts checked; so has one
// that holds an archive (reported as a file).
int8_t InitialState(DBNode* n) {
  TItemHeader* rec = n->Data;
  if (!rec) return isNoBox;
  if (auto* d = AsDisk(rec); d && d->RootFileCount > 0) return isIncluded;
  if (auto* f = AsFolder(rec); f && f->FileCount > 0) return isIncluded;
  if (!AsDisk(rec) && !AsFolder(rec)) return isNoBox;
  EnsureSubfolders(n, false, false);
  for (DBNode* c : n->children())
    if (IsArchiveFolder(c)) return isIncluded;
  return isNoBox;
}

bool SameText(const QByteArray& a, const QByteArray& b) {
  return util::DisplayText(a).compare(util::DisplayText(b), Qt::CaseInsensitive) == 0;
}

// A layout line: level, state and the rest; nothing when the numbers are not ours.
struct TLayoutLine {
  int level = 0;
  int8_t state = isNoBox;
  QList<QByteArray> fields;  // the payload split at commas, at most `parts` pieces
};

std::optional<TLayoutLine> ParseLine(const QByteArray& line) {
  const qsizetype c1 = line.indexOf(','), c2 = c1 < 0 ? -1 : line.indexOf(',', c1 + 1);
  if (c2 < 0) return std::nullopt;
  bool ok1 = false, ok2 = false;
  TLayoutLine l;
  l.level = line.left(c1).toInt(&ok1);
  const int state = line.mid(c1 + 1, c2 - c1 - 1).toInt(&ok2);
  if (!ok1 || !ok2 || l.level < 0 || (state != isNoBox && state != isExcluded && state != isIncluded))
    return std::nullopt;
  l.state = static_cast<int8_t>(state);
  // A disk's payload has three numbers before its name; a name may hold commas.
  const QByteArray payload = line.mid(c2 + 1);
  if (l.level == 1) {
    qsizetype from = 0;
    for (int i = 0; i < 3; ++i) {
      const qsizetype c = payload.indexOf(',', from);
      if (c < 0) return std::nullopt;
      l.fields << payload.mid(from, c - from);
      from = c + 1;
    }
    l.fields << payload.mid(from);
  } else {
    l.fields << payload;
  }
  return l;
}

}  // namespace

int TCustomNode::row() const {
  if (!parent) return -1;
  for (size_t i = 0; i < parent->children.size(); ++i)
    if (parent->children[i].get() == this) return static_cast<int>(i);
  return -1;
}

void ReleaseGathered(TGathered& gathered) {
  gathered.onFile->Release();
  for (DBNode* n : gathered.loaded) ReleaseItems(n, false, true);
  gathered.loaded.clear();
  gathered.items.clear();
}

TCustomTree::TCustomTree(DBTree& tree) {
  for (DBNode* cat : tree.roots()) {
    auto node = NewNode(cat, nullptr, 0);
    for (DBNode* disk : cat->children()) node->children.push_back(NewNode(disk, node.get(), 1));
    node->copied = true;
    roots_.push_back(std::move(node));
  }
}

std::unique_ptr<TCustomNode> TCustomTree::NewNode(DBNode* source, TCustomNode* parent, int level) {
  auto node = std::make_unique<TCustomNode>();
  node->source = source;
  node->parent = parent;
  node->level = level;
  node->state = level == 0 ? int8_t(isNoBox) : InitialState(source);
  return node;
}

void TCustomTree::Changed(TCustomNode* node) {
  if (NodeChanged) NodeChanged(node);
}

void TCustomTree::CopyChildren(TCustomNode* node) {
  if (node->copied) return;
  node->copied = true;
  EnsureSubfolders(node->source, false, false);
  std::vector<std::unique_ptr<TCustomNode>> made;
  for (DBNode* c : node->source->children())
    if (c->Data && AsFolder(c->Data)) made.push_back(NewNode(c, node, node->level + 1));
  if (made.empty()) return;
  const int first = static_cast<int>(node->children.size());
  if (BeforeChildrenAdded) BeforeChildrenAdded(node, first, first + static_cast<int>(made.size()) - 1);
  for (auto& m : made) node->children.push_back(std::move(m));
  if (AfterChildrenAdded) AfterChildrenAdded();
}

void TCustomTree::SetExpanded(TCustomNode* node, bool expanded) {
  if (expanded) CopyChildren(node);
  if (node->expanded == expanded) return;
  node->expanded = expanded;
  Changed(node);
}

void TCustomTree::Toggle(TCustomNode* node) {
  if (node->state == isNoBox) return;
  node->state = node->state == isIncluded ? isExcluded : isIncluded;
  Changed(node);
}

// Calls `f` on the node (depth 0) and its descendants above `levels` (0: all), copying
// each level from the main tree before going down into it.
void TCustomTree::Walk(TCustomNode* node, int depth, int levels,
                       const std::function<void(TCustomNode*, int)>& f) {
  f(node, depth);
  if (levels > 0 && depth + 1 >= levels) return;
  CopyChildren(node);
  for (size_t i = 0; i < node->children.size(); ++i) Walk(node->children[i].get(), depth + 1, levels, f);
}

void TCustomTree::ExpandLevels(TCustomNode* node, int levels) {
  Walk(node, 0, levels + (levels > 0 ? 1 : 0), [&](TCustomNode* n, int depth) {
    SetExpanded(n, levels == 0 || depth < levels);
  });
}

void TCustomTree::Collapse(TCustomNode* node) {
  for (auto& c : node->children) Collapse(c.get());
  if (node->expanded) {
    node->expanded = false;
    Changed(node);
  }
}

void TCustomTree::CollapseAll(TCustomNode* node) { Collapse(node); }

void TCustomTree::SetFilesIncluded(TCustomNode* node, int levels, bool include) {
  Walk(node, 0, levels, [&](TCustomNode* n, int) {
    if (n->state == isNoBox) return;
    n->state = include ? isIncluded : isExcluded;
    Changed(n);
  });
}

namespace {

// At most as many items as the disks below `from` (or the one holding it) count, and
// no more than a sane bound when a damaged catalog counts wildly.
size_t ItemsBound(const std::vector<std::unique_ptr<TCustomNode>>& roots, TCustomNode* from) {
  while (from && from->level > 1) from = from->parent;
  std::vector<TCustomNode*> disks;
  const auto addDisksOf = [&](TCustomNode* catalog) {
    for (auto& d : catalog->children) disks.push_back(d.get());
  };
  if (!from) {
    for (auto& r : roots) addDisksOf(r.get());
  } else if (from->level == 0) {
    addDisksOf(from);
  } else {
    disks.push_back(from);
  }
  int64_t bound = 0;
  for (TCustomNode* d : disks)
    if (const TDiskRec* disk = d->source->Data ? AsDisk(d->source->Data) : nullptr)
      bound += 1 + int64_t(disk->FolderCount) + std::max(0, disk->FileCount) +
               std::max(0, disk->ArchivedFileCount);
  return static_cast<size_t>(std::min<int64_t>(bound, int64_t(1) << 24));
}

}  // namespace

TGathered TCustomTree::Gather(const std::function<bool()>& cancelled, TCustomNode* from,
                              bool leaveOnFile) {
  TGathered g;
  // Room for every item at once: a vector of millions grown step by step is copied over
  // and over into memory the system must hand out afresh each time.
  g.items.reserve(ItemsBound(roots_, from));
  std::function<void(TCustomNode*)> visit = [&](TCustomNode* n) {
    if (g.cancelled || (cancelled && cancelled())) {
      g.cancelled = true;
      return;
    }
    if (n->level > 0 && n->source->Data) {
      TItemHeader* rec = n->source->Data;
      g.items.push_back(rec);
      if (n->state == isIncluded) {
        // Archives below a level never copied are nowhere else in the walk.
        // Folders and chains are read in on the owner's thread of a job gathering.
        if (!n->copied)
          jobs::OnOwner([&] {
            EnsureSubfolders(n->source, false, false);
            for (DBNode* c : n->source->children())
              if (IsArchiveFolder(c)) g.items.push_back(c->Data);
          });
        const bool wasLoaded = ChainLoaded(rec);
        // Only a chain whose section looks sound is left on file: its count is believable.
        if (!wasLoaded && leaveOnFile && ChainSection(n->source).file) {
          const int count =
              std::max(0, AsFolder(rec) ? AsFolder(rec)->FileCount : AsDisk(rec)->RootFileCount);
          g.onFile->Add(n->source, static_cast<int>(g.items.size()), count);
          g.items.resize(g.items.size() + count, nullptr);
        } else {
          jobs::OnOwner([&] { EnsureWholeFiles(n->source); });
          if (!wasLoaded && ChainLoaded(rec)) g.loaded.push_back(n->source);
          for (TFileEntryRec* f = rec->Next; f; f = f->Next) g.items.push_back(f);
        }
      }
    }
    for (auto& c : n->children) visit(c.get());
  };
  if (from) {
    visit(from);
  } else {
    for (auto& r : roots_) visit(r.get());
  }
  if (g.items.capacity() > 2 * g.items.size()) g.items.shrink_to_fit();  // a part was chosen
  return g;
}

TCustomNode* TCustomTree::NodeFor(DBNode* source) {
  if (!source || !source->Data) return nullptr;
  if (AsCatalog(source->Data)) {
    for (auto& r : roots_)
      if (r->source == source) return r.get();
    return nullptr;
  }
  TCustomNode* parent = NodeFor(source->parent());
  if (!parent) return nullptr;
  CopyChildren(parent);
  for (auto& c : parent->children)
    if (c->source == source) return c.get();
  return nullptr;
}

QByteArray TCustomTree::SaveLayout() const {
  QByteArray out;
  std::function<void(const TCustomNode*)> write = [&](const TCustomNode* n) {
    const QByteArray& name = n->source->Text;
    // A name with a line break cannot be written as one line: the node and everything
    // below it are left out rather than misread later.
    if (name.contains('\r') || name.contains('\n')) return;
    out += QByteArray::number(n->level) + ',' + QByteArray::number(n->state) + ',';
    if (auto* cat = AsCatalog(n->source->Data)) {
      const QString file = cat->FileName.section(u'/', -1);
      out += name + ',' + file.toUtf8();
    } else if (auto* d = AsDisk(n->source->Data)) {
      out += QByteArray::number(static_cast<int32_t>(d->SerialNumber)) + ',' +
             QByteArray::number(int64_t(d->BytesPerSector) * d->SectorsPerCluster) + ',' +
             QByteArray::number(d->TotalClusters) + ',' + name;
    } else {
      out += name;
    }
    out += "\r\n";
    for (auto& c : n->children) write(c.get());
  };
  for (auto& r : roots_) write(r.get());
  return out;
}

TCustomNode* TCustomTree::FindDisk(uint32_t serial, int64_t clusterSize, int64_t clusters,
                                   const QByteArray& name) {
  TCustomNode* found = nullptr;
  for (auto& cat : roots_)
    for (auto& n : cat->children) {
      auto* d = AsDisk(n->source->Data);
      if (!d || d->SerialNumber != serial || d->TotalClusters != clusters ||
          int64_t(d->BytesPerSector) * d->SectorsPerCluster != clusterSize)
        continue;
      if (SameText(n->source->Text, name)) return n.get();
      if (!found) found = n.get();
    }
  return found;
}

bool TCustomTree::LoadLayout(const QByteArray& text) {
  for (auto& r : roots_) Collapse(r.get());
  bool skipped = false;
  std::vector<TCustomNode*> path;  // path[level]: the node of that level on the current path
  int skipBelow = -1;               // lines deeper than this are skipped; -1: none
  auto apply = [&](TCustomNode* n, int8_t state) {
    if (n->state == isNoBox) return;
    n->state = state == isIncluded ? isIncluded : isExcluded;
    Changed(n);
  };
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const std::optional<TLayoutLine> l = ParseLine(line);
    if (!l) {
      skipped = true;
      continue;
    }
    if (l->level == 0) continue;
    if (l->level == 1) {
      bool okSerial = false, okSize = false, okCount = false;
      const int64_t serial = l->fields[0].toLongLong(&okSerial);
      const int64_t size = l->fields[1].toLongLong(&okSize);
      const int64_t count = l->fields[2].toLongLong(&okCount);
      TCustomNode* disk = okSerial && okSize && okCount && serial >= INT32_MIN && serial <= INT32_MAX
                              ? FindDisk(static_cast<uint32_t>(static_cast<int32_t>(serial)), size, count, l->fields[3])
                              : nullptr;
      path.clear();
      if (!disk) {
        skipped = true;
        skipBelow = 0;  // up to the next disk line
        continue;
      }
      skipBelow = -1;
      apply(disk, l->state);
      path = {disk->parent, disk};
      continue;
    }
    if (skipBelow >= 0 && l->level > skipBelow) continue;
    if (path.size() < 2 || static_cast<size_t>(l->level) > path.size()) {
      // A folder without its disk, or a level jumping down more than one step.
      skipped = true;
      continue;
    }
    skipBelow = -1;
    path.resize(l->level);
    TCustomNode* parent = path.back();
    CopyChildren(parent);
    TCustomNode* found = nullptr;
    for (auto& c : parent->children)
      if (SameText(c->source->Text, l->fields[0])) {
        found = c.get();
        break;
      }
    if (!found) {
      skipped = true;
      skipBelow = l->level;
      continue;
    }
    SetExpanded(parent, true);
    apply(found, l->state);
    path.push_back(found);
  }
  return !skipped;
}

}  // namespace reports
