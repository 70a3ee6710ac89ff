#include "stringtable/writer.h"

#include <vector>

#include "platform/files.h"
#include "platform/in_parts.h"
#include "stringtable/record.h"

namespace {

// This many records or more are compared in parts at once, a thread each.
constexpr std::size_t kCompareInPartsFrom = 1 << 17;
constexpr unsigned kMostCompareParts = 8;

// The records from `first` to `end` whose text `textOf` changes, after `changed`.
void AddChangedRecords(const tkmfile& table, const TTextOf& textOf, std::size_t first,
                       std::size_t end, std::vector<std::uint32_t>& changed) {
  for (std::size_t i = first; i < end; ++i) {
    const std::string_view text = textOf(i), own = table.Text(i);
    // A text given as a view of the record's own bytes is unchanged without a comparison.
    if (text.data() == own.data() && text.size() == own.size()) continue;
    if (text != own) changed.push_back(static_cast<std::uint32_t>(i));
  }
}

// The records whose text `textOf` changes, in order; a large table's in parts
// at once, each part's joined after the one before.
std::vector<std::uint32_t> ChangedRecords(const tkmfile& table, const TTextOf& textOf) {
  const std::size_t count = table.Count();
  const unsigned parts = platform::PartsFor(count, kCompareInPartsFrom / 2, kMostCompareParts);
  std::vector<std::vector<std::uint32_t>> changed(parts);
  platform::RunInParts(parts, [&](unsigned part) {
    const std::size_t end = part + 1 == parts ? count : count / parts * (part + 1);
    AddChangedRecords(table, textOf, count / parts * part, end, changed[part]);
  });
  for (unsigned part = 1; part < parts; ++part) {
    changed[0].insert(changed[0].end(), changed[part].begin(), changed[part].end());
  }
  return std::move(changed[0]);
}

// The progress of writing `count` records: one step each, then back to 0.
template <class Work>
void WithProgress(TProgress& progress, std::size_t count, Work&& work) {
  if (dynamic_cast<TNoProgress*>(&progress) != nullptr) {  // none shown: no step of a million calls
    work([](std::size_t) {});
    return;
  }
  progress.SetPosition(0);
  progress.SetRange(static_cast<std::uint32_t>(count));
  std::size_t done = 0;
  work([&](std::size_t records) {
    for (; done < records; ++done) progress.Step();
  });
  progress.SetPosition(0);
}

std::string Encode(const tkmfile& table, const tkmendrec& trailer, const TTextOf& textOf,
                   const std::vector<std::uint32_t>& changed, TProgress& progress) {
  const std::size_t count = table.Count();
  const std::string_view bytes = table.Bytes();
  const std::vector<tkmrec>& records = table.Records();
  // Sized exactly first: a large table is never held twice while the output
  // grows. What lies between two changed records (words and unchanged
  // records) is copied as one run.
  std::size_t size = bytes.size();
  for (std::uint32_t i : changed) {
    size = size - (4 + std::size_t{records[i].length}) + 5 + textOf(i).size();
  }
  // The trailer may be a view shorter than the table's own (its words only).
  const std::size_t trailerStart = count == 0 ? 0 : records.back().End();
  size -= bytes.size() - trailerStart;
  size += trailer.Bytes().size();

  std::string out;
  out.reserve(size);
  WithProgress(progress, count, [&](auto&& stepTo) {
    std::size_t runStart = 0;
    for (std::uint32_t i : changed) {
      out.append(bytes.substr(runStart, records[i].start - runStart));
      AppendStringRecord(out, textOf(i));
      runStart = records[i].End();
      stepTo(i + std::size_t{1});
    }
    out.append(bytes.substr(runStart, trailerStart - runStart));
    stepTo(count);
  });
  out.append(trailer.Bytes());
  return out;
}

}  // namespace

std::string EncodeStringTable(const tkmfile& table, const tkmendrec& trailer, const TTextOf& textOf,
                              TProgress& progress) {
  return Encode(table, trailer, textOf, ChangedRecords(table, textOf), progress);
}

void SaveStringTable(const std::string& fileName, const tkmfile& table, const tkmendrec& trailer,
                     const TTextOf& textOf, TProgress& progress, platform::TFileAccess& files) {
  std::vector<std::uint32_t> changed = ChangedRecords(table, textOf);
  if (changed.empty() && trailer == table.Trailer()) {
    // Nothing changed: the file is the table's own bytes, written from where they lie.
    WithProgress(progress, table.Count(), [&](auto&& stepTo) { stepTo(table.Count()); });
    files.Write(fileName, table.Bytes());
    return;
  }
  files.Write(fileName, Encode(table, trailer, textOf, changed, progress));
}
