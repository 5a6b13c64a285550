/*
 * Puts the calling thread's character type into UTF-8 for the guard's lifetime, so the guard must
 * be destroyed on the thread that made it.
 */
#include "archives/ImageNames.h"

#include <archive_entry.h>

namespace archives {

const char* ImageEntryPath(archive_entry* e) {
  const char* utf8 = archive_entry_pathname_utf8(e);
  return utf8 ? utf8 : archive_entry_pathname(e);
}

TUtf8Names::TUtf8Names() {
  const locale_t base = ::duplocale(LC_GLOBAL_LOCALE);
  utf8_ = base ? ::newlocale(LC_CTYPE_MASK, "C.UTF-8", base) : locale_t(nullptr);
  // newlocale takes over base only on success.
  if (!utf8_ && base) ::freelocale(base);
  if (utf8_) previous_ = ::uselocale(utf8_);
}

TUtf8Names::~TUtf8Names() {
  if (!utf8_) return;
  ::uselocale(previous_);
  ::freelocale(utf8_);
}

}  // namespace archives
