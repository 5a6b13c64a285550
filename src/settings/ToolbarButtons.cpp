/*
 * Holds the designed toolbar as one constant table and looks buttons up in it by tag.
 * TToolbarLayout resolves names and tags against it.
 */
#include "settings/ToolbarButtons.h"

namespace settings {

namespace {

// The row order is the design order, by which a stored layout finds the place of a button it
// lacks. Tags must stay unique and keep their meaning, because saved layouts contain them.
constexpr TToolbarButtonDef kToolButtons[] = {
    {1, "ButtonNew", "MenuNew"},
    {2, "ButtonOpen", "MenuOpen"},
    {3, "ButtonSave", "MenuSave"},
    {4, nullptr, nullptr},
    {5, "ButtonPrint", "MenuReportGen"},
    {6, "ButtonAddDisk", "MenuAddDisk"},
    {7, "ButtonCompare", "MenuCompare"},
    {8, "ButtonSearch", "MenuSearch"},
    {9, "ButtonUserList", "MenuUserList"},
    {10, nullptr, nullptr},
    {11, "ButtonBack", "MenuBackLevel"},
    {12, "ButtonEditDesc", "MenuEditDesc"},
    {13, "ButtonProperties", "MenuProperties"},
    {14, "ButtonSetCat", "MenuSetCat"},
    {15, "ButtonExplorer", "MenuOpenExplorer"},
    {16, "ButtonView", "MenuViewFile"},
    {17, "ButtonLaunch", "MenuLaunchFile"},
    {18, "ButtonExtract", "MenuExtractTo"},
    {19, "ButtonAddList", "MenuAddUser"},
    {20, nullptr, nullptr},
    {21, "ButtonLargeIcon", "MenuLargeIcon"},
    {22, "ButtonList", "MenuList"},
    {23, "ButtonSmallIcon", "MenuSmallIcon"},
    {24, "ButtonDetails", "MenuDetails"},
    {25, nullptr, nullptr},
    {26, "ButtonSort1", "ButtonSort1"},
    {27, "ButtonSort2", "ButtonSort2"},
    {28, "ButtonSort3", "ButtonSort3"},
    {29, "ButtonSort4", "ButtonSort4"},
    {30, "ButtonReverseSort", "MenuReverseSort"},
    {31, nullptr, nullptr},
    {32, "ButtonHelp", "MenuWhatIsHelp"},
    {33, "ButtonCopyTo", "MenuCopyTo"},
};

}  // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const TToolbarButtonDef> ToolbarButtons() { return kToolButtons; }

const TToolbarButtonDef* ToolbarButtonOfTag(int tag) {
  // Separator rows carry tags as well, so the tag alone is not enough: tag 4 matches a row but
  // yields nullptr.
  for (const TToolbarButtonDef& b : kToolButtons)
    if (b.tag == tag && !b.Separator()) return &b;
  return nullptr;
}

}  // namespace settings
