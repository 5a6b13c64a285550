#pragma once
// Upward: low is built on nothing.
#include "mid/Mid.h"
#include "Beside.h"
