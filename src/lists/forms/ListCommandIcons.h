#pragma once
// The pictures of the list windows' own commands (those that do not run a main-window
// command): the icon theme's, else the program's own.
#include <QIcon>
#include <QString>

namespace lists::forms {

// By button name: "BtnReport", "BtnTarget", "BtnAddList", "BtnDelete", "BtnClear",
// "BtnStayOnTop", "BtnMaximize"; no icon for another name.
QIcon ListCommandIcon(const QString& button);

}  // namespace lists::forms
