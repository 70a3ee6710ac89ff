/*
 * Makes two versions of an invented game's text table from a seeded generator, and scores how well
 * an alignment pairs their records. The word lists feed small makers of words, sentences and item
 * names, which Unit groups into one to four records. TVersionsBuilder first draws the whole old
 * table, then walks it to keep, edit, remove or add texts, noting where each new record comes
 * from; both steps share one set of used texts. MeasureCarry holds those notes against an
 * alignment's matches.
 */
#include "support/game_strings.h"

#include <array>
#include <unordered_set>

namespace {

// A small generator of our own: the same numbers wherever it runs.
class TDice {
 public:
  // Seed 0 gives state 1: the shifts and xors in Below would leave a state of zero at zero.
  explicit TDice(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // One xorshift step, then a remainder: the result lies in 0 to n - 1, so `n` must not be 0.
  std::uint32_t Below(std::uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>((state_ >> 11) % n);
  }
  bool Chance(std::uint32_t perThousand) { return Below(1000) < perThousand; }

 private:
  std::uint64_t state_;
};

constexpr std::array kSyllables = {"ka",  "ri", "mel", "dor", "an",  "tha", "vel", "mor", "is",
                                   "gar", "en", "lo",  "sun", "bra", "ith", "or",  "fen", "al",
                                   "dra", "ne", "kel", "ma",  "ros", "ul",  "tir", "wen", "os"};
constexpr std::array kNouns = {"sword",  "shield", "potion", "scroll", "ring",   "amulet", "helm",
                               "bow",    "arrow",  "staff",  "gem",    "key",    "map",    "gold",
                               "armour", "cloak",  "dagger", "axe",    "hammer", "lantern"};
constexpr std::array kAdjectives = {"iron",   "silver", "ancient", "cursed", "blessed",
                                    "broken", "heavy",  "golden",  "dark",   "burning",
                                    "frozen", "hidden", "royal",   "rusty",  "sacred"};
constexpr std::array kVerbs = {"find",  "bring", "take",   "defend", "open", "seek", "carry",
                               "guard", "burn",  "return", "sell",   "buy",  "free", "follow"};
constexpr std::array kLinks = {"the", "of", "to", "your", "with", "from", "in", "and", "a", "for"};
constexpr std::array kPhrases = {" before nightfall", " (quest item)", " for the guild",
                                 " in the old tower", ", if you dare", " at the market"};
constexpr std::array kButtons = {"OK", "Cancel", "Yes", "No", "Close", "Back", "Accept", "Decline"};

std::string Capital(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

template <typename Words>
std::string Pick(TDice& dice, const Words& words) {
  return words[dice.Below(static_cast<std::uint32_t>(words.size()))];
}

// A name of the game's world: two to four syllables.
std::string Name(TDice& dice) {
  std::string name;
  for (std::uint32_t n = 2 + dice.Below(3); n > 0; --n) name += Pick(dice, kSyllables);
  return Capital(name);
}

std::string Word(TDice& dice) {
  // Draws 4 and 5 both reach the default, so a linking word comes up 2 times in 6, each other kind
  // once.
  switch (dice.Below(6)) {
    case 0:
      return Pick(dice, kNouns);
    case 1:
      return Pick(dice, kAdjectives);
    case 2:
      return Pick(dice, kVerbs);
    case 3:
      return Name(dice);
    default:
      return Pick(dice, kLinks);
  }
}

// Gives `fewest` to `fewest + more - 1` words. The loop stops at 1 because the first word already
// stands: with 3 and 10, n is 3 to 12 and n - 1 words are added.
std::string Sentence(TDice& dice, std::uint32_t fewest, std::uint32_t more) {
  std::string text = Capital(Word(dice));
  for (std::uint32_t n = fewest + dice.Below(more); n > 1; --n) {
    text += " " + (dice.Chance(120) ? std::to_string(1 + dice.Below(500)) : Word(dice));
  }
  // Half the sentences end in a full stop, 15 % (300 in 1000 of the other half) in an exclamation
  // mark, and 35 % in neither.
  return text + (dice.Chance(500) ? "." : dice.Chance(300) ? "!" : "");
}

std::string ItemName(TDice& dice) {
  if (dice.Chance(400)) return Capital(Pick(dice, kAdjectives)) + " " + Pick(dice, kNouns);
  return Capital(Pick(dice, kNouns)) + " of " + Name(dice);
}

// One unit of the table: a line, an item (name, description) or a dialog
// (a question and its buttons).
std::vector<std::string> Unit(TDice& dice) {
  std::uint32_t kind = dice.Below(10);
  if (kind < 6) return {Sentence(dice, 3, 10)};
  if (kind < 8)
    return {ItemName(dice),
            "Deals " + std::to_string(1 + dice.Below(90)) + " damage. " + Sentence(dice, 4, 8)};
  std::vector<std::string> dialog{Sentence(dice, 3, 6) + "?"};
  // At most 5, and at most three neighbouring buttons are taken, so the last index is 5 + 2 = 7,
  // the end of the eight. The list must keep three buttons or more.
  std::uint32_t first = dice.Below(kButtons.size() - 2);
  for (std::uint32_t n = 2 + dice.Below(2), b = first; n > 0; --n, ++b)
    dialog.push_back(kButtons[b]);
  return dialog;
}

bool IsButton(const std::string& text) {
  for (const char* button : kButtons) {
    if (text == button) return true;
  }
  return false;
}

// Where the words of `text` begin.
std::vector<std::size_t> WordStarts(const std::string& text) {
  // The 0 stands even for an empty text. "Take the ring" gives 0, 5 and 9.
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i - 1] == ' ') starts.push_back(i);
  }
  return starts;
}

