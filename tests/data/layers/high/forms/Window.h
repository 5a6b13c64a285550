#pragma once
// A window may include the windows: not checked.
#include "mainwindow/TMainForm.h"
