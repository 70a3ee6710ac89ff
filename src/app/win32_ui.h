// The Win32 window system under the GUI layer.
#pragma once

#include "app/gui.h"

TUiBackend& Win32Ui();
