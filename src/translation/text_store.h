// Room for the texts a translation takes in: views of what it keeps stay
// valid until it is cleared, however much more it takes.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

class TTextStore {
 public:
  // A lasting copy of `text`.
  std::string_view Keep(std::string_view text);
  // Takes `bytes` as they are; views into them stay valid.
  void Adopt(TBytes bytes);
  // Forgets everything kept: every view of it is invalid afterwards.
  void Clear() { chunks_.clear(); }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  std::vector<TBytes> chunks_;  // never grown in place: growing would move their bytes
};
