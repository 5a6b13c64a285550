#pragma once
// Allowed: its own area and the one below.
#include "low/Low.h"
#include "mid/Other.h"
// A window from the core.
#include "high/forms/Window.h"
