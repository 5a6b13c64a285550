// The window headers plus the test framework and QtTest, for the window tests.
#pragma once
#include "Gui.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
