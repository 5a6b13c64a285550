/*
 * Keeps one borrowed prompt, which must outlive its use; installing null turns later questions
 * back into Cancel.
 */
#include "media/InsertMediaPrompt.h"

namespace media {

namespace {

TInsertMediaPrompt* g_prompt = nullptr;

}  // namespace

InsertMediaAnswer AskInsertMedia(const TInsertMediaRequest& request) {
  return g_prompt ? g_prompt->Ask(request) : InsertMediaAnswer::Cancel;
}

void SetInsertMediaPrompt(TInsertMediaPrompt* prompt) { g_prompt = prompt; }

}  // namespace media
