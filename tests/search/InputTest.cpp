// The checks of "Find": the questions, what Yes and No do, and the frozen flags.
#include <gtest/gtest.h>

#include "search/SearchInput.h"
#include "support/FakeUi.h"

using namespace search;
using testsupport::FakeUi;

// Hand-filled inputs go through ValidateSearchInput, FindEnabled and FreezeCriteria, with FakeUi
// answering the message boxes. Validation edits the input in place: it can switch the name mode,
// rewrite the mask or clear a group, and its result tells whether the search goes on. Answers are
// queued before the call, and the recorded messages are read after it.
TEST(InputTest, WildcardsSwitchToMaskModeAndMasksAreNormalised) {
  FakeUi ui;
  TSearchInput in;
  in.byName = true;
  // The mode is left at its default, so the wildcards alone cause the switch. The run "**?"
  // shrinks to one "*".
  in.nameText = "**?.txt";
  ASSERT_TRUE(ValidateSearchInput(in));
  EXPECT_EQ(in.nameMode, nmMask);
  EXPECT_EQ(in.nameText, "*.txt");
  EXPECT_TRUE(ui.calls().empty());
}

TEST(InputTest, QuestionsAndAnswers) {
  struct Case {
    const char* name;
    std::function<void(TSearchInput&)> set;
    QString caption, text;
    TInputField field;
  } cases[] = {
      {"empty name", [](TSearchInput& in) { in.byName = true; }, "Invalid item name field",
       "You did not enter what name are you searching for.", ifNameEdit},
      {"no file type", [](TSearchInput& in) { in.byName = true; in.nameMode = nmFileType; },
       "Invalid file type field", "You did not enter what file type are you searching for.",
       ifFileTypeList},
      {"bad mask", [](TSearchInput& in) { in.byName = true; in.nameMode = nmMask; in.nameText = ","; },
       "Invalid file mask field", "The DOS File Mask is not valid.", ifNameEdit},
      {"empty description", [](TSearchInput& in) { in.byDesc = true; },
       "Invalid description field", "You did not enter what description are you searching for.",
       ifDescEdit},
      {"no size relation", [](TSearchInput& in) { in.bySize = true; }, "Invalid size field",
       "You did not select what size are you looking for.", ifSizeCombo},
      {"no date field", [](TSearchInput& in) { in.byDate = true; }, "Invalid date or time field",
       "You did not select what date or time are you looking for.", ifDateCombo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (ui::MsgButton answer : {ui::mbYes, ui::mbNo}) {
      // A fresh object for each answer starts with no recorded messages. It hides the namespace of
      // the same name, yet ui::mbYes still compiles, because lookup before :: ignores variables.
      FakeUi ui;
      ui.answer(answer);
      TSearchInput in;
      c.set(in);
      std::vector<TInputField> focused;
      const bool go = ValidateSearchInput(in, [&](TInputField f) { focused.push_back(f); });
      ASSERT_EQ(ui.messages().size(), 1u);
      const testsupport::UiCall m = ui.messages()[0];
      EXPECT_EQ(m.caption, c.caption);
      EXPECT_EQ(m.text, c.text + "\rWould you like to disable this search criteria?");
      EXPECT_EQ(m.buttons, ui::mbYes | ui::mbNo);
      EXPECT_EQ(m.icon, ui::MsgIcon::Error);
      // The field is reported once for either answer, even when Yes switches its group off.
      EXPECT_EQ(focused, std::vector<TInputField>{c.field});
      EXPECT_EQ(go, answer == ui::mbYes);
      // Yes disables the group: nothing is left to search by.
      if (answer == ui::mbYes) EXPECT_FALSE(FindEnabled(in, false));
    }
  }
}

// Answers are used in the order queued. Yes meets the name question and clears byName; No meets
// the size question, ends the checks and leaves bySize set.
TEST(InputTest, YesGoesOnToTheNextGroupNoStops) {
  FakeUi ui;
  ui.answer(ui::mbYes);
  ui.answer(ui::mbNo);
  TSearchInput in;
  in.byName = true;
  in.bySize = true;
  EXPECT_FALSE(ValidateSearchInput(in));
  EXPECT_EQ(ui.messages().size(), 2u);
  EXPECT_FALSE(in.byName);
  EXPECT_TRUE(in.bySize);
}

TEST(InputTest, AnInvalidMaskEndsTheChecks) {
  FakeUi ui;
  ui.answer(ui::mbYes);
  TSearchInput in;
  in.byName = true;
  in.nameMode = nmMask;
  // Masks lose their backslashes, so this one ends up empty and raises the question.
  in.nameText = "\\";
  in.bySize = true;  // would ask too, but is not examined
  EXPECT_TRUE(ValidateSearchInput(in));
  EXPECT_EQ(ui.messages().size(), 1u);
  // The size group is still ticked, which is enough to keep Find enabled.
  EXPECT_TRUE(FindEnabled(in, false));
}

TEST(InputTest, DuplicateModeDropsFailingGroupsSilently) {
  FakeUi ui;
  TSearchInput in;
  in.duplicateMode = true;
  in.bySize = true;
  in.byDate = true;
  // No answer is queued because no question comes, and the result is true even though both groups
  // were dropped.
  EXPECT_TRUE(ValidateSearchInput(in));
  EXPECT_TRUE(ui.calls().empty());
  EXPECT_FALSE(in.bySize);
  EXPECT_FALSE(in.byDate);
}

TEST(InputTest, FindNeedsAGroupAndAnItemKind) {
  TSearchInput in;
  EXPECT_FALSE(FindEnabled(in, false));
  in.byCategory = true;
  EXPECT_TRUE(FindEnabled(in, false));
  // The same input passed with false, so the second argument alone turns Find off here.
  EXPECT_FALSE(FindEnabled(in, true));
  in.forFiles = in.forFolders = in.forDisks = false;
  EXPECT_FALSE(FindEnabled(in, false));
}

TEST(InputTest, FrozenFlags) {
  TSearchInput in;
  in.byDesc = true;
  in.descMode = dmAny;
  TSearchCriteria c = FreezeCriteria(in);
  EXPECT_TRUE(c.HasDescText);
  EXPECT_FALSE(c.HasOther);
  EXPECT_TRUE(c.DescriptionOnly);
  // Searching for items without a description counts as another criterion, not as description
  // text, so both flags flip once the input is frozen again.
  in.descMode = dmNone;
  c = FreezeCriteria(in);
  EXPECT_TRUE(c.HasOther);
  EXPECT_FALSE(c.DescriptionOnly);
  in.byDesc = false;
  EXPECT_FALSE(FreezeCriteria(in).Active());
  in.limitFound = true;
  in.maxFound = 10;
  EXPECT_EQ(FreezeCriteria(in).MaxFound, 10);
}
