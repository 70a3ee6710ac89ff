/*
 * Searches the originals and translations of the records as one ring of texts, and puts new text
 * into translations only. A find gives a place (line, field, byte offset), which ReplaceMatch
 * tests again before using it, as the text may have changed in between; ReplaceAll goes through
 * the records itself. Both build the new text as a copy, pass it through Acceptable and change the
 * table by EditKeepingState alone, so a refused text leaves its line as it was.
 */
#include "translation/replace.h"

#include "translation/verdict.h"

namespace {

bool Searched(const TOpenTranslation& translation, std::size_t line, TTextField field,
              TFindScope scope) {
  // Tested first, as an import can add lines past the records: those can be marked set but have no
  // source to read.
  if (line >= translation.RecordCount()) return false;
  if (field == TTextField::Original) return scope != TFindScope::Translations;
  return scope != TFindScope::Originals && translation.IsSet(line);
}

std::string_view TextOf(const TOpenTranslation& translation, std::size_t line, TTextField field) {
  return field == TTextField::Original ? translation.Source(line) : translation.Line(line);
}

TFinding Refusal(std::size_t line, std::string message) {
  TFinding finding{TFindingKind::Told, 0, std::move(message), TSeverity::Error};
  finding.record = line + 1;
  return finding;
}

// `text` with each match of `search` replaced by `with`; `count` of them.
std::string Replaced(std::string_view text, const TTextSearch& search, std::string_view with,
                     std::size_t& count) {
  std::string replaced;
  std::size_t from = 0;
  for (std::optional<std::size_t> at = search.Find(text); at; at = search.Find(text, from)) {
    replaced.append(text.substr(from, *at - from)).append(with);
    // Goes on in `text` after the match, so what was put in is not searched again and matches do
    // not overlap: with whole word off, "aa" replaced by "b" in "aaa" gives "ba" and a count of 1.
    from = *at + search.Length();
    ++count;
  }
  return replaced.append(text.substr(from));
}

// True when line i may take `text`, as the verdict before a replace has it:
// no check finds an error in it and its record would be found again; else
// why not goes to the refused.
bool Acceptable(const TOpenTranslation& translation, std::size_t i, const std::string& text,
                const TCheckOptions& checks, TReplaced& result) {
  TFindings found;
  for (TProblem& problem : translation.CheckText(i, text, checks)) {
    found.push_back(FindingOf(std::move(problem), i + 1));
  }
  if (std::string lost = translation.WouldBeLost(i, text); !lost.empty()) {
    found.push_back(Refusal(i, std::move(lost)));
    found.back().kind = TFindingKind::Lost;
  }
  TVerdict verdict = VerdictOn(found, {.step = TVerdictStep::Replace});
  if (verdict.Refuses()) {
    result.refused.push_back(
        std::move(verdict.refused.front()));  // the first, as the checks' rows go
    return false;
  }
  // Reached only by a text that is taken, so a refused line adds no warnings.
  for (TFinding& finding : verdict.told) result.warnings.push_back(std::move(finding));
  return true;
}

}  // namespace

std::optional<TMatch> FindNext(const TOpenTranslation& translation, const TFindOptions& options,
                               const TTextPlace& from) {
  const std::size_t slots = 2 * translation.RecordCount();  // an original and a translation each
  const TTextSearch search(options.what, *options.codePage, options.search);
  if (slots == 0 || search.Empty()) return std::nullopt;
  const TTextPlace start = from.line < translation.RecordCount() ? from : TTextPlace{};
  const std::size_t first = 2 * start.line + static_cast<std::size_t>(start.field);
  // Every text once from `start` on, and the one `start` is in again, up to it.
  for (std::size_t k = 0; k <= slots; ++k) {
    const std::size_t slot = (first + k) % slots;
    const std::size_t line = slot / 2;
    const auto field = static_cast<TTextField>(slot % 2);
    if (!Searched(translation, line, field, options.scope)) continue;
    std::optional<std::size_t> at =
        search.Find(TextOf(translation, line, field), k == 0 ? start.offset : 0);
    // At k = slots the start text is searched from byte 0, and only a match beginning before
    // start.offset counts.
    if (!at || (k == slots && *at >= start.offset)) continue;
    return TMatch{{line, field, *at}, search.Length(), first + k >= slots};
  }
  return std::nullopt;
}

