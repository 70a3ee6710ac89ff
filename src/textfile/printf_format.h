// printf-style conversions in a text, as the game's code hands its texts to
// printf and as gettext's msgfmt -c reads a c-format string: "%d", "%-5.2f",
// "%2$s", "%*d", "%%".
//
// A directive is '%', then an optional position "N$", flags from " +-#0'" and
// 'I' (the game's sizes I, I32, I64 stand where msgfmt reads the flag 'I' and a
// width), an optional width (digits, '*' or "*N$"), an optional precision ('.'
// and digits, '*' or "*N$"), an optional length (hh h l ll L q j z Z t) and one
// of d i u o x X c C s S f F e E g G a A p n m %. "%%" (and "%m") take no value.
//
// A text is a format string when every '%' in it starts a directive and there
// is one at least. Only then is a translation held to the rules of one: each
// '%' of it a directive ("50% off" holds "% o", as C reads it; a lone '%' is a
// fault), positions without gaps and never mixed with unnumbered conversions,
// and the same values in the same order. Where the source is no format string
// ("100%", "Strike %d%"), a '%' that starts no conversion is text in both
// texts, and the conversions that remain are compared: a translation that adds
// one to a text of none would have the game read a value it never passes.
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
  unsigned widthPosition = 0;  // N of "*N$" for the width; 0 for none
  unsigned precisionPosition = 0;
  char type = 0;       // the conversion character
  std::string length;  // "l", "hh", ...
  std::string size;    // the game's "I", "I32" or "I64", or empty

  // The kind of value the conversion takes, as msgfmt tells kinds apart: 'i'
  // int, 'u' unsigned, 'f' double, 'c' char, 's' string, 'p' pointer, 'n' int
  // pointer, with their length ("li", "hhu", "Lf", "ls"); empty for "%%" and
  // "%m", which take none.
  std::string ArgumentKind() const;
};

// How a text reads as a format string: its directives up to the first '%'
// that starts none, and what is wrong with it, if anything.
struct TFormatReading {
  std::vector<TConversion> directives;
  std::string fault;            // empty when the text is a format string
  std::size_t faultOffset = 0;  // the byte the fault concerns
};

TFormatReading ReadFormat(std::string_view text);

// True when `text` is a format string: every '%' starts a directive, there is
// one at least, and its positions hold together. PO files flag such entries
// c-format.
bool IsFormatString(std::string_view text);

// The conversions of `text` that take a value, in order; a '%' that starts no
// directive is text.
std::vector<TConversion> ParseConversions(std::string_view text);

// Why `translation` does not fit `source` as a format ("the source has %d then
// %s; the translation has %s then %d"), empty when it does; `offset` is the
// translation's byte the fault concerns.
struct TFormatMismatch {
  std::string why;
  std::size_t offset = 0;
};

TFormatMismatch CompareFormats(std::string_view source, std::string_view translation);

// The message of CompareFormats alone.
std::string CompareConversions(std::string_view source, std::string_view translation);

// Where source and translation fit, why the game would still read a value
// wrongly: "%I64d" takes a 64-bit number where the other text has "%d" (msgfmt
// reads both as int). Empty when the sizes agree.
std::string CompareSizes(std::string_view source, std::string_view translation);
