/*
 * Keeps one provider slot per source and calls it on every request, so lists are never stored
 * here.
 */
#include "reports/ReportSources.h"

#include <array>

namespace reports {

namespace {
// Built on first call, so registration during static initialization also works.
std::array<TListProvider, kSourceCount>& Providers() {
  static std::array<TListProvider, kSourceCount> providers;
  return providers;
}
}  // namespace

void SetListProvider(TReportSource source, TListProvider provider) {
  if (source >= 0 && source < kSourceCount) Providers()[source] = std::move(provider);
}

std::optional<TReportList> CurrentList(TReportSource source) {
  if (source < 0 || source >= kSourceCount || !Providers()[source]) return std::nullopt;
  return Providers()[source]();
}

}  // namespace reports
