#pragma once
// How a command runs its long part: `work`, then `then` with what it found. Outside the
// desktop (tests, the cli) both run right here; the desktop runs `work` as a background
// job and `then` on the window's thread once the job has ended.
#include <functional>

namespace jobs {

using TRun = std::function<void(std::function<void()> work, std::function<void()> then)>;

inline void RunHere(const std::function<void()>& work, const std::function<void()>& then) {
  work();
  then();
}

}  // namespace jobs
