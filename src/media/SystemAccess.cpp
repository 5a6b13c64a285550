/*
 * Keeps an unowned pointer to the installed system access; while it is null, a static Linux one
 * serves instead.
 */
#include "media/SystemAccess.h"

#include "media/LinuxSystem.h"
#include "media/MediaKindProbe.h"

namespace media {

namespace {

TSystemAccess* g_system = nullptr;

}  // namespace

TSystemAccess& System() {
  static TLinuxSystem machine;
  return g_system ? *g_system : machine;
}

void SetSystem(TSystemAccess* system) {
  g_system = system;
  ForgetMediaKinds();
}

}  // namespace media
