// printf-style conversions in a text, as the game's code hands its texts to
// printf: "%d", "%-5.2f", "%2$s", "%*d", "%%".
//
// A conversion is '%', then an optional position "N$", flags from "-+#0'",
// an optional width (digits or '*'), an optional precision ('.' and digits or
// '*'), an optional length (hh h l ll L q j z t) and one of the conversions
// d i u o x X c s f F e E g G p n. "%%" is a literal '%'. A '%' that starts no
// conversion by these rules is text, and so is a '%' followed by a space
// ("50% off"), though C would take "% o" for a conversion with the space flag:
// game texts use the sign in prose far more often than that flag.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TConversion {
  std::size_t offset = 0;  // of its '%' in the text
  std::string text;        // as written: "%-5d"
  unsigned position = 0;   // N of "%N$"; 0 for none
  bool starWidth = false;  // width '*': an int argument before the value
  bool starPrecision = false;
  char type = 0;       // the conversion character
  std::string length;  // "l", "hh", ...

  // The kind of argument the value takes: 'i' int, 'u' unsigned, 'f' double,
  // 'c' char, 's' string, 'p' pointer, 'n' int pointer; with its length
  // ("li", "hhu", "Lf").
  std::string ArgumentKind() const;
};

// The conversions of `text`, in order.
std::vector<TConversion> ParseConversions(std::string_view text);

// Why `translation`'s conversions do not fit `source`'s ("the source has %d
// then %s; the translation has %s then %d"), or an empty string when they do:
// the same arguments in the same order or, where both use %N$, at the same
// positions.
std::string CompareConversions(std::string_view source, std::string_view translation);
