#pragma once
// Every setting by the name of its control, with its value in a neutral form and a
// checked way to set it from text: what ondrak-cli shows and changes.
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>
#include <vector>

#include "settings/TSettings.h"

namespace settings {

using TDescSourceList = std::array<TDescSourceItem, kDescSources>;
// bool, number, text (also the chosen control of a radio group), list, font slot, or the
// description sources in their order.
using TSettingValue = std::variant<bool, int, QString, QStringList, TFontSlot, TDescSourceList>;

struct TNamedSetting {
  QString name;
  std::function<TSettingValue(const TSettingsValues&)> get;
  // Sets the value from its text form; returns what is wrong with the text, or nothing.
  std::function<QString(TSettingsValues&, const QString&)> set;
  // Gives `to` the value of `from`, unchecked: merging the values of two programs.
  std::function<void(TSettingsValues& to, const TSettingsValues& from)> copy;
};

const std::vector<TNamedSetting>& NamedSettings();
const TNamedSetting* FindNamedSetting(const QString& name);  // ignoring case

// The text form of a value, the one `set` takes: "on"/"off", numbers, text as it is, lists
// and records as comma text (a font: custom or system, name, height, style bits; the
// description sources: "FILE_ID.DIZ:on" and so on in their order).
QString SettingText(const TSettingValue& value);

}  // namespace settings
