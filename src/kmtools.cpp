// kmtools: the translator's window for Kelmaris .cmp string tables.
//   kmtools.exe [PATH]   PATH, when given, is opened at start as Open file
//                        opens a file under its first filter ("Open with",
//                        or a file dropped onto kmtools.exe).
//   kmtools.exe --view PATH   the same, and shows it in the translation view.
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
  const bool view = args.size() > 2 && args[1] == "--view";
  if (args.size() > 1) {
    const std::string path = view ? args[2] : args[1];
    main.Form->OnShown = [&main, path, view] {
      main.Commands().Open.OpenPath(path, 1);
      if (view) main.ShowTranslationView();
    };
  }
  Run();  // until the window is closed; it is destroyed with everything it owns
  return 0;
}
