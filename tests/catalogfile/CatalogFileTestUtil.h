#pragma once
#include <QByteArray>
#include <QString>

#include "catalogfile/CatalogDump.h"
#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "model/Model.h"

namespace cftest {

// Writes the catalog to `path`; the records keep their offsets unless `commit`.
inline TSaveShadow Save(DBNode* cat, const QString& path, bool commit = false) {
  TWriteStream out(path);
  TSaveShadow shadow = WriteCatalog(cat, out);
  out.close();
  if (commit) CommitSave(shadow);
  return shadow;
}

inline std::string Dump(DBNode* cat) {
  std::string json;
  DumpCatalogJson(cat, [&](const char* p, size_t n) { json.append(p, n); });
  return json;
}

// `text` with every occurrence of `from` replaced.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t i = text.find(from); i != std::string::npos; i = text.find(from, i + to.size()))
    text.replace(i, from.size(), to);
  return text;
}

// Reads every level and chain of every disk.
inline void LoadAll(DBNode* cat) {
  for (DBNode* d : cat->children()) EnsureSubfolders(d, true, true);
}

}  // namespace cftest
