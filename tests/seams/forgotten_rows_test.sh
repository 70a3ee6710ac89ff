#!/bin/bash
# A value added to TTextFormat or TCheck without its row in the table of rows
# must not compile: each table's module is compiled from a scratch copy of
# src/, first as it is (it compiles), then with a value added before Count
# and no row (it must fail, at the table's static_assert). And a new format
# and a new check as the README tells a newcomer to add them compile: a
# format's module of its own and three lines in text_formats.h; a check's
# value in checks.h and its function and row in checks.cpp. And a new kind
# of control is its class in gui.h and its Win32 window's file.
# Usage: forgotten_rows_test.sh SOURCE_DIR GENERATED_DIR COMPILER
set -u
source_dir=$1 generated=$2 compiler=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# compiles FILE of the scratch copy; prints the compiler's messages to $scratch/out
compiles() {
  "$compiler" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$scratch/src" -I"$generated" \
    "$scratch/src/$1" >"$scratch/out" 2>&1
}

# header, the line after which a value goes, the module, the assertion's words
probe() {
  local header=$1 after=$2 module=$3 words=$4
  rm -rf "$scratch/src" && cp -r "$source_dir/src" "$scratch/src"
  if ! compiles "$module"; then
    echo "FAIL: $module does not compile as it is:"; cat "$scratch/out"; failed=1; return
  fi
  sed -i "s|^\(  $after\)$|\1\n  Added,|" "$scratch/src/$header"
  if ! grep -q '^  Added,$' "$scratch/src/$header"; then
    echo "FAIL: no line '  $after' in $header to add a value after"; failed=1; return
  fi
  if compiles "$module"; then
    echo "FAIL: $module compiles with a value of $header that has no row"; failed=1
  elif ! grep -q "static assertion failed: $words" "$scratch/out"; then
    echo "FAIL: $module fails, but not at its table's assertion:"; cat "$scratch/out"; failed=1
  else
    echo "ok: $module refuses a value of $header without its row"
  fi
}

# A format of lines, its module's header and three lines in text_formats.h:
# its header, its value and its row.
newcomer_format() {
  rm -rf "$scratch/src" && cp -r "$source_dir/src" "$scratch/src"
  cat >"$scratch/src/textfile/numbered_text.h" <<'EOF_MODULE'
#pragma once
#include <string>
#include "textfile/format_io.h"
TWritten WriteNumberedText(const TExportTexts& texts, const TTextOptions& options);
TLines ReadNumberedText(TBytes bytes, const std::string& path, const TTextOptions& options,
                        TFindings& findings);
EOF_MODULE
  local header="$scratch/src/textfile/text_formats.h"
  sed -i 's|^\(#include "textfile/csv.h"\)$|\1\n#include "textfile/numbered_text.h"|' "$header"
  sed -i 's|^\(  Tmx,    // a TMX translation memory\)$|\1\n  Numbered,|' "$header"
  sed -i 's|^}};$|    {TTextFormat::Numbered, "num", nullptr, "*.num", ".num", "numbered lines", WriteNumberedText, ReadNumberedText, nullptr, nullptr},\n}};|' "$header"
  if [ "$(grep -ci 'numbered' "$header")" != 3 ]; then
    echo "FAIL: text_formats.h has no place for a new format's header, value or row"; failed=1; return
  fi
  if compiles textfile/text_formats.cpp; then
    echo "ok: a new format is its module and three lines in text_formats.h"
  else
    echo "FAIL: a new format with its header, value and row does not compile:"; cat "$scratch/out"
    failed=1
  fi
}

