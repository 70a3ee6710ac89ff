/*
 * Reads the printf directives of a text and tells whether a translation takes the same values as
 * its source. ReadDirective parses one directive through small readers that move a shared index;
 * ReadFormat and ParseConversions run it over a whole text, the first stopping at a '%' that
 * starts nothing, the second passing over it. ArgumentsOf turns directives into a list of value
 * kinds in the order they are taken, and two texts fit when their lists are equal. That list
 * points into the vector of directives it was made from, so the vector must outlive it and stay
 * unchanged.
 */
#include "textfile/printf_format.h"

#include <map>
#include <utility>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "N$" at `i` (N from 1); moves past it and gives N, or gives 0 and stays.
unsigned ReadPosition(std::string_view text, std::size_t& i) {
  std::size_t j = i;
  // The loop stops once n reaches 100000, so n stays below 1000000 and cannot overflow; a longer
  // run then has a digit where '$' is wanted and gives 0.
  unsigned n = 0;
  while (j < text.size() && IsDigit(text[j]) && n < 100000) n = n * 10 + (text[j++] - '0');
  // Digits without '$' belong to the flags or the width, so i stays put for the next readers:
  // "%05d" gives 0 here, then '0' is a flag and 5 the width.
  if (j == i || j >= text.size() || text[j] != '$' || n == 0 || text[i] == '0') return 0;
  i = j + 1;
  return n;
}

// Flags; 'I' is one to msgfmt and the game's size "I" (with the width after
// it, "I32" and "I64").
void ReadFlags(std::string_view text, std::size_t& i, TConversion& conversion) {
  for (; i < text.size(); ++i) {
    if (text[i] == 'I') {
      std::string_view rest = text.substr(i + 1);
      // A third digit makes it a plain "I" with a width: "I64d" gives "I64", but "I640d" gives
      // "I".
      bool bits = (rest.starts_with("32") || rest.starts_with("64")) &&
                  (rest.size() == 2 || !IsDigit(rest[2]));
      // Only the 'I' is passed here; the 64 of "%I64d" is left for ReadCount, which takes it as a
      // width.
      conversion.size = bits ? "I" + std::string(rest.substr(0, 2)) : "I";
    } else if (std::string_view(" +-#0'").find(text[i]) == std::string_view::npos) {
      return;
    }
  }
}

// A width or a precision at `i`: digits, or '*' (an argument of its own,
// perhaps at a position "*N$", given in `position`). Moves past it; true for '*'.
bool ReadCount(std::string_view text, std::size_t& i, unsigned& position) {
  if (i < text.size() && text[i] == '*') {
    ++i;
    position = ReadPosition(text, i);
    return true;
  }
  while (i < text.size() && IsDigit(text[i])) ++i;
  // No digits at all is accepted too: "%d" has no width, and "%.f" has a '.' with nothing after
  // it.
  return false;
}

void ReadLength(std::string_view text, std::size_t& i, TConversion& conversion) {
  while (i < text.size() && std::string_view("hlLqjzZt").find(text[i]) != std::string_view::npos) {
    conversion.length += text[i++];
  }
}

// The directive whose '%' is at `start`, or false when none starts there.
bool ReadDirective(std::string_view text, std::size_t start, TConversion& conversion) {
  std::size_t i = start + 1;
  // On false the fields read so far stay set, so callers use the conversion only after true.
  conversion = TConversion{};
  conversion.offset = start;
  // The position must be read before the width, since both begin with digits: in "%2$5d" this
  // takes "2$" and ReadCount later takes 5.
  conversion.position = ReadPosition(text, i);
  ReadFlags(text, i, conversion);
  conversion.starWidth = ReadCount(text, i, conversion.widthPosition);
  if (i < text.size() && text[i] == '.') {
    conversion.starPrecision = ReadCount(text, ++i, conversion.precisionPosition);
  }
  ReadLength(text, i, conversion);
  if (i >= text.size() ||
      std::string_view("diuoxXcCsSfFeEgGaApnm%").find(text[i]) == std::string_view::npos) {
    return false;
  }
  conversion.type = text[i];
  // Runs from the '%' through the type character, so callers that step on by its size also pass
  // the second '%' of "%%".
  conversion.text = text.substr(start, i + 1 - start);
  return true;
}

// The length as msgfmt tells lengths apart: "hh" "h" "l" "ll" "j" "z" "t".
std::string FoldedLength(std::string_view length) {
  std::string folded;
  // Each letter updates what the earlier ones gave: "hhh" folds to "hh", and "%qd", "%Ld" and
  // "%lld" all end as "ll".
  for (char c : length) {
    if (c == 'h') folded = folded.starts_with('h') ? "hh" : "h";
    if (c == 'l') folded = folded.starts_with('l') ? "ll" : "l";
    if (c == 'L' || c == 'q') folded = "ll";
    if (c == 'j' || c == 'z' || c == 't') folded = c;
    if (c == 'Z') folded = "z";
  }
  return folded;
}

