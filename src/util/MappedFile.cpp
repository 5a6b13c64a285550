#include "util/MappedFile.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace {

// The live mappings as the bus error handler sees them: lock-free, since the handler
// runs inside whatever thread touched the missing page.
struct TGuardSlot {
  std::atomic<uintptr_t> begin{0};  // 0: free; 1: being claimed
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cut{false};
};
constexpr int kSlots = 64;
TGuardSlot gSlots[kSlots];
struct sigaction gPrevious;

void OnBusError(int sig, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (TGuardSlot& slot : gSlots) {
    const uintptr_t begin = slot.begin.load();
    if (begin <= 1 || address < begin || address >= slot.end.load()) continue;
    // A page cut off the file: a page of zeros in its place, and the read goes on.
    const uintptr_t page = address & ~(static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)) - 1);
    if (mmap(reinterpret_cast<void*>(page), static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
      break;
    slot.cut = true;
    return;
  }
  // Not one of ours: whatever was there before takes it (by default the program ends).
  sigaction(SIGBUS, &gPrevious, nullptr);
  if (info->si_code <= 0) {
    raise(sig);
  } else if ((gPrevious.sa_flags & SA_SIGINFO) && gPrevious.sa_sigaction) {
    gPrevious.sa_sigaction(sig, info, context);
  }
}

bool InstallHandler() {
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, &gPrevious) == 0;
}

int ClaimSlot() {
  for (int i = 0; i < kSlots; ++i) {
    uintptr_t expected = 0;
    if (gSlots[i].begin.compare_exchange_strong(expected, 1)) return i;
  }
  return -1;
}

}  // namespace

std::shared_ptr<const TMappedFile> TMappedFile::Map(int fd) {
  static std::once_flag once;
  static bool guarded = false;
  std::call_once(once, [] { guarded = InstallHandler(); });
  struct stat st;
  if (!guarded || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return nullptr;
  const int slot = ClaimSlot();
  if (slot < 0) return nullptr;
  const auto size = static_cast<size_t>(st.st_size);
  void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (data == MAP_FAILED) {
    gSlots[slot].begin = 0;
    return nullptr;
  }
  TGuardSlot& s = gSlots[slot];
  s.cut = false;
  s.end = reinterpret_cast<uintptr_t>(data) + size;
  s.begin = reinterpret_cast<uintptr_t>(data);
  return std::shared_ptr<const TMappedFile>(new TMappedFile(static_cast<const char*>(data), size, slot));
}

TMappedFile::~TMappedFile() {
  gSlots[slot_].end = 0;
  munmap(const_cast<char*>(data_), size_);
  gSlots[slot_].begin = 0;
}

QByteArrayView TMappedFile::bytes(int64_t offset, int64_t count) const {
  if (offset < 0 || count < 0 || offset > size() || count > size() - offset) return {};
  return QByteArrayView(data_ + offset, static_cast<qsizetype>(count));
}

bool TMappedFile::Intact() const { return !gSlots[slot_].cut; }
