#pragma once
// Starting other programs for catalogued files: the desktop's default application, a
// program of the settings, the file manager. Programs always get an argument list, never
// a command line for a shell. The desktop program installs its own (desktop services and
// D-Bus); without it documents and folders go to xdg-open.
#include <QString>
#include <QStringList>

namespace fileops {

class TShell {
 public:
  virtual ~TShell() = default;
  // Opens a document with the desktop's default application for its type.
  virtual bool OpenDocument(const QString& path);
  // Starts `program` (a name on PATH or a full path) with `args` in `workDir`.
  virtual bool StartProgram(const QString& program, const QStringList& args,
                            const QString& workDir);
  // Shows a folder, or selects a file in its folder, in the file manager.
  virtual bool ShowInFileManager(const QString& path, bool isFolder);
};

TShell& Shell();
void SetShell(TShell* shell);  // nullptr: the default again

}  // namespace fileops
