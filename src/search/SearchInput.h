#pragma once
// What the search window's controls hold, as plain values: validated when "Find" is
// pressed (asking through the Ui services) and frozen into the criteria. The cli fills
// the same record from its options.
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

#include "search/SearchCriteria.h"

namespace search {

struct TSearchInput {
  bool duplicateMode = false;
  // "What to Search for"
  bool byName = false, byDesc = false, byCategory = false, bySize = false, byDate = false;
  bool forFiles = true, forFolders = true, forDisks = true;
  bool skipArchiveMembers = false;  // "Do not search for items inside archive files"
  bool clearResults = true, limitScope = false, showSettings = false;
  // "by Name or Type"
  int nameMode = nmPart;
  QString nameText;
  QByteArray fileTypePattern;  // extensions of the chosen file type; empty: none chosen
  bool nameCase = false;
  TTriState attrArchive = tsIgnored, attrHidden = tsIgnored, attrSystem = tsIgnored,
            attrReadOnly = tsIgnored;
  // "by Description"
  int descMode = dmText;
  QString descText;
  bool descCase = false;
  // "by Item Size"
  int sizeMode = smNone;
  TSizeValue size1, size2;
  bool sizeTolerance = false;
  TSizeValue size3;
  // "by Item Date"
  int dateField = dfNone, dateMode = rmOn;
  QDate date1 = QDate::currentDate(), date2 = QDate::currentDate();
  bool dateTolerance = false;
  int dateToleranceDays = 0;
  int timeField = dfNone, timeMode = rmOn;
  QTime time1 = QTime(0, 0), time2 = QTime(0, 0);
  bool timeTolerance = false;
  int timeToleranceMinutes = 0;
  // "Search Settings"
  bool matchAny = false;
  bool limitFound = false;
  int maxFound = 1000;
};

// "&Find" is enabled: no search runs and, in normal mode, some group and some item kind
// are checked.
bool FindEnabled(const TSearchInput& in, bool running);

// The controls the validation points at before it asks.
enum TInputField { ifNameEdit, ifFileTypeList, ifDescEdit, ifSizeCombo, ifDateCombo };

// The checks of "&Find": a group without a usable value asks whether to disable it
// (Yes unchecks it and goes on, No stops). Also switches a name with wildcards to mask
// mode and normalises the mask in `in`. `focus` shows the page and the control first.
// Returns false when the search must not start. `ask` replaces the question (true: Yes);
// by default the Ui services ask it.
using TAskDisable = std::function<bool(const QString& caption, const QString& text)>;
bool ValidateSearchInput(TSearchInput& in, const std::function<void(TInputField)>& focus = {},
                         const TAskDisable& ask = {});

// The criteria of the validated input.
TSearchCriteria FreezeCriteria(const TSearchInput& in, TCategoryFilter categories = {});

}  // namespace search
