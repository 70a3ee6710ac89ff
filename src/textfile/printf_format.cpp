#include "textfile/printf_format.h"

#include <map>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "N$" at `i` (N from 1); moves past it and gives N, or gives 0 and stays.
unsigned ReadPosition(std::string_view text, std::size_t& i) {
  std::size_t j = i;
  unsigned n = 0;
  while (j < text.size() && IsDigit(text[j]) && n < 100000) n = n * 10 + (text[j++] - '0');
  if (j == i || j >= text.size() || text[j] != '$' || n == 0 || text[i] == '0') return 0;
  i = j + 1;
  return n;
}

// A width or a precision at `i`: digits, or '*' (an argument of its own,
// perhaps at a position "*N$"). Moves past it; true for '*'.
bool ReadCount(std::string_view text, std::size_t& i) {
  if (i < text.size() && text[i] == '*') {
    ++i;
    ReadPosition(text, i);
    return true;
  }
  while (i < text.size() && IsDigit(text[i])) ++i;
  return false;
}

// The conversion whose '%' is at `start`, or false when none starts there.
bool ReadConversion(std::string_view text, std::size_t start, TConversion& conversion) {
  std::size_t i = start + 1;
  auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  conversion = TConversion{};
  conversion.offset = start;
  conversion.position = ReadPosition(text, i);
  while (std::string_view("-+#0'").find(at(i)) != std::string_view::npos && at(i) != '\0') ++i;
  conversion.starWidth = ReadCount(text, i);
  if (at(i) == '.') conversion.starPrecision = ReadCount(text, ++i);
  for (std::string_view length : {"hh", "ll", "h", "l", "L", "q", "j", "z", "t"}) {
    if (text.substr(i).starts_with(length)) {
      conversion.length = length;
      i += length.size();
      break;
    }
  }
  char type = at(i);
  if (type == '\0' || std::string_view("diuoxXcsfFeEgGpn").find(type) == std::string_view::npos) {
    return false;
  }
  conversion.type = type;
  conversion.text = text.substr(start, i + 1 - start);
  return true;
}

// The arguments the conversions take: in order, or by position.
struct TArguments {
  bool positional = false;
  std::vector<std::string> inOrder;
  std::map<unsigned, std::string> byPosition;
};

TArguments ArgumentsOf(const std::vector<TConversion>& conversions) {
  TArguments arguments;
  arguments.positional = !conversions.empty();
  for (const TConversion& c : conversions) arguments.positional &= c.position != 0;
  for (const TConversion& c : conversions) {
    if (arguments.positional) {
      arguments.byPosition[c.position] = c.ArgumentKind();
      continue;
    }
    if (c.starWidth) arguments.inOrder.push_back("i");
    if (c.starPrecision) arguments.inOrder.push_back("i");
    arguments.inOrder.push_back(c.ArgumentKind());
  }
  return arguments;
}

// The arguments in the order the values are taken.
std::vector<std::string> InOrder(const TArguments& arguments) {
  if (!arguments.positional) return arguments.inOrder;
  std::vector<std::string> kinds;
  unsigned expected = 1;
  for (const auto& [position, kind] : arguments.byPosition) {
    if (position != expected++) kinds.push_back("?");  // a gap takes something unknown
    kinds.push_back(kind);
  }
  return kinds;
}

std::string Listed(const std::vector<TConversion>& conversions) {
  if (conversions.empty()) return "none";
  std::string list;
  for (const TConversion& c : conversions) list += (list.empty() ? "" : " then ") + c.text;
  return list;
}

}  // namespace

std::string TConversion::ArgumentKind() const {
  switch (type) {
    case 'd':
    case 'i':
      return length + "i";
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      return length + "u";
    case 'c':
    case 's':
    case 'p':
    case 'n':
      return length + type;
    default:
      return length + "f";
  }
}

std::vector<TConversion> ParseConversions(std::string_view text) {
  std::vector<TConversion> conversions;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;  // "%%", the sign itself
      continue;
    }
    TConversion conversion;
    if (ReadConversion(text, i, conversion)) {
      i += conversion.text.size() - 1;
      conversions.push_back(std::move(conversion));
    }
  }
  return conversions;
}

std::string CompareConversions(std::string_view source, std::string_view translation) {
  std::vector<TConversion> from = ParseConversions(source), to = ParseConversions(translation);
  TArguments wanted = ArgumentsOf(from), given = ArgumentsOf(to);
  bool fit = wanted.positional && given.positional ? wanted.byPosition == given.byPosition
                                                   : InOrder(wanted) == InOrder(given);
  if (fit) return {};
  return "the source has " + Listed(from) + "; the translation has " + Listed(to);
}
