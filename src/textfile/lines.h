// The lines of a text file, packed: their bytes one after another and where
// each ends, so that a file of a million lines costs two allocations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

class TLines {
 public:
  TLines() = default;
  TLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) Add(line);
  }
  // Precondition: `ends` ascend and the last is at most bytes.size().
  TLines(TBytes bytes, std::vector<std::uint32_t> ends)
      : bytes_(std::move(bytes)), ends_(std::move(ends)) {}

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return bytes_.View().substr(begin, ends_[i] - begin);
  }
  void Add(std::string_view line) {
    bytes_.Append(line);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  }
  // Gives up the lines' bytes; views of the lines stay valid as long as they live.
  TBytes ReleaseBytes() && {
    ends_.clear();
    return std::move(bytes_);
  }

  friend bool operator==(const TLines& a, const TLines& b) {
    return a.bytes_.View() == b.bytes_.View() && a.ends_ == b.ends_;
  }

 private:
  TBytes bytes_;
  std::vector<std::uint32_t> ends_;  // a text file of 4 GiB or more is refused before
};
