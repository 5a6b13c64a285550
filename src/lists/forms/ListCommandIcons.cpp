/*
 * Looks up the picture of a list window's button in a fixed table and lets the icon cache choose
 * between the theme name and the fallback.
 */
#include "lists/forms/ListCommandIcons.h"

#include "mainwindow/TIconCache.h"

namespace lists::forms {

QIcon ListCommandIcon(const QString& button) {
  static const struct {
    const char* button;
    const char* theme;
    const char* fallback;
  } kIcons[] = {
      {"BtnReport", "document-print", "PRINTICON"},
      {"BtnTarget", "go-jump", "LOCATEICON"},
      {"BtnAddList", "bookmark-new", "ADDUSERLISTICON"},
      {"BtnDelete", "list-remove", "REMOVEITEMSICON"},
      {"BtnClear", "edit-clear-list", "CLEARLISTICON"},
      {"BtnStayOnTop", "window-keep-above", "STAYONTOPICON"},
      {"BtnMaximize", "view-fullscreen", "MAXIMIZELISTICON"},
  };
  // Names are compared exactly, case included; an unlisted one falls through to a null icon.
  for (const auto& i : kIcons)
    if (button == QLatin1String(i.button)) return browse::TIconCache::Themed(i.theme, i.fallback);
  return {};
}

}  // namespace lists::forms
