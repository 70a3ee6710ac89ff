// A table and its translation with faults planted where the checks must find
// them, and nowhere else: for kmcmp check and import, and for the window.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "support/cmp_builder.h"
#include "textfile/codepage.h"

// Record, source, translation (Windows-1251; "" leaves it untranslated), and
// what the checks must find in it with --max-length 20 and a charset of
// ASCII and Cyrillic but 'Ё' and 'ё'.
struct Planted {
  const char* source;
  const char* translation;
  const char* found;  // "key severity", or "" for nothing
};

inline const Planted kPlanted[] = {
    {"You have %s", "\xD3 \xE2\xE0\xF1", "format error"},           // %s dropped
    {"%d of %s", "%s \xE8\xE7 %d", "format error"},                 // %d and %s swapped
    {"%d gold", "%d \xE7\xEE\xEB\xEE\xF2\xE0 %d", "format error"},  // a %d added
    {"+%d%% XP", "+%d%XP", "format error"},                         // a %% dropped
    {"%d%% sure", "%d%% \xF3\xE2\xE5\xF0\xE5\xED", ""},             // a %% kept
    {"%1$s has %2$d", "%2$d \xF3 %1$s", ""},                        // reordered by position
    {"Two words", "\xC4\xE2\xE0\nslova", "control error"},          // a line break
    {" indented", "\xEE\xF2\xF1\xF2\xF3\xEF", "spaces warning"},    // the leading space lost
    {"Long text", "\xC4\xEB\xE8\xED\xED\xFB\xE9 \xF2\xE5\xEA\xF1\xF2 \xEE\xF7\xE5\xED\xFC!!!",
     "length error"},                                     // 22 bytes, over 20
    {"Hedgehog", "\xA8\xE6\xE8\xEA", "charset warning"},  // 'Ё' no font draws
    {"Untranslated one", "", ""},
    {"Shield", "\xD9\xE8\xF2", ""},
};
inline constexpr std::size_t kPlantedRecords = std::size(kPlanted);

// The table of the sources, each record after a word.
inline std::string PlantedTable() {
  CmpBuilder file;
  for (const Planted& p : kPlanted) file.Word(0x80000000u).Record(p.source);
  return file.Get();
}

// A PO string of UTF-8 text, a line break escaped.
inline std::string PlantedPoString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) out += c == '\n' ? std::string("\\n") : c == '"' ? "\\\"" : std::string(1, c);
  return out + "\"";
}

// The translation as a PO file: a header, then an entry of three lines each,
// so that entry k's msgstr stands on line 3k + 2.
inline std::string PlantedPo() {
  const TCodePage& page = TCodePage::Default();
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const Planted& p : kPlanted) {
    po += "\nmsgid " + PlantedPoString(page.ToUtf8(p.source)) + "\nmsgstr " +
          PlantedPoString(page.ToUtf8(p.translation)) + "\n";
  }
  return po;
}
