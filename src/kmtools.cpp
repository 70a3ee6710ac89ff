// kmtools: the translator's window for Kelmaris .cmp string tables.
#include <windows.h>

#include "app/main_form.h"
#include "app/win32_ui.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
#ifdef KMTOOLS_LITERAL_UPDATES
  UseLiteralUpdates();
#endif
  SetUiBackend(&Win32Ui());
  NewMainForm(MainForm, nullptr);
  Run();
  MainForm = nullptr;  // destroyed with its window
  return 0;
}
