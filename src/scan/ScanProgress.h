#pragma once
// What a scan shows while it runs: the desktop's scan progress window, a progress line on
// the cli's terminal, or a recorder in tests. A scan run as a background job calls it on
// the owner's thread (TScanJobProgress). Every member does nothing unless overridden,
// so this class itself is a scan that shows nothing and is never cancelled.
#include <QString>
#include <cstdint>

namespace scan {

class TScanProgress {
 public:
  virtual ~TScanProgress() = default;
  virtual void SetTopLine(const QString& /*text*/) {}
  virtual void SetSecondLine(const QString& /*text*/) {}
  // The folder or archive being read.
  virtual void SetPathLine(const QString& /*path*/) {}
  // "( Descriptions found so far: n )" while old descriptions are collected; empty hides it.
  virtual void SetFoundLine(const QString& /*text*/) {}
  virtual void ShowBar(bool /*shown*/) {}
  // The bar in percent, with the files and bytes catalogued so far.
  virtual void SetProgress(int /*percent*/, int64_t /*files*/, int64_t /*bytes*/) {}
  // The user asked to abort the scan (and confirmed it).
  virtual bool CancelRequested() const { return false; }
};

}  // namespace scan
