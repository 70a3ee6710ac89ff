// Any bytes, read as a PO file, as a CSV table and as a TMX memory: the readers never crash,
// they either give entries or a TTextError, and the entries they give apply
// to a table without fault (or are refused, as two entries of one source and
// context are); what they give, written as PO and read again, comes back the
// same, or is refused as a text no PO file can carry. The places of a
// translation's bytes, asked one after another, are those asked each afresh.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "textfile/catalog.h"
#include "textfile/csv.h"
#include "textfile/po.h"
#include "textfile/text_error.h"
#include "textfile/tmx.h"

namespace {

// A TMX memory: read, its places walked, and written and read again, the
// same texts.
void TryTmx(std::string_view bytes, const TCodePage& page) {
  TCatalog catalog;
  TFindings findings;
  try {
    catalog = ReadTmx(bytes, "fuzz.tmx", page, "ru", findings);
  } catch (const TTextError&) {
    return;
  }
  for (const TEntry& entry : catalog) {
    TPlaceCursor cursor;
    for (std::size_t offset = 0; offset <= entry.translation.size(); ++offset) {
      TPlaceCursor fresh;
      TPlace walked = TmxPlaceOf(bytes, entry, offset, cursor),
             alone = TmxPlaceOf(bytes, entry, offset, fresh);
      if (walked.line != alone.line || walked.column != alone.column) std::abort();
    }
  }
  const std::string written = WriteTmx({"fuzz.cmp", "ru", "fuzz 1"}, catalog, page);
  TCatalog reread = ReadTmx(written, "again.tmx", page, "ru", findings);
  std::size_t translated = 0;
  for (const TEntry& entry : catalog) {
    translated += entry.source.empty() || entry.translation.empty() ? 0 : entry.records.size();
  }
  if (reread.size() > translated || reread.kept.obsolete.size() > catalog.kept.obsolete.size()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TCodePage& page = TCodePage::Default();
  const std::vector<std::string> sources{"Sword", "Ring", "Sword"};
  auto sourceOf = [&](std::size_t i) -> std::string_view { return sources[i]; };
  TryTmx(bytes, page);
  for (bool csv : {false, true}) {
    TCatalog catalog;
    TFindings findings;
    try {
      catalog = csv ? ReadCsv(bytes, "fuzz.csv", page) : ReadPo(bytes, "fuzz.po", page, findings);
    } catch (const TTextError&) {
      continue;
    }
    try {
      TApplied applied = ApplyCatalog(catalog, sources.size(), sourceOf, false, "fuzz");
      if (applied.translated + applied.untranslated != sources.size()) std::abort();
    } catch (const TTextError&) {
      // two entries of one source and context
    }
    for (const TEntry& entry : catalog) {
      TPlaceCursor cursor;
      for (std::size_t offset = 0; offset <= entry.translation.size(); ++offset) {
        TPlaceCursor fresh;
        TPlace (*placeOf)(std::string_view, const TEntry&, std::size_t, TPlaceCursor&) = PoPlaceOf;
        if (csv) placeOf = CsvPlaceOf;
        TPlace walked = placeOf(bytes, entry, offset, cursor),
               alone = placeOf(bytes, entry, offset, fresh);
        if (walked.line != alone.line || walked.column != alone.column) std::abort();
      }
    }
    if (csv) continue;
    // Written again, the entries a PO file gave read back as they were.
    std::string written;
    try {
      written = WritePo({"fuzz.cmp", "", "fuzz", 0}, catalog, page, false);
    } catch (const TTextError&) {
      continue;  // byte 4 in a text
    }
    TFindings again;
    TCatalog reread = ReadPo(written, "again.po", page, again);
    // An entry of a source no text of the code page is comes back obsolete.
    std::vector<const TEntry*> forRecords;
    for (const TEntry& entry : catalog) {
      if (!entry.source.empty()) forRecords.push_back(&entry);
    }
    if (reread.size() != forRecords.size()) std::abort();
    for (std::size_t i = 0; i < reread.size(); ++i) {
      if (reread[i].source != forRecords[i]->source ||
          reread[i].translation != forRecords[i]->translation ||
          reread[i].context != forRecords[i]->context) {
        std::abort();
      }
    }
  }
  return 0;
}
