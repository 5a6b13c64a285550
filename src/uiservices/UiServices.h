#pragma once
// Everything the core shows or asks goes through this interface: the desktop program
// implements it with Qt widgets, ondrak-cli for a terminal, and tests with a scripted
// fake that records every text. The core itself never shows anything.
#include <QString>
#include <QStringList>
#include <functional>

#include "util/Problems.h"

namespace ui {

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons of a message box; a box shows a combination, the answer is one of them.
enum MsgButton : unsigned {
  mbNone = 0,
  mbOK = 1u << 0,
  mbCancel = 1u << 1,
  mbYes = 1u << 2,
  mbNo = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbYesToAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbAll = 1u << 9,
};
using MsgButtons = unsigned;

struct FileDialogOptions {
  QString title;
  // Filter pairs as the program's dialogs name them: "Catalog Files (*.ctf)|*.ctf",
  // several pairs joined with "|".
  QString filter;
  QString defaultExt;  // without the dot; added when the chosen name has none
  QString initialDir;
  QString fileName;  // proposed name
  bool multiSelect = false;
  bool mustExist = false;         // open: the file must exist
  bool overwritePrompt = false;   // save: ask before replacing an existing file
  bool pathMustExist = false;     // save: the chosen folder must exist
  bool noReadOnlyResult = false;  // save: a file the user may not write is refused
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // A modal message box; returns the button chosen (mbCancel or mbNo when the box was
  // closed without a choice, whichever it offers).
  virtual MsgButton MessageBox(const QString& caption, const QString& text, MsgButtons buttons,
                               MsgIcon icon) = 0;
  // One-line text prompt; `value` is the proposal and receives the answer. False on Cancel.
  virtual bool Prompt(const QString& caption, const QString& label, QString& value) = 0;
  // File choosers; an empty result means Cancel.
  virtual QStringList OpenFiles(const FileDialogOptions& options) = 0;
  virtual QString SaveFile(const FileDialogOptions& options) = 0;
  virtual QString ChooseFolder(const QString& caption, const QString& startFolder) = 0;

  // The shared wait window. `onCancel` (may be empty) is called when the user presses
  // Cancel, after the window has switched its text to "Canceled...".
  virtual void ShowWait(const QString& text, bool withProgress, bool withCancel,
                        std::function<void()> onCancel = {}) = 0;
  virtual void SetWaitText(const QString& text) = 0;
  // Progress is a floating total advanced by amounts; shown as a percentage.
  virtual void SetWaitTotal(double total) = 0;
  virtual void AdvanceWait(double amount) = 0;
  virtual bool WaitShowing() const = 0;
  virtual bool WaitCancelled() const = 0;
  // Hides the wait window for a moment (a message box over it) and shows it again.
  virtual void HideWait(bool hidden) = 0;
  virtual void CloseWait() = 0;

  // Status-bar text; busy switches the status light (and the hourglass cursor). An empty
  // text restores the idle description.
  virtual void SetStatus(const QString& text, bool busy) = 0;
  // The working text set last; empty while the status bar shows its idle description.
  virtual QString StatusText() const = 0;
  // A modal dialog or message box is open (deferred work waits for it to close).
  virtual bool ModalShowing() const = 0;
  // Lets the user interface breathe during long work on the main thread.
  virtual void ProcessEvents() = 0;
};

// The services of this process. Every program installs its own at start; until then
// (and in code run without one) a silent instance answers every question with its
// default: the first of Cancel, No, OK present, and Cancel for choosers.
// The answer of a box closed without a choice: the first of Cancel, No, OK it offers
// (mbNone when it offers none of them).
MsgButton DismissedAnswer(MsgButtons buttons);

UiServices& Ui();
void SetUi(UiServices* services);
// The services of the calling thread alone, in place of the process's (nullptr: the
// process's again). A background job's worker thread answers through its owner's thread.
void SetThreadUi(UiServices* services);

// Tells the problems a piece of work handed back, each in an error box: for the windows
// and the cli, never for the core that met them.
void ShowProblems(const util::TProblems& problems);

}  // namespace ui
