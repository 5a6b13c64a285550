// ondrak-cli settings: the program's settings as the desktop program finds them at start,
// and changing one of them with the checks the settings dialog makes.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "cli/CliCommand.h"
#include "settings/NamedSettings.h"
#include "settings/Revision.h"

namespace cli {
namespace {

using namespace settings;

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void JsonText(JsonWriter& w, const QString& s) {
  // Held in a variable so that the pointer stays valid during the call. The length is passed
  // along, so the text need not end at a null character.
  const QByteArray u = s.toUtf8();
  w.String(u.constData(), rapidjson::SizeType(u.size()));
}

void JsonValue(JsonWriter& w, const TSettingValue& value) {
  // One overload per kind of value. std::visit must be able to call the visitor for every
  // alternative of the variant, so a new kind of setting needs its own overload here.
  struct Visitor {
    JsonWriter& w;
    void operator()(bool b) const { w.Bool(b); }
    void operator()(int n) const { w.Int(n); }
    void operator()(const QString& s) const { JsonText(w, s); }
    void operator()(const QStringList& list) const {
      w.StartArray();
      for (const QString& s : list) JsonText(w, s);
      w.EndArray();
    }
    void operator()(const TFontSlot& f) const {
      w.StartObject();
      w.Key("custom");
      w.Bool(f.custom);
      w.Key("name");
      JsonText(w, f.font.name);
      w.Key("height");
      w.Int(f.font.height);
      w.Key("style");
      w.Int(f.font.style);
      w.EndObject();
    }
    void operator()(const TDescSourceList& list) const {
      w.StartArray();
      for (const TDescSourceItem& item : list) {
        w.StartObject();
        w.Key("source");
        // The number is worked out from the item's text. A text that names no known source gets
        // null, while its text and tick are still written, so the list keeps its length and order.
        const int code = DescSourceOfItem(item.text);
        if (code == kNoDescSource)
          w.Null();
        else
          w.Int(code);
        w.Key("text");
        JsonText(w, item.text);
        w.Key("checked");
        w.Bool(item.checked);
        w.EndObject();
      }
      w.EndArray();
    }
  };
  std::visit(Visitor{w}, value);
}

// The settings the desktop program would start with: those of the store when its revision
// is current, else those of a fresh installation.
TRevisionCheck LoadAsAtStart(TSettings& s) {
  // Only peeks at the marker. The result is returned because the callers treat an unreadable store
  // differently: Show warns and goes on, Set refuses.
  const TRevisionCheck revision = PeekRevisionMarker(s.Store());
  if (revision == TRevisionCheck::rcCurrent) s.LoadSettings();
  return revision;
}

int Show(const QStringList& args) {
  const ParsedArgs a = ParseArgs(args, {"--json"});
  if (!a.positional.isEmpty()) throw UsageError("unexpected arguments");
  SettingsStore store;
  TSettings s(store);
  if (LoadAsAtStart(s) == TRevisionCheck::rcUnreadable)
    PrintErr(QString("%1 cannot be read; these are the settings the program uses instead")
                 .arg(store.FilePath()));
  if (a.has("--json")) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    for (const TNamedSetting& setting : NamedSettings()) {
      // The name is written as a plain string but becomes the key: within an object the writer
      // takes strings and values in turn, so each name must be followed by exactly one value.
      JsonText(w, setting.name);
      JsonValue(w, setting.get(s));
    }
    w.EndObject();
    PrintOut(QByteArray(buffer.GetString(), qsizetype(buffer.GetSize())) + '\n');
    return kExitOk;
  }
  QString out;
  for (const TNamedSetting& setting : NamedSettings())
    out += setting.name + '\t' + SettingText(setting.get(s)) + '\n';
  PrintOut(out);
  return kExitOk;
}

int Set(const QStringList& args) {
  // The arguments are taken as they stand, without ParseArgs, so a VALUE may begin with dashes.
  if (args.size() != 2) throw UsageError("set takes a NAME and a VALUE");
  const TNamedSetting* setting = FindNamedSetting(args[0]);
  if (!setting) {
    PrintErr(QString("ondrak-cli settings: there is no setting \"%1\"").arg(args[0]));
    return kExitError;
  }
  SettingsStore store;
  TSettings s(store);
  const TRevisionCheck revision = LoadAsAtStart(s);
  // Stops before the store is changed, since settings that could not be read would otherwise be
  // replaced by defaults plus this one value.
  if (revision == TRevisionCheck::rcUnreadable) {
    PrintErr(QString("ondrak-cli settings: %1 cannot be read; nothing was written")
                 .arg(store.FilePath()));
    return kExitError;
  }
  // A store of another revision is cleared first, as the program would at start, and
  // read again: another program may have written a complete set of this revision since.
  if (revision != TRevisionCheck::rcCurrent) {
    if (CheckRevisionMarker(store) == TRevisionCheck::rcUnreadable) {
      PrintErr(QString("ondrak-cli settings: %1 cannot be changed").arg(store.FilePath()));
      return kExitError;
    }
    s.LoadSettings();
  }
  // An empty text means the value was accepted. On an error the function returns before
  // SaveSettings, so the store keeps its values.
  if (const QString error = setting->set(s, args[1]); !error.isEmpty()) {
    PrintErr(QString("ondrak-cli settings: %1: %2; nothing was written").arg(setting->name, error));
    return kExitError;
  }
  // The whole set in `s` is saved, not just this setting, which is why it had to be loaded first.
  s.SettingsModified = true;
  return s.SaveSettings() ? kExitOk : kExitError;
}

int Settings(const QStringList& args) {
  // "set" counts only as the first word. In "--json set X 1" it reaches Show, which refuses it as
  // an unexpected argument.
  if (!args.isEmpty() && args[0] == "set") return Set(args.mid(1));
  return Show(args);
}

CliRegistrar settingsCommand(
    {"settings", "[--json] | set NAME VALUE",
     "every setting by its control name with its value; \"set\" checks a value and saves it "
     "(lists and fonts as comma text, e.g. Font2 'custom,\"Courier New\",-15,0')",
     Settings});

}  // namespace
}  // namespace cli
