#include "stringtable/model.h"

#include "platform/files.h"

std::string OpenedFileName;
std::uint32_t StringCount = 0;
tkmfile FileRecords;
tkmendrec TrailerWords;

std::vector<std::string> TextsOf(const tkmfile& records) {
  std::vector<std::string> texts;
  texts.reserve(records.size());
  for (const tkmrec& record : records) texts.push_back(record.text);
  return texts;
}

const tkmkind* FindKind(std::string_view key) {
  for (const tkmkind& kind : KnownKinds) {
    if (kind.key == key) return &kind;
  }
  return nullptr;
}

std::int32_t DetectKindFromName(std::string_view path) {
  // '/' is no separator here: the names are Windows paths.
  std::string_view name = path;
  std::string_view::size_type separator = name.find_last_of(":\\");
  if (separator != std::string_view::npos) name.remove_prefix(separator + 1);
  std::string_view::size_type dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);

  std::string lowered(name);
  platform::LowerAnsi(lowered);
  std::int32_t count = -1;
  for (const tkmkind& kind : KnownKinds) {
    if (lowered.find(kind.key) != std::string::npos) count = kind.count;
  }
  return count;
}

std::int32_t DetectKind() { return DetectKindFromName(OpenedFileName); }
