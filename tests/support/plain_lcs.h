// The longest common subsequence by the textbook table, O(|a|·|b|): the
// oracle the bit-parallel one is checked against, and the benchmarks' baseline.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

inline std::size_t PlainLcs(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1, 0);
  for (char x : a) {
    std::size_t diagonal = 0;  // the previous row's value left of j
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = x == b[j - 1] ? diagonal + 1 : std::max(above, row[j - 1]);
      diagonal = above;
    }
  }
  return row[b.size()];
}

inline double PlainRatio(std::string_view a, std::string_view b) {
  if (a.empty() && b.empty()) return 1.0;
  return 2.0 * static_cast<double>(PlainLcs(a, b)) / static_cast<double>(a.size() + b.size());
}
