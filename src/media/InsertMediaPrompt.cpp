#include "media/InsertMediaPrompt.h"

#include "jobs/Job.h"

namespace media {

namespace {

TInsertMediaPrompt* g_prompt = nullptr;

}  // namespace

InsertMediaAnswer AskInsertMedia(const TInsertMediaRequest& request) {
  // The prompt is a window: it is asked on the owner's thread of a job that asks.
  InsertMediaAnswer answer = InsertMediaAnswer::Cancel;
  jobs::OnOwner([&] {
    if (g_prompt) answer = g_prompt->Ask(request);
  });
  return answer;
}

void SetInsertMediaPrompt(TInsertMediaPrompt* prompt) { g_prompt = prompt; }

}  // namespace media
