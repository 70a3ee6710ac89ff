// The Win32 window system under the GUI layer.
#pragma once

#include "app/gui.h"

TUiBackend& Win32Ui();

// For measuring what the frame limit saves: every update goes to the controls
// at once, and the list redraws after every line.
void UseLiteralUpdates();
