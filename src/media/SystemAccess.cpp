#include "media/SystemAccess.h"

#include "media/LinuxSystem.h"
#include "media/MediaKindProbe.h"

namespace media {

namespace {

TSystemAccess* g_system = nullptr;

}  // namespace

TSystemAccess& System() {
  static TLinuxSystem linux;
  return g_system ? *g_system : linux;
}

void SetSystem(TSystemAccess* system) {
  g_system = system;
  ForgetMediaKinds();
}

}  // namespace media
