// The Win32 window system under the GUI layer.
#pragma once

#include "app/gui.h"

TUiBackend& Win32Ui();

// Serves the messages waiting in the queue as the run loop does, and returns
// (for tests that drive the windows themselves).
void ServeWin32Messages();

// For measuring what the frame limit saves: every update goes to the controls
// at once, and the list redraws after every line.
void UseLiteralUpdates();