# A check of a translation's last character: its value, its function and its row.
newcomer_check() {
  rm -rf "$scratch/src" && cp -r "$source_dir/src" "$scratch/src"
  local header="$scratch/src/translation/checks.h" module="$scratch/src/translation/checks.cpp"
  sed -i 's|^\(  Consistency,\)$|\1\n  LastCharacter,|' "$header"
  sed -i 's|^\(// A row per TCheck, in its order.*\)$|void CheckLastCharacter(std::string_view source, std::string_view translation, const TCheckOptions\&, std::vector<TProblem>\& problems) {\n  if (!source.empty() \&\& !translation.empty() \&\& source.back() != translation.back()) problems.push_back({KeyOf(TCheck::LastCharacter), TSeverity::Warning, "the last characters differ"});\n}\n\n\1|' "$module"
  sed -i 's|^}};$|    {TCheck::LastCharacter, "last", "a last character other than the source'"'"'s", CheckLastCharacter},\n}};|' "$module"
  if [ "$(grep -c 'LastCharacter' "$header")" != 1 ] || [ "$(grep -c 'LastCharacter' "$module")" != 3 ]; then
    echo "FAIL: checks.h or checks.cpp has no place for a new check's value, function or row"
    failed=1; return
  fi
  if compiles translation/checks.cpp; then
    echo "ok: a new check is its value in checks.h and its function and row in checks.cpp"
  else
    echo "FAIL: a new check with its value, function and row does not compile:"; cat "$scratch/out"
    failed=1
  fi
}

# A control of a dial: its class in gui.h and its Win32 window in a file of
# its own, win32_dial.cpp. The in-memory window system gives it a plain
# window (a use of it compiles natively); the program's link fails without
# its Win32 window and not with it (MinGW: a use of it linked alone, then
# with win32_dial.cpp).
newcomer_control() {
  rm -rf "$scratch/src" && cp -r "$source_dir/src" "$scratch/src"
  local header="$scratch/src/app/gui.h" mingw=i686-w64-mingw32-g++
  sed -i 's|^\(// A column of a report list: .*\)$|class TDial : public TKindOf<TDial> {\n public:\n  explicit TDial(TForm\& form) : TKindOf(form, "") {}\n  int Turned = 0;\n};\n\n\1|' "$header"
  if [ "$(grep -c 'TDial' "$header")" != 2 ]; then
    echo "FAIL: gui.h has no place for a new kind of control"; failed=1; return
  fi
  cat >"$scratch/src/app/win32_dial.cpp" <<'EOF_WINDOW'
#include "app/win32_control.h"
template <>
std::unique_ptr<TControlWindow> NewWindow(TUiBackend&, TDial& dial) {
  return std::make_unique<TWin32Control>(NewChildWindow(dial, L"STATIC", 0, 0));
}
EOF_WINDOW
  cat >"$scratch/use.cpp" <<'EOF_USE'
#include "app/gui.h"
void MakeDial(TDial& dial, TUiBackend& ui) { dial.TKindOf<TDial>::CreateOn(ui); }
int main() {}
EOF_USE
  if ! "$compiler" -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I"$scratch/src" "$scratch/use.cpp" \
      >"$scratch/out" 2>&1; then
    echo "FAIL: a new kind of control has no in-memory window:"; cat "$scratch/out"; failed=1; return
  fi
  local undefined='undefined reference to .*NewWindow<TDial>'
  if ! "$mingw" -std=c++20 -Wall -Wextra -Werror -c -I"$scratch/src" "$scratch/use.cpp" \
      -o "$scratch/use.o" >"$scratch/out" 2>&1 ||
     ! "$mingw" -std=c++20 -Wall -Wextra -Werror -c -I"$scratch/src" \
      "$scratch/src/app/win32_dial.cpp" -o "$scratch/dial.o" >>"$scratch/out" 2>&1; then
    echo "FAIL: a new kind of control and its Win32 window do not compile:"; cat "$scratch/out"
    failed=1; return
  fi
  if "$mingw" "$scratch/use.o" -o "$scratch/use.exe" >"$scratch/out" 2>&1 ||
     ! grep -q "$undefined" "$scratch/out"; then
    echo "FAIL: the program links without a new kind's Win32 window:"; cat "$scratch/out"; failed=1
  elif "$mingw" "$scratch/use.o" "$scratch/dial.o" -o "$scratch/use.exe" >"$scratch/out" 2>&1;
       grep -q "$undefined" "$scratch/out"; then
    echo "FAIL: a new kind's Win32 window in its own file does not link:"; cat "$scratch/out"
    failed=1
  else
    echo "ok: a new control is its class in gui.h and its Win32 window in win32_NAME.cpp"
  fi
}

newcomer_format
newcomer_check
newcomer_control
probe textfile/text_formats.h 'Tmx,    // a TMX translation memory' textfile/text_formats.cpp \
  'kFormats has a row for every TTextFormat'
probe translation/checks.h 'Consistency,' translation/checks.cpp \
  'kChecks has a row for every TCheck'
exit $failed
