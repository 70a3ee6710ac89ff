#include "stringtable/model.h"

std::vector<std::uint32_t> TWords::Values() const {
  std::vector<std::uint32_t> values(size());
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = (*this)[i];
  return values;
}

std::string_view tkmfile::Text(std::size_t i) const { return TextOf(bytes_, records_[i]); }

std::vector<std::string_view> tkmfile::Texts() const {
  std::vector<std::string_view> texts;
  texts.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) texts.push_back(Text(i));
  return texts;
}

TWords tkmfile::WordsBefore(std::size_t i) const {
  std::size_t from = i == 0 ? 0 : records_[i - 1].End();
  return TWords(bytes_.View().substr(from, records_[i].start - from));
}

TWords tkmfile::Trailer() const {
  std::size_t from = records_.empty() ? 0 : records_.back().End();
  return TWords(bytes_.View().substr(from));
}

std::string_view tkmfile::RecordBytes(std::size_t i) const {
  return bytes_.View().substr(records_[i].start, 4 + std::size_t{records_[i].length});
}

const tkmkind* FindKind(std::string_view key) {
  for (const tkmkind& kind : KnownKinds) {
    if (kind.key == key) return &kind;
  }
  return nullptr;
}

std::string_view FileNameOf(std::string_view path) {
  std::string_view::size_type separator = path.find_last_of(":\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

const tkmkind* DetectKindFromName(std::string_view path) {
  std::string_view name = FileNameOf(path);
  std::string_view::size_type dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);

  // The keys are ASCII: lower-casing ASCII letters is all that can make one match.
  std::string lowered(name);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  const tkmkind* found = nullptr;
  for (const tkmkind& kind : KnownKinds) {
    if (lowered.find(kind.key) != std::string::npos) found = &kind;
  }
  return found;
}