// The values the directives take, in the order they are taken.
struct TArguments {
  std::vector<std::string> kinds;               // "?" for a position none takes
  std::vector<const TConversion*> conversions;  // of each value; none for a '*' or a gap
  std::string fault;
  std::size_t faultOffset = 0;
};

// The first fault wins; later ones are dropped, so message and offset belong together.
void Fault(TArguments& arguments, std::string fault, std::size_t offset) {
  if (!arguments.fault.empty()) return;
  arguments.fault = std::move(fault);
  arguments.faultOffset = offset;
}

// One position, even that of a '*', makes the whole text numbered; Take then faults what is
// unnumbered in it.
bool Numbered(const std::vector<TConversion>& directives) {
  for (const TConversion& c : directives) {
    if (c.position != 0 || c.widthPosition != 0 || c.precisionPosition != 0) return true;
  }
  return false;
}

// C takes the int of a '*' width first, then that of a '*' precision, then the value: "%*.*f"
// gives i, i, f. Each push to kinds is matched by one to conversions, so an index means the same
// value in both.
TArguments InOrder(const std::vector<TConversion>& directives) {
  TArguments arguments;
  for (const TConversion& c : directives) {
    for (bool star : {c.starWidth, c.starPrecision}) {
      if (!star) continue;
      arguments.kinds.push_back("i");
      arguments.conversions.push_back(nullptr);
    }
    if (c.ArgumentKind().empty()) continue;
    arguments.kinds.push_back(c.ArgumentKind());
    arguments.conversions.push_back(&c);
  }
  return arguments;
}

using TTakers = std::map<unsigned, std::pair<std::string, const TConversion*>>;

// Position `n` taken as `kind` by `c` (itself for its value, else for a '*').
void Take(TArguments& arguments, TTakers& takers, unsigned n, const std::string& kind,
          const TConversion& c, bool value) {
  // In "%1$d %s" the "%s" arrives here with position 0; it is a fault and adds no taker.
  if (n == 0) {
    return Fault(arguments, "numbered and unnumbered conversions together (" + c.text + ")",
                 c.offset);
  }
  // The first taker fixes the kind: "%1$d %1$s" is a fault and keeps "i", while "%1$d %1$i" is
  // fine.
  auto [at, added] = takers.try_emplace(n, kind, value ? &c : nullptr);
  if (!added && at->second.first != kind) {
    Fault(arguments, "argument " + std::to_string(n) + " taken two ways (" + c.text + ")",
          c.offset);
  }
  // A '*' leaves null here; a value conversion at the same position fills it in, which gives
  // CompareSizes a size to look at.
  if (value) at->second.second = &c;
}

TArguments ByPosition(const std::vector<TConversion>& directives) {
  TArguments arguments;
  TTakers takers;
  for (const TConversion& c : directives) {
    if (c.starWidth) Take(arguments, takers, c.widthPosition, "i", c, false);
    if (c.starPrecision) Take(arguments, takers, c.precisionPosition, "i", c, false);
    if (!c.ArgumentKind().empty()) Take(arguments, takers, c.position, c.ArgumentKind(), c, true);
  }
  unsigned next = 1;
  // The map runs in ascending positions, so a jump past `next` is a gap: "%1$s %3$d" gives the
  // kinds "s", "?1", "i" and the fault "argument 3 but no argument 2".
  for (const auto& [position, taker] : takers) {
    if (position != next) {  // a gap takes something unknown: as many arguments as it spans
      Fault(arguments,
            "argument " + std::to_string(position) + " but no argument " + std::to_string(next),
            taker.second ? taker.second->offset : 0);
      // One entry stands for the whole gap, with its span in the text. Where CompareFormats
      // compares a source that is no format string, "%2$s" ("?1", "s") thus fits "%2$s" but not
      // "%3$s" ("?2", "s").
      arguments.kinds.push_back("?" + std::to_string(position - next));
      arguments.conversions.push_back(nullptr);
    }
    arguments.kinds.push_back(taker.first);
    arguments.conversions.push_back(taker.second);
    next = position + 1;
  }
  return arguments;
}

TArguments ArgumentsOf(const std::vector<TConversion>& directives) {
  return Numbered(directives) ? ByPosition(directives) : InOrder(directives);
}

std::string Listed(const std::vector<TConversion>& directives) {
  std::string list;
  for (const TConversion& c : directives) {
    // "%d%% of %s" is listed as "%d then %s"; numbered conversions are listed as written, not by
    // position.
    if (c.ArgumentKind().empty() && !c.starWidth && !c.starPrecision) continue;
    list += (list.empty() ? "" : " then ") + c.text;
  }
  return list.empty() ? "none" : list;
}

