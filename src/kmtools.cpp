// kmtools: the translator's window for Kelmaris .cmp string tables.
//   kmtools.exe [PATH]   PATH, when given, is opened at start as Open file
//                        opens a file under its first filter ("Open with",
//                        or a file dropped onto kmtools.exe).
#include <windows.h>

#include "app/main_form.h"
#include "app/win32_ui.h"
#include "platform/console.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
#ifdef KMTOOLS_LITERAL_UPDATES
  UseLiteralUpdates();
#endif
  SetUiBackend(&Win32Ui());
  TMainForm& main = NewMainForm();
  const std::vector<std::string> args = platform::Arguments(0, nullptr);
  if (args.size() > 1) {
    const std::string path = args[1];
    main.Form->OnShown = [&main, path] { main.OpenPath(path, 1); };
  }
  Run();  // until the window is closed; it is destroyed with everything it owns
  return 0;
}
