#pragma once
// The silent abort: ends the current operation without a message of its own. Each command
// catches it at its top (the user cancelled, or a step failed that already reported itself
// or must end the operation quietly).
#include <exception>

class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};
