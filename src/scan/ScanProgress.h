#pragma once
// What a scan shows while it runs: the desktop's scan progress window, a progress line on
// the cli's terminal, or a recorder in tests.
#include <QString>
#include <cstdint>

namespace scan {

class TScanProgress {
 public:
  virtual ~TScanProgress() = default;
  virtual void SetTopLine(const QString& text) = 0;
  virtual void SetSecondLine(const QString& text) = 0;
  // The folder or archive being read.
  virtual void SetPathLine(const QString& path) = 0;
  // "( Descriptions found so far: n )" while old descriptions are collected; empty hides it.
  virtual void SetFoundLine(const QString& text) = 0;
  virtual void ShowBar(bool shown) = 0;
  // The bar in percent, with the files and bytes catalogued so far.
  virtual void SetProgress(int percent, int64_t files, int64_t bytes) = 0;
  // Lets the user act (the window's Cancel button, Ctrl+C on the terminal).
  virtual void ProcessEvents() = 0;
  // The user asked to abort the scan (and confirmed it).
  virtual bool CancelRequested() const = 0;
};

}  // namespace scan
