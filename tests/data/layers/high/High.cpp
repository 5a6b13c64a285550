// Allowed: two layers down, reached through mid.
#include "low/Low.h"
// The main window and no area at all.
#include "mainwindow/TMainForm.h"
#include "nowhere/Thing.h"