TFormatMismatch Mismatch(const std::vector<TConversion>& from, const std::vector<TConversion>& to) {
  // Kinds alone decide, so "%s %d" fits "%2$d %1$s", and "%5d" fits "%i". Faults are not looked at
  // here, and a mismatch keeps offset 0.
  if (ArgumentsOf(from).kinds == ArgumentsOf(to).kinds) return {};
  return {"the source has " + Listed(from) + "; the translation has " + Listed(to)};
}

}  // namespace

// The game's size is left out: "%I64d" and "%d" both give "i", and CompareSizes has to tell them
// apart.
std::string TConversion::ArgumentKind() const {
  std::string folded = FoldedLength(length);
  bool wide = folded.starts_with('l');
  switch (type) {
    case 'd':
    case 'i':
      return folded + "i";
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      return folded + "u";
    case 'c':
    case 's':
      // Only an l length counts: "%hs" is "s", while "%ls" is "ls", the same kind "%S" gets below.
      return wide ? std::string("l") + type : std::string(1, type);
    case 'C':
    case 'S':
      return std::string("l") + static_cast<char>(type - 'A' + 'a');
    case 'p':
      return "p";
    case 'n':
      return folded + "n";
    case 'm':
    case '%':
      return {};
    default:
      return folded == "ll" ? "Lf" : "f";  // "%lf" is "%f"
  }
}

TFormatReading ReadFormat(std::string_view text) {
  TFormatReading reading;
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i)) {
    TConversion directive;
    if (!ReadDirective(text, i, directive)) {
      reading.fault = "a '%' that starts no conversion (the sign itself is written %%)";
      reading.faultOffset = i;
      return reading;
    }
    i += directive.text.size();
    reading.directives.push_back(std::move(directive));
  }
  // Reached only when every '%' started a directive, so a fault from here concerns positions.
  TArguments arguments = ArgumentsOf(reading.directives);
  reading.fault = arguments.fault;
  reading.faultOffset = arguments.faultOffset;
  return reading;
}

bool IsFormatString(std::string_view text) {
  TFormatReading reading = ReadFormat(text);
  // A text without '%' has no fault either, hence the second test. "100%%" passes, though it takes
  // no value.
  return reading.fault.empty() && !reading.directives.empty();
}

std::vector<TConversion> ParseConversions(std::string_view text) {
  std::vector<TConversion> conversions;
  for (std::size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i)) {
    TConversion conversion;
    if (!ReadDirective(text, i, conversion)) {
      // The search goes on right after this '%': "Strike %d%" yields "%d" alone.
      ++i;  // a '%' of the text
      continue;
    }
    i += conversion.text.size();
    if (!conversion.ArgumentKind().empty()) conversions.push_back(std::move(conversion));
  }
  return conversions;
}

TFormatMismatch CompareFormats(std::string_view source, std::string_view translation) {
  // The source alone picks the rules: "100%" leads to the lenient comparison, "%d gold" to the
  // strict one.
  TFormatReading from = ReadFormat(source);
  if (!from.fault.empty() || from.directives.empty()) {
    // No format string: a '%' that starts no conversion is text, in both texts,
    // and the conversions that remain are compared.
    return Mismatch(ParseConversions(source), ParseConversions(translation));
  }
  // A translation without any '%' has no fault and goes on to Mismatch: it fits "100%%", which
  // takes no value, but not "%d".
  TFormatReading to = ReadFormat(translation);
  if (!to.fault.empty()) return {"the translation holds " + to.fault, to.faultOffset};
  return Mismatch(from.directives, to.directives);
}

std::string CompareConversions(std::string_view source, std::string_view translation) {
  return CompareFormats(source, translation).why;
}

std::string CompareSizes(std::string_view source, std::string_view translation) {
  // A pair that does not fit already has its message from CompareFormats, so it gets none here.
  if (!CompareFormats(source, translation).why.empty()) return {};
  std::vector<TConversion> from = ParseConversions(source), to = ParseConversions(translation);
  TArguments wanted = ArgumentsOf(from), given = ArgumentsOf(to);
  for (std::size_t i = 0; i < wanted.kinds.size() && i < given.kinds.size(); ++i) {
    const TConversion *a = wanted.conversions[i], *b = given.conversions[i];
    // A '*' or a gap has no conversion to compare. Only I64 against anything else counts: "%I32d"
    // and "%d" agree.
    if (a == nullptr || b == nullptr || (a->size == "I64") == (b->size == "I64")) continue;
    return "the game reads " + (a->size == "I64" ? a->text : b->text) +
           " as a 64-bit number: the source has " + a->text + "; the translation has " + b->text;
  }
  return {};
}
