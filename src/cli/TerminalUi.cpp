#include "cli/TerminalUi.h"

#include "cli/CliCommand.h"

namespace cli {

ui::MsgButton TerminalUi::MessageBox(const QString& caption, const QString& text,
                                     ui::MsgButtons buttons, ui::MsgIcon) {
  QString flat = text;
  flat.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
  PrintErr(caption + ": " + flat);
  for (ui::MsgButton b : {ui::mbCancel, ui::mbNo, ui::mbOK})
    if (buttons & b) return b;
  return ui::mbNone;
}

}  // namespace cli
