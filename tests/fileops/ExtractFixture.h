/*
 * Gives extraction tests a ZIP on disk together with matching catalog entries, and catches what
 * would be opened on the desktop. The constructor first makes the disk findable, then points the
 * live settings at the temporary tree, then adds the archive. Tests look up a member's record,
 * pass it to the file operations and read the outcome from the disk, the messages or the recorded
 * shell calls. Settings, shell and the list of temporary files are shared by the process, so each
 * test sets or resets them.
 */
#pragma once
// A medium found as FindMedia finds it, holding a ZIP archive catalogued as the scanner
// catalogues it, and a shell that records what it was asked to open.
#include "FileOpsFixture.h"
#include "fileops/Extract.h"
#include "fileops/ExtractItems.h"
#include "fileops/LaunchView.h"
#include "fileops/Shell.h"
#include "fileops/TempFiles.h"
#include "settings/TSettings.h"
#include "support/ZipMaker.h"


// For "start", `path` is the program and `args` its arguments; `folder` is set only by "show".
struct Call {
  QString what, path;
  QStringList args;
  bool folder = false;
};

// Installed for as long as it lives; the destructor leaves no shell installed rather than the
// previous one, so two must not overlap.
class FakeShell : public fileops::TShell {
 public:
  FakeShell() { fileops::SetShell(this); }
  ~FakeShell() override { fileops::SetShell(nullptr); }
  bool OpenDocument(const QString& path) override {
    calls.push_back({"open", path, {}});
    return result;
  }
  bool StartProgram(const QString& program, const QStringList& args, const QString&) override {
    calls.push_back({"start", program, args});
    return result;
  }
  bool ShowInFileManager(const QString& path, bool isFolder) override {
    calls.push_back({"show", path, {}, isFolder});
    return result;
  }
  std::vector<Call> calls;
  // Returned by all three calls, which are recorded even when it is false.
  bool result = true;
};

class ExtractFixture : public FileOpsFixture {
 protected:
  ExtractFixture() {
    catalogAsVirtualRoot();
    extractDir = tmp.path() + "/extract";
    settings::Live().ExtractDir = extractDir;
    settings::Live().ExternalViewerCheck = false;
    settings::Live().ShellEdit.clear();
    // From `dest` the second name would climb to the parent of the temporary folder if taken
    // literally.
    zip = archive("Pack/pack.zip", {{"Doc/a.txt", "alpha"},
                                    {"../../evil.txt", "evil"},
                                    {"setup.exe", "MZ"},
                                    {"notes.txt", "notes"}});
  }
  // Runs before the base removes the temporary folder, so the next test starts with an empty list.
  ~ExtractFixture() override { fileops::TempFiles() = fileops::TTempFiles(); }

  // A ZIP on the medium and its pseudo-folder with one entry per member, named as the
  // scanner names them.
  DBNode* archive(const QString& rel, const std::vector<std::pair<QByteArray, QByteArray>>& members) {
    const QByteArray bytes = testsupport::MakeZip(members);
    const QString path = medium + '/' + rel;
    QDir().mkpath(QFileInfo(path).path());
    testsupport::writeFile(path, bytes);
    DBNode* node = cat.archive(folderNode(QFileInfo(rel).path()), QFileInfo(rel).fileName().toUtf8(),
                               bytes.size());
    // Doc/a.txt is catalogued as Doc\a.txt, so lookups need the backslash; the size is that of the
    // unpacked data.
    for (const auto& [name, data] : members)
      cat.file(node, QByteArray(name).replace('/', '\\'), data.size());
    return node;
  }
  // Starts after the archive's own record and compares whole names; null when none matches.
  TFileEntryRec* member(DBNode* archive, const QByteArray& name) {
    for (TFileEntryRec* e = archive->Data->Next; e; e = e->Next)
      if (e->name() == name) return e;
    return nullptr;
  }

  QString extractDir;
  DBNode* zip;
  FakeShell shell;
  fileops::TOverwritePolicy overwrite;
};