// Drops, inserts or replaces one byte. `text` must not be empty, since its size is the divisor in
// Below. A text of one byte can come out empty, which Carry turns down.
std::string EditLetter(const std::string& text, TDice& dice) {
  std::size_t at = dice.Below(static_cast<std::uint32_t>(text.size()));
  switch (dice.Below(3)) {
    case 0:
      return text.substr(0, at) + text.substr(at + 1);
    case 1:
      return text.substr(0, at) + static_cast<char>('a' + dice.Below(26)) + text.substr(at);
    default:
      return text.substr(0, at) + (text[at] == 'e' ? 'a' : 'e') + text.substr(at + 1);
  }
}

std::string EditWord(const std::string& text, TDice& dice) {
  std::vector<std::size_t> starts = WordStarts(text);
  // With one or two words, a new word would replace half the text or more, so a letter is edited
  // instead.
  if (starts.size() < 3) return EditLetter(text, dice);
  std::size_t k = dice.Below(static_cast<std::uint32_t>(starts.size()));
  // Stops before the space that follows the word, so the space survives. In "Take the ring", k = 1
  // gives 5 to 9 - 1 = 8, and only "the" is replaced.
  std::size_t end = k + 1 < starts.size() ? starts[k + 1] - 1 : text.size();
  return text.substr(0, starts[k]) + Word(dice) + text.substr(end);
}

// Replaces the first run of digits by a number from 1000 to 9999, so "Deals 45 damage" may become
// "Deals 7312 damage". A text without digits gets a number from 2 to 99 at its end.
std::string EditNumber(const std::string& text, TDice& dice) {
  std::size_t digit = text.find_first_of("0123456789");
  if (digit == std::string::npos) return text + " " + std::to_string(2 + dice.Below(98));
  std::size_t end = text.find_first_not_of("0123456789", digit);
  if (end == std::string::npos) end = text.size();
  return text.substr(0, digit) + std::to_string(1000 + dice.Below(9000)) + text.substr(end);
}

std::string Edit(const std::string& text, TDice& dice) {
  switch (dice.Below(4)) {
    case 0:
      return EditLetter(text, dice);
    case 1:
      return EditWord(text, dice);
    case 2:
      return EditNumber(text, dice);
    default:
      return text + Pick(dice, kPhrases);
  }
}

// Builds the two versions unit by unit, keeping every text of a unit other
// than a button distinct from every other text of either version.
class TVersionsBuilder {
 public:
  explicit TVersionsBuilder(std::uint32_t seed) : dice_(seed) {}

