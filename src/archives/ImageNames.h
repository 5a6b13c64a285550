#pragma once
// The names of a disc image's entries as libarchive gives them: Joliet names converted
// from UTF-16 to UTF-8, Rock Ridge names as bytes, the kernel's way of showing them. The
// scan and every reading of a file out of an image name entries alike.
#include <clocale>

struct archive_entry;

namespace archives {

// The entry's path; nullptr when it has none that can be told.
const char* ImageEntryPath(archive_entry* e);

// libarchive converts Joliet's UTF-16 names into the character set of the thread's
// locale, which fails for every name outside ASCII in the C locale: while an image is
// read, the thread's characters are UTF-8.
class TUtf8Names {
 public:
  TUtf8Names();
  ~TUtf8Names();
  TUtf8Names(const TUtf8Names&) = delete;
  TUtf8Names& operator=(const TUtf8Names&) = delete;

 private:
  locale_t utf8_ = nullptr;
  locale_t previous_ = nullptr;
};

}  // namespace archives
