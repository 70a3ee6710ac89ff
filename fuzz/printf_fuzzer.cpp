// Any two texts, as a source and its translation: parsing their printf
// conversions and running every check never crashes, each conversion and
// fault lies within its text, and a text compared with itself has no format
// fault.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textfile/printf_format.h"
#include "translation/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t half = bytes.find('\n');
  std::string_view source = bytes.substr(0, half);
  std::string_view translation = half == std::string_view::npos ? "" : bytes.substr(half + 1);
  for (const TConversion& c : ParseConversions(translation)) {
    if (c.offset + c.text.size() > translation.size() || translation[c.offset] != '%') std::abort();
  }
  TFormatReading reading = ReadFormat(translation);
  if (!reading.fault.empty() && reading.faultOffset >= translation.size() + 1) std::abort();
  if (IsFormatString(translation) != (reading.fault.empty() && !reading.directives.empty())) {
    std::abort();
  }
  if (!CompareConversions(source, source).empty() || !CompareSizes(source, source).empty()) {
    std::abort();
  }
  if (CompareFormats(source, translation).offset > translation.size()) std::abort();
  TCheckOptions options;
  options.longestSource = source.size();
  for (const TProblem& problem : CheckTranslation(source, translation, options)) {
    if (problem.message.empty()) std::abort();
  }
  return 0;
}
