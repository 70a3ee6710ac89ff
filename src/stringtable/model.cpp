/*
 * Cuts a table's bytes into texts, words and whole records by the stored offsets, copying nothing,
 * so the views last only as long as the table's bytes; also looks up file kinds by key or file
 * name.
 */
#include "stringtable/model.h"

std::string_view tkmfile::Text(std::size_t i) const { return TextOf(bytes_, records_[i]); }

TWords tkmfile::WordsBefore(std::size_t i) const {
  std::size_t from = i == 0 ? 0 : records_[i - 1].End();
  return TWords(bytes_.View().substr(from, records_[i].start - from));
}

TWords tkmfile::Trailer() const {
  std::size_t from = records_.empty() ? 0 : records_.back().End();
  return TWords(bytes_.View().substr(from));
}

std::string_view tkmfile::RecordBytes(std::size_t i) const {
  // Widened before adding, so the sum is not made in 32 bits.
  return bytes_.View().substr(records_[i].start, 4 + std::size_t{records_[i].length});
}

const tkmkind* FindKind(std::string_view key) {
  for (const tkmkind& kind : KnownKinds) {
    if (kind.key == key) return &kind;
  }
  return nullptr;
}

const tkmkind* DetectKindFromName(std::string_view path) {
  std::string_view name = FileNameOf(path);
  std::string_view::size_type dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);

  const std::string lowered = AsciiLowered(name);
  const tkmkind* found = nullptr;
  for (const tkmkind& kind : KnownKinds) {
    // No break here, so a later match replaces an earlier one: "Mono_itemgen.cmp" matches itemgen
    // first and ends as mono.
    if (lowered.find(kind.key) != std::string::npos) found = &kind;
  }
  return found;
}
