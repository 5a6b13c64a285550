// The core headers plus the test framework, for the headless test programs.
#pragma once
#include "Core.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
