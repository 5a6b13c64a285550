#pragma once
// The desktop's ways of opening things: documents and folders through the desktop
// services, and a file shown selected in the file manager through its D-Bus interface
// (org.freedesktop.FileManager1) where one is running.
#include "fileops/Shell.h"

namespace fileops::forms {

class TDesktopShell : public TShell {
 public:
  bool OpenDocument(const QString& path) override;
  bool ShowInFileManager(const QString& path, bool isFolder) override;
};

}  // namespace fileops::forms
