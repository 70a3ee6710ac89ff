/*
 * Copies the packed lines into separate strings that own their bytes.
 */
#include "textfile/lines.h"

std::vector<std::string> TLines::ToStrings() const {
  std::vector<std::string> lines;
  lines.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
  return lines;
}
