// Writes two versions of a synthetic game table (support/game_strings.h) and a
// translation of the first, for the update benchmark beside msgmerge:
//
//     make_game_versions RECORDS SEED DIR
//
// DIR/old.cmp, DIR/new.cmp, and DIR/ru.po, a PO file of old.cmp in which
// every record has a translation of its own ("ru N: text").
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/game_strings.h"
#include "translation/open_translation.h"

namespace {

std::string TableOf(const std::vector<std::string>& texts) {
  CmpBuilder file;
  for (const std::string& text : texts) file.Word(0x80000001u).Record(text);
  return file.Get();
}

}  // namespace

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
  std::printf("%zu old records, %zu new\n", v.olds.size(), v.news.size());
  return 0;
}
