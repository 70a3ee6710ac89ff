#!/bin/bash
# The layers of src/ include one way, as the README's Layout draws them: each
# folder includes only its own headers and those of the folders below it, and
# the window's commands (src/commands) include of src/app only the controls'
# interface (gui.h) and the dialogs made of them (dialogs.h). Prints each
# include that goes another way, and fails on any.
# Usage: layers_test.sh SOURCE_DIR
set -u
src=$1/src
failed=0

# folder, then the folders of src/ it may include besides its own
allowed() {
  case $1 in
    platform) echo "" ;;
    stringtable) echo "platform" ;;
    textfile) echo "platform stringtable" ;;
    translation) echo "platform stringtable textfile" ;;
    kmcmp) echo "platform stringtable textfile translation" ;;
    commands) echo "platform stringtable textfile translation app" ;;
    app) echo "platform stringtable textfile translation commands" ;;
  esac
}

for folder in platform stringtable textfile translation kmcmp commands app; do
  ok=" $folder $(allowed "$folder") "
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's|.*#include "([^"]+)".*|\1|' <<<"${hit#*:}")
    top=${included%%/*}
    [[ $included == */* ]] || continue  # a system or generated header (version.h)
    if [[ $ok != *" $top "* ]]; then
      echo "FAIL: ${file#"$1"/} includes $included: $folder may not include $top/"
      failed=1
    elif [[ $folder == commands && $top == app && $included != app/gui.h && $included != app/dialogs.h ]]; then
      echo "FAIL: ${file#"$1"/} includes $included: the commands see the window only through"
      echo "      the controls (app/gui.h, app/dialogs.h) and TTableWindow (commands/table_window.h)"
      failed=1
    fi
  done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include "' "$src/$folder" --include='*.h' --include='*.cpp')
done

# The window's own files below the controls: gui.h, dialogs.h and the window
# systems include no window of the program (main_form.h, translation_view.h)
# nor a command.
for file in gui.h gui.cpp dialogs.h dialogs.cpp headless_ui.h headless_ui.cpp settings.h settings.cpp; do
  [[ -f $src/app/$file ]] || continue
  if grep -nE '#include "(commands/|app/(main_form|translation_view)\.h)' "$src/app/$file"; then
    echo "FAIL: app/$file is of the controls' layer and includes a window or a command"
    failed=1
  fi
done

[[ $failed == 0 ]] && echo "every include goes down the layers"
exit $failed
