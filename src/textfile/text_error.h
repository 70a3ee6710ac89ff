// A text file that cannot be read as its format says: a syntax error, a
// character the code page cannot hold, a byte that is no UTF-8. Each problem
// is a finding of its file, line and column, worded only where it is told
// ("FILE:LINE[:COLUMN]: message", as Worded words a finding); the first
// twenty are kept, the others only counted.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <exception>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "textfile/findings.h"

// A problem of a text file: `message` at `line` and `column` of `file` (a
// column of 0 for the line as a whole, a line of 0 for the file as a whole,
// no file when the problem names none).
TFinding TextProblem(std::string file, std::size_t line, std::size_t column, std::string message);

// The problems of one file as they are told: the first in the file's order
// (by line, then column; 0 for a whole line) kept, the others only counted,
// so that a file full of them costs no more than its first.
class TProblems {
 public:
  static constexpr std::size_t kShown = 20;

  // A problem at `line` and `column` of `file`: make() gives its message, and
  // is called only when it is one of those kept.
  template <std::invocable TMake>
  void Add(const std::string& file, std::size_t line, std::size_t column, TMake&& make) {
    TKey key{line, column, count_++};
    if (kept_.size() > kShown && !(key < kept_.back().first)) return;
    auto at = std::upper_bound(kept_.begin(), kept_.end(), key,
                               [](const TKey& k, const auto& kept) { return k < kept.first; });
    kept_.insert(at, {key, TextProblem(file, line, column, std::string(make()))});
    if (kept_.size() > kShown + 1) kept_.pop_back();
  }

  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }
  // The kept ones in the file's order.
  TFindings Kept() const;

 private:
  using TKey = std::tuple<std::size_t, std::size_t, std::size_t>;  // line, column, arrival
  std::vector<std::pair<TKey, TFinding>> kept_;                    // in order, kShown + 1 at most
  std::size_t count_ = 0;
};

class TTextError : public std::exception {
 public:
  static constexpr std::size_t kShown = TProblems::kShown;

  explicit TTextError(TFinding problem) : TTextError(TFindings{std::move(problem)}) {}
  // Every problem, in the order told.
  explicit TTextError(TFindings problems);
  explicit TTextError(const TProblems& problems);

  // The problems kept (kShown + 1 at most), in the order told.
  const TFindings& Kept() const { return problems_; }
  // How many problems the file has, kept or only counted.
  std::size_t Count() const { return count_; }
  // How many of the kept ones are told before "and N more": all of them,
  // unless that line stands for two or more.
  std::size_t Told() const;
  // The problems as they are told, a line each: the told ones worded, then
  // "and N more" for the rest.
  std::vector<std::string> Problems() const;
  // The same lines, joined.
  const char* what() const noexcept override;

 private:
  TFindings problems_;
  std::size_t count_ = 0;
  mutable std::string what_;  // worded when first asked
};
