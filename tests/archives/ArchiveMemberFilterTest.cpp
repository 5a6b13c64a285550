#include <gtest/gtest.h>

#include "archives/MemberFilter.h"

using archives::TMemberFilter;

TEST(ArchiveMemberFilter, MatchesTheFileNamePart) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README", true},  // "*.*" matches names without a dot
      {"*.*", "dir\\README.TXT", true},
      {"*.*", "dir\\", false},  // a directory entry has no file-name part
      {"*", "dir\\", false},
      {"*.TXT", "docs\\readme.txt", true},  // without regard to case
      {"*.TXT", "a.b.txt", true},
      {"*.TXT", "readme.txt.bak", false},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"FILE_ID.DIZ", "sub\\file_id.diz", true},  // the mask's file-name part only
      {"other\\FILE_ID.DIZ", "file_id.diz", true},
      {"*.", "README", false},
      {"R*E", "README", true},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TMemberFilter(c.mask).Matches(c.name), c.match) << c.mask << " " << c.name;
}
