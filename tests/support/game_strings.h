// Synthetic texts of a game's table in two versions, for the matching's tests
// and benchmarks: item names, descriptions with numbers, lines of dialog, and
// dialogs whose buttons ("OK", "Cancel") stand in many records. The later
// version keeps most texts, edits some (a letter, a word, a number, an
// appended phrase), removes some units and adds new ones, so buttons gain and
// lose occurrences; it records which old record each new one came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "translation/alignment.h"

enum class TGameOrigin : std::uint8_t {
  Unchanged,      // the old record's text as it was
  Edited,         // the old record's text, edited
  New,            // a text the old version does not hold
  NewOccurrence,  // a new record of a text the old version holds (a new dialog's button)
};

struct TGameVersions {
  std::vector<std::string> olds, news;
  std::vector<TGameOrigin> origin;    // of each new record
  std::vector<std::uint32_t> source;  // the old record of an Unchanged or Edited one
};

// About `oldCount` old records (whole units), and the later version of them:
// about 88 % unchanged, 8 % edited, 4 % removed and 4 % new. The same seed
// gives the same texts on every system.
TGameVersions MakeGameVersions(std::size_t oldCount, std::uint32_t seed);

// One edit of `text`, as a later version makes it (for lookups of near texts).
std::string EditedGameText(const std::string& text, std::uint32_t seed);

// How an alignment of the two versions did, by what each new record is.
struct TCarryQuality {
  std::size_t unchanged = 0, unchangedRight = 0;  // matched by text to their own record
  std::size_t edited = 0, editedOwn = 0, editedOther = 0;
  std::size_t fresh = 0, freshPaired = 0;  // New texts, and those given any old one
};
TCarryQuality MeasureCarry(const TGameVersions& versions, const TAlignment& alignment);
