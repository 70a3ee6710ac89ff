// A translation carried onto a new version of its table: what each new record
// takes from the old ones, and which old translations stay as obsolete entries.
#include "translation/update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/game_strings.h"
#include "support/printers.h"
#include "support/temp_dir.h"
#include "translation/open_translation.h"

namespace {

using Texts = std::vector<std::string>;

// The old table opened with translations[i] ("" none) as record i's.
class OldVersion {
 public:
  // Writes the texts as a table into a temporary directory, opens it, and enters the translations
  // as hand edits. `translations` may be shorter than `texts`, and the records beyond it stay
  // untranslated, but it must not be longer.
  OldVersion(const Texts& texts, const Texts& translations) {
    TNoProgress quiet;
    translation.Open(dir.Write("old.cmp", TableOf(texts)), static_cast<std::uint32_t>(texts.size()),
                     quiet);
    for (std::size_t i = 0; i < translations.size(); ++i) {
      if (!translations[i].empty()) translation.Edit(i, translations[i]);
    }
  }
  // Declared before the translation, so the directory is made first and removed last, after the
  // translation opened from it is gone.
  TempDir dir;
  TOpenTranslation translation;
};

// A new record's state: "translation", "~translation" when fuzzy, with
// " <- previous source" where it has one; "" untranslated.
std::string Shown(const TRecordState& state) {
  // Only the status decides here: findings that an untranslated record may carry do not show, so
  // tests of those read the state itself.
  if (state.status == TTranslationStatus::Untranslated) return "";
  std::string shown =
      (state.status == TTranslationStatus::Fuzzy ? "~" : "") + std::string(state.translation);
  if (state.notes != nullptr && state.notes->previousSource) {
    shown += " <- " + *state.notes->previousSource;
  }
  return shown;
}

// An obsolete entry as "context|source=translation".
std::string Shown(const TEntry& entry) {
  // An entry without a context starts with a bare "|", as in "|Open it?=open-ru".
  return entry.context.value_or("") + "|" + entry.source + "=" + entry.translation;
}

// `translations` runs parallel to `olds`, and `expected` to `news`. `obsolete` is compared in the
// order the update lists the entries.
struct UpdateCase {
  const char* name;
  Texts olds, translations, news;
  Texts expected;  // of each new record
  Texts obsolete;
};

TEST(UpdateTranslation, GivesEachNewRecordWhatItsOldRecordHad) {
  // Where a repeated text loses one of two translations, the lost one is kept under the context
  // "#2". The number is not its place among the old occurrences: in the first case the old table's
  // first OK is the one lost. In the second case the removed OK leaves no entry, since its
  // translation "ok-ru" lives on in the OK that remains.
  const UpdateCase cases[] = {
      {"an occurrence removed before a repeated text",
       {"Open it?", "OK", "Close it?", "OK"},
       {"open-ru", "ok-1", "close-ru", "ok-2"},
       {"Close it?", "OK"},
       {"close-ru", "ok-2"},
       {"|Open it?=open-ru", "#2|OK=ok-1"}},
      {"Cancel of two dialogs translated two ways, a dialog removed",
       {"Sell it?", "OK", "Cancel", "Delete it?", "OK", "Cancel"},
       {"sell-ru", "ok-ru", "cancel-sell", "delete-ru", "ok-ru", "cancel-delete"},
       {"Sell it?", "OK", "Cancel"},
       {"sell-ru", "ok-ru", "cancel-sell"},
       {"|Delete it?=delete-ru", "#2|Cancel=cancel-delete"}},
      {"an edited text: its old translation as a guess, the old text its previous source",
       {"Alpha", "Deals 45 damage.", "Beta"},
       {"a-ru", "d-ru", "b-ru"},
       {"Alpha", "Deals 46 damage.", "Beta"},
       {"a-ru", "~d-ru <- Deals 45 damage.", "b-ru"},
       {}},
      {"a removed text kept as obsolete, a new text untranslated",
       {"Alpha", "The old quest", "Beta"},
       {"a-ru", "q-ru", "b-ru"},
       {"Alpha", "Beta", "Mirrors of the deep"},
       {"a-ru", "b-ru", ""},
       {"|The old quest=q-ru"}},
      {"a repeated text out of order with two translations: a guess",
       {"Pine", "Quill", "OK", "Rose", "OK"},
       {"p", "q", "ok-1", "r", "ok-2"},
       {"OK", "Pine", "Quill", "Rose"},
       {"~ok-1", "p", "q", "r"},
       {"#2|OK=ok-2"}},
      {"a repeated text out of order with one translation: that one",
       {"Pine", "Quill", "OK", "Rose", "OK"},
       {"p", "q", "ok", "r", "ok"},
       {"OK", "Pine", "Quill", "Rose"},
       {"ok", "p", "q", "r"},
       {}},
      {"a new occurrence of a text translated two ways: a guess",
       {"Sell it?", "Cancel", "Delete it?", "Cancel"},
       {"s", "c-1", "d", "c-2"},
       {"Sell it?", "Cancel", "Delete it?", "Cancel", "Buy it?", "Cancel"},
       {"s", "c-1", "d", "c-2", "", "~c-1"},
       {}},
      {"an untranslated text stays so, and a changed one of no translation gets none",
       {"Alpha", "Open the gate", "Beta"},
       {"", "", "b"},
       {"Alpha", "Open the gates", "Beta"},
       {"", "", "b"},
       {}},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a table of its own, so no edit carries over into the next.
    OldVersion old(c.olds, c.translations);
    std::vector<std::string_view> news(c.news.begin(), c.news.end());
    TUpdatedTranslation updated = UpdateTranslation(old.translation, news);
    Texts got, obsolete;
    for (std::size_t i = 0; i < updated.Count(); ++i) got.push_back(Shown(updated.StateOf(i)));
    for (const TEntry& entry : updated.Kept().obsolete) obsolete.push_back(Shown(entry));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(obsolete, c.obsolete);
  }
}

TEST(UpdateTranslation, SaysHowEachNewRecordFoundItsOldOneTheSameTextBeforeANearOne) {
  struct HowCase {
    const char* name;
    Texts olds, news;
    std::vector<std::string> matches;  // of each new record
  };
  // (Each old text 4k - 1 bytes long, so that the old table ends on a whole word.)
  const HowCase cases[] = {
      {"an edited text beside its old one unchanged: the unchanged one takes it, the edit none",
       {"Alf", "Open the gate!!", "Bea"},
       {"Alf", "Open the gates!!", "Open the gate!!", "Bea"},
       {"aligned 0", "-", "aligned 1", "aligned 2"}},
      {"an edited text alone: its old one, near",
       {"Alf", "Open the gate!!", "Bea"},
       {"Alf", "Open the gates!!", "Bea"},
       {"aligned 0", "near 1", "aligned 2"}},
      {"a text found out of order",
       {"Alf", "Bea", "Cid", "Dee"},
       {"Alf", "Cid", "Dee", "Bea"},
       {"aligned 0", "aligned 2", "aligned 3", "moved 1"}},
      {"a new occurrence of an old text: its old record, by text",
       {"Alf", "OK!"},
       {"Alf", "OK!", "OK!"},
       {"aligned 0", "aligned 1", "same text 1"}},
  };
  for (const HowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every old record gets a translation, so each near match has one to suggest and the two
    // counts below can be equal. A near record without a translation would suggest nothing.
    OldVersion old(c.olds, Texts(c.olds.size(), "t"));
    std::vector<std::string_view> news(c.news.begin(), c.news.end());
    TUpdatedTranslation updated = UpdateTranslation(old.translation, news);
    EXPECT_EQ(ShownMatches(updated.Matches()), c.matches);
    // Counted from the same matches: a record the same text gave is kept, one near suggested.
    EXPECT_EQ(updated.counts.suggested, updated.Matches().Count(TMatchHow::Near));
  }
}

TEST(UpdateTranslation, TellsWhatTheChecksFindInASuggestionAndWhichTextsItHadBeside) {
  OldVersion old({"Alpha", "Deals %d damage.", "Beta", "Pine", "Quill", "OK", "Rose", "OK"},
                 {"a", "%d dmg", "b", "p", "q", "ok-1", "r", "ok-2"});
  std::vector<std::string_view> news = {
      "Alpha", "Deals %d damage to %s.", "Beta", "OK", "Pine", "Quill", "Rose"};
  // The second text gains " to %s", so it matches its old one by 2 * 16 / (16 + 22) = 0.84, the
  // lowest similarity in the report. OK moved ahead of Pine and had two translations, which makes
  // it a guess counted as realigned, not as suggested.
  TUpdatedTranslation updated = UpdateTranslation(old.translation, news);
  TRecordState suggested = updated.StateOf(1);
  ASSERT_EQ(suggested.status, TTranslationStatus::Fuzzy);
  ASSERT_NE(suggested.findings, nullptr);
  // front() on an empty list is undefined, so the test has to stop here rather than go on.
  ASSERT_FALSE(suggested.findings->empty());
  // The old translation "%d dmg" has no place for the new %s. Only the check's tag is compared,
  // which leaves the wording of the message free to change.
  EXPECT_TRUE(suggested.findings->front().starts_with("[format] ")) << suggested.findings->front();
  TRecordState ok = updated.StateOf(3);
  EXPECT_EQ(ok.status, TTranslationStatus::Fuzzy);
  ASSERT_NE(ok.findings, nullptr);
  // The record was given "ok-1", so the finding lists just the translation it did not get.
  EXPECT_EQ(*ok.findings, Texts{"this text has other translations too: \"ok-2\""});
  EXPECT_EQ(updated.counts.Report(),
            "kept 5, realigned 1, suggested 1 (lowest similarity 0.84), new 0, obsolete 1");
}

TEST(UpdateTranslation, NamesNearTextsOfTheOldCatalogBesideANewOneNeverAsItsTranslation) {
  OldVersion old({"Sword of Karimor", "Shield", "Ring"}, {"k-ru", "s-ru", "r-ru"});
  std::vector<std::string_view> news = {"Sword of Karimor", "Shield", "Ring", "Swords of Karimor",
                                        "Bow"};
  // "Swords of Karimor" is 32/33 = 0.97 like an old text whose record the unchanged text already
  // holds. It therefore stays untranslated, and the near text is only named in its findings.
  TUpdatedTranslation updated = UpdateTranslation(old.translation, news);
  TRecordState near = updated.StateOf(3);
  EXPECT_EQ(near.status, TTranslationStatus::Untranslated);
  ASSERT_NE(near.findings, nullptr);
  EXPECT_EQ(*near.findings, Texts{"near text (0.97): \"Sword of Karimor\" = \"k-ru\""});
  // With nothing near, the findings are a null pointer and not an empty list, so callers must test
  // the pointer before reading it.
  EXPECT_EQ(updated.StateOf(4).findings, nullptr);
}

// The synthetic game strings through the whole update: each old record with
// a translation of its own, carried onto the later version.
TEST(UpdateTranslation, CarriesAGameTableWithinTheQualityTargets) {
  TGameVersions v = MakeGameVersions(20000, 7);
  Texts translations;
  // The number makes each translation unique, so "ru 17" tells that it came from old record 17
  // even where several records have the same text.
  for (std::size_t o = 0; o < v.olds.size(); ++o) translations.push_back("ru " + std::to_string(o));
  OldVersion old(v.olds, translations);
  std::vector<std::string_view> news(v.news.begin(), v.news.end());
  TUpdatedTranslation updated = UpdateTranslation(old.translation, news);
  std::size_t unchanged = 0, kept = 0, wrong = 0, edited = 0, own = 0, other = 0, fresh = 0,
              given = 0;
  for (std::size_t n = 0; n < news.size(); ++n) {
    TRecordState state = updated.StateOf(n);
    // A source of 0xFFFFFFFF marks a record with no old one; no translation counts as its own.
    bool ownTranslation =
        v.source[n] != 0xFFFFFFFF && state.translation == "ru " + std::to_string(v.source[n]);
    bool translated = state.status == TTranslationStatus::Translated;
    switch (v.origin[n]) {
      case TGameOrigin::Unchanged:
        ++unchanged;
        // An unchanged record left fuzzy or untranslated is neither kept nor wrong, and shows up
        // only as `kept` falling short of `unchanged`.
        kept += translated && ownTranslation;
        wrong += translated && !ownTranslation;
        break;
      case TGameOrigin::Edited:
        ++edited;
        // An edited record must come out fuzzy to count as its own: the old translation was made
        // for another text. `other` counts any status, and a record left untranslated adds to
        // neither.
        own += state.status == TTranslationStatus::Fuzzy && ownTranslation;
        other += state.status != TTranslationStatus::Untranslated && !ownTranslation;
        break;
      case TGameOrigin::New:
        ++fresh;
        given += state.status != TTranslationStatus::Untranslated;
        break;
      // New occurrences of old texts enter none of the totals; the small cases above cover them.
      case TGameOrigin::NewOccurrence:
        break;
    }
  }
  // Enough edited and new records must exist, or the shares below would hold trivially: with none,
  // 0 >= 0 passes.
  ASSERT_GT(edited, v.olds.size() * 5 / 100);
  ASSERT_GT(fresh, v.olds.size() * 2 / 100);
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(kept, unchanged);
  // Shares are compared by multiplying, which avoids the rounding of integer division. Of 1500
  // edited records at least 1440 must get their own translation back, and at most 3 may get
  // another's.
  EXPECT_GE(own * 100, edited * 96) << own << " of " << edited;
  EXPECT_LE(other * 1000, edited * 2) << other << " of " << edited;
  EXPECT_LE(given * 100, fresh * 2) << given << " of " << fresh;
}

}  // namespace
