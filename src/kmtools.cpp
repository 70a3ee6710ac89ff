// kmtools: the translator's window for Kelmaris .cmp string tables.
#include <windows.h>

#include "app/main_form.h"
#include "app/win32_ui.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
#ifdef KMTOOLS_LITERAL_UPDATES
  UseLiteralUpdates();
#endif
  SetUiBackend(&Win32Ui());
  NewMainForm();
  Run();  // until the window is closed; it is destroyed with everything it owns
  return 0;
}