std::optional<TTableMatch> FindNextAcross(std::span<const TOpenTranslation* const> tables,
                                          const TFindOptions& options, std::size_t table,
                                          const TTextPlace& from) {
  if (tables.empty()) return std::nullopt;
  // The rest of `table` first; a match before `from` in it comes last of all.
  std::optional<TMatch> found = FindNext(*tables[table], options, from);
  // A wrapped match is held back, as the other tables come before it in the order.
  if (found && !found->wrapped) return TTableMatch{table, *found};
  for (std::size_t k = 1; k < tables.size(); ++k) {
    const std::size_t next = (table + k) % tables.size();
    if (std::optional<TMatch> match = FindNext(*tables[next], options)) {
      // FindNext began at the top of this table, so table order alone decides: with 3 tables and a
      // start in 1, a match in 2 is not wrapped and one in 0 is.
      match->wrapped = next < table;  // round past the last table
      return TTableMatch{next, *match};
    }
  }
  if (!found) return std::nullopt;
  found->wrapped = true;
  return TTableMatch{table, *found};
}

TReplaced ReplaceMatch(TOpenTranslation& translation, const TFindOptions& options,
                       std::string_view with, const TMatch& match, const TCheckOptions& checks) {
  TReplaced result;
  const std::size_t i = match.place.line;
  if (match.place.field == TTextField::Original) {
    result.refused.push_back(
        Refusal(i, "the text found is in the original of record " + std::to_string(i + 1) +
                       ", and originals are never changed: only translations are replaced"));
    return result;
  }
  const TTextSearch search(options.what, *options.codePage, options.search);
  // Searched goes first, as Line needs a line below the count. The search must then hit exactly
  // the old offset; no hit at all compares unequal too.
  if (!Searched(translation, i, TTextField::Translation, TFindScope::Translations) ||
      search.Find(translation.Line(i), match.place.offset) != match.place.offset) {
    result.refused.push_back(Refusal(i, "the translation of record " + std::to_string(i + 1) +
                                            " no longer holds the text found there"));
    return result;
  }
  std::string text(translation.Line(i));
  text.replace(match.place.offset, search.Length(), with);
  if (!Acceptable(translation, i, text, checks, result)) return result;
  const TNewText texts[] = {{i, std::move(text)}};
  translation.EditKeepingState(texts, "replace in line " + std::to_string(i + 1));
  result.lines = result.replacements = 1;
  return result;
}

TReplaced ReplaceAll(TOpenTranslation& translation, const TFindOptions& options,
                     std::string_view with, const TCheckOptions& checks) {
  TReplaced result;
  const TTextSearch search(options.what, *options.codePage, options.search);
  // Replaced steps on by search.Length(), so an empty search must not reach it.
  if (search.Empty()) return result;
  std::vector<TNewText> texts;
  for (std::size_t i = 0; i < translation.RecordCount(); ++i) {
    if (!translation.IsSet(i)) continue;
    std::size_t count = 0;
    std::string text = Replaced(translation.Line(i), search, with, count);
    // A text that comes out the same, as when "a" replaces "a", is neither checked nor counted.
    if (count == 0 || text == translation.Line(i)) continue;
    if (!Acceptable(translation, i, text, checks, result)) continue;
    result.replacements += count;
    texts.push_back({i, std::move(text)});
  }
  result.lines = texts.size();
  // One call for all the texts makes them one step of undo; the loop adds each record at most
  // once, as EditKeepingState requires.
  if (!texts.empty()) {
    translation.EditKeepingState(texts,
                                 "replace all of '" + options.codePage->ToUtf8(options.what) + "'");
  }
  return result;
}