  TGameVersions Build(std::size_t oldCount) {
    std::vector<std::vector<std::string>> units;
    // Counts records but adds whole units, so the old table may pass `oldCount` by up to three:
    // the largest unit, a dialog, has four records.
    for (std::size_t records = 0; records < oldCount;) {
      units.push_back(FreshUnit());
      records += units.back().size();
    }
    // All old units are drawn before this point, so `used_` already holds every old text when the
    // edits below are tested against it.
    for (const std::vector<std::string>& unit : units) {
      for (const std::string& text : unit) v_.olds.push_back(text);
    }
    std::uint32_t record = 0;
    for (const std::vector<std::string>& unit : units) {
      bool removed = dice_.Chance(40);
      for (const std::string& text : unit) {
        if (!removed) Carry(text, record);
        // Counts removed records too: `record` has to stay the index in `olds`.
        ++record;
      }
      // Half the removed units give way to a new one, in their place.
      if (dice_.Chance(removed ? 500 : 20)) AddNewUnit();
    }
    // A member is not moved from by a plain return. The builder is spent afterwards, so Build
    // serves one call.
    return std::move(v_);
  }

 private:
  // Draws again until no text but the buttons has been used, then marks the unit's texts as used.
  // Buttons are exempt because they are meant to repeat.
  std::vector<std::string> FreshUnit() {
    for (;;) {
      std::vector<std::string> unit = Unit(dice_);
      bool fresh = true;
      for (const std::string& text : unit)
        fresh = fresh && (IsButton(text) || !used_.contains(text));
      if (!fresh) continue;
      for (const std::string& text : unit) used_.insert(text);
      return unit;
    }
  }

  // Buttons pass unedited; other texts have an 11 % chance of an edit. An edit that comes out
  // empty or already used is tried again, up to eight times, after which the text is carried
  // unchanged.
  void Carry(const std::string& text, std::uint32_t record) {
    if (!IsButton(text) && dice_.Chance(110)) {
      for (std::uint32_t tries = 0; tries < 8; ++tries) {
        std::string edited = Edit(text, dice_);
        if (edited.empty() || used_.contains(edited)) continue;
        used_.insert(edited);
        Add(edited, TGameOrigin::Edited, record);
        return;
      }
    }
    Add(text, TGameOrigin::Unchanged, record);
  }

  void AddNewUnit() {
    for (const std::string& text : FreshUnit()) {
      // 0xFFFFFFFF stands for no old record.
      Add(text, IsButton(text) ? TGameOrigin::NewOccurrence : TGameOrigin::New, 0xFFFFFFFF);
    }
  }

  // The three vectors run in parallel: index n must mean the same new record in each, so they grow
  // together here.
  void Add(const std::string& text, TGameOrigin origin, std::uint32_t source) {
    v_.news.push_back(text);
    v_.origin.push_back(origin);
    v_.source.push_back(source);
  }

  TDice dice_;
  std::unordered_set<std::string> used_;
  TGameVersions v_;
};

}  // namespace

TGameVersions MakeGameVersions(std::size_t oldCount, std::uint32_t seed) {
  return TVersionsBuilder(seed).Build(oldCount);
}

// `text` must not be empty, as the letter edit draws a position in it. Unlike in Carry, the result
// is not compared with other texts.
std::string EditedGameText(const std::string& text, std::uint32_t seed) {
  TDice dice(seed);
  return Edit(text, dice);
}

TCarryQuality MeasureCarry(const TGameVersions& v, const TAlignment& alignment) {
  // Turns the matches round, so that each new record finds its own; nullptr means unmatched. Each
  // `newRecord` must be below `news.size()`, and the pointers hold while `alignment.matches` stays
  // as it is.
  std::vector<const TRecordMatch*> ofNew(v.news.size(), nullptr);
  for (const TRecordMatch& match : alignment.matches) ofNew[match.newRecord] = &match;
  TCarryQuality q;
  for (std::size_t n = 0; n < v.news.size(); ++n) {
    const TRecordMatch* match = ofNew[n];
    bool own = match != nullptr && match->oldRecord == v.source[n];
    switch (v.origin[n]) {
      case TGameOrigin::Unchanged:
        ++q.unchanged;
        // The right old record is not enough here: a Near match does not count as one by text.
        q.unchangedRight += own && match->how != TMatchHow::Near;
        break;
      case TGameOrigin::Edited:
        ++q.edited;
        q.editedOwn += own;
        // An unmatched edited record raises neither count, so `editedOwn` and `editedOther` may
        // add up to less than `edited`.
        q.editedOther += match != nullptr && !own;
        break;
      case TGameOrigin::New:
        ++q.fresh;
        q.freshPaired += match != nullptr;
        break;
      case TGameOrigin::NewOccurrence:
        break;
    }
  }
  return q;
}
