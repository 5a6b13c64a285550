#pragma once
// The "Insert Media" question of FindMedia: the desktop program answers it with its dialog
// (TMediaForm); without one installed the answer is Cancel.
#include <QString>

namespace media {

struct TInsertMediaRequest {
  QString diskName;  // the catalogued disk's name
  QString typeLine;  // "(Media type: CD-ROM)"
  bool allowManual;  // the Manual Select button is offered
};

// The dialog's modal results.
enum class InsertMediaAnswer { OK = 1, Cancel = 2, ManualSelect = 7 };

class TInsertMediaPrompt {
 public:
  virtual ~TInsertMediaPrompt() = default;
  virtual InsertMediaAnswer Ask(const TInsertMediaRequest& request) = 0;
};

// Asks the installed prompt; Cancel when there is none.
InsertMediaAnswer AskInsertMedia(const TInsertMediaRequest& request);
void SetInsertMediaPrompt(TInsertMediaPrompt* prompt);

}  // namespace media
