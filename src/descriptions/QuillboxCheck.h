#pragma once
// The quick look at a Quillbox database that the import dialog takes on every change of
// its file selection: is there a comments file with a header, and how many disks.
#include <QString>

namespace descriptions {

enum class TDatabaseState { dsNoneSelected, dsNoComments, dsNotQuillbox, dsValid };

struct TDatabaseCheck {
  TDatabaseState state = TDatabaseState::dsNoneSelected;
  QString nameText;   // the database's name, or the state's text in brackets
  QString disksText;  // "Disks in database: N" for a valid database, else empty
  bool valid() const { return state == TDatabaseState::dsValid; }
};

// `dskPath` is the selected .DSK file, empty when none is selected.
TDatabaseCheck CheckDatabase(const QString& dskPath);

}  // namespace descriptions
