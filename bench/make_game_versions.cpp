// Writes two versions of a synthetic game table (support/game_strings.h) and a
// translation of the first, for the update benchmark beside msgmerge:
//
//     make_game_versions RECORDS SEED DIR
//
// DIR/old.cmp, DIR/new.cmp, DIR/ru.po, a PO file of old.cmp in which every
// record has a translation of its own ("ru N: text", N its record from 0),
// and DIR/origin.tsv: for each new record (from 1) what it is (unchanged,
// edited, new, occurrence) and the old record it came from (from 0; -1 none).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/game_strings.h"
#include "translation/open_translation.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_game_versions RECORDS SEED DIR\n");
    return 2;
  }
  TGameVersions v =
      MakeGameVersions(std::strtoul(argv[1], nullptr, 10),
                       static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  const std::string dir = argv[3];
  platform::ReplaceFileContents(dir + "/old.cmp", TableOf(v.olds));
  platform::ReplaceFileContents(dir + "/new.cmp", TableOf(v.news));
  TOpenTranslation old;
  TNoProgress quiet;
  old.Open(dir + "/old.cmp", static_cast<std::uint32_t>(v.olds.size()), quiet);
  for (std::size_t o = 0; o < v.olds.size(); ++o) {
    old.Edit(o, "ru " + std::to_string(o) + ": " + v.olds[o]);
  }
  TTextOptions options;
  options.language = "ru";
  old.Export(dir + "/ru.po", TTextFormat::Po, options);
  static const char* const kOrigins[] = {"unchanged", "edited", "new", "occurrence"};
  std::string origins;
  for (std::size_t n = 0; n < v.news.size(); ++n) {
    origins += std::to_string(n + 1) + "\t" + kOrigins[static_cast<int>(v.origin[n])] + "\t" +
               (v.source[n] == 0xFFFFFFFF ? "-1" : std::to_string(v.source[n])) + "\n";
  }
  platform::ReplaceFileContents(dir + "/origin.tsv", origins);
  std::printf("%zu old records, %zu new\n", v.olds.size(), v.news.size());
  return 0;
}
