// A text file that cannot be read as its format says: a syntax error, a
// character the code page cannot hold, a byte that is no UTF-8. Each problem
// is a line "FILE:LINE[:COLUMN]: message"; the first twenty are told, then
// how many more there are.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// The problems of one file as they are told: the first in the file's order
// (by line, then column; 0 for a whole line) kept, the others only counted,
// so that a file full of them costs no more than its first.
class TProblems {
 public:
  static constexpr std::size_t kShown = 20;

  // A problem at `line` and `column`: make() gives its line of text, and is
  // called only when it is one of those kept.
  template <std::invocable TMake>
  void Add(std::size_t line, std::size_t column, TMake&& make) {
    TKey key{line, column, count_++};
    if (kept_.size() > kShown && !(key < kept_.back().first)) return;
    auto at = std::upper_bound(kept_.begin(), kept_.end(), key,
                               [](const TKey& k, const auto& kept) { return k < kept.first; });
    kept_.insert(at, {key, std::string(make())});
    if (kept_.size() > kShown + 1) kept_.pop_back();
  }
  void Add(std::size_t line, std::size_t column, std::string text) {
    Add(line, column, [&] { return std::move(text); });
  }

  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }

  // The kept ones in the file's order, then "and N more" for the rest.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& [key, text] : kept_) lines.push_back(text);
    if (count_ > kShown + 1) {
      lines.resize(kShown);
      lines.push_back("and " + std::to_string(count_ - kShown) + " more");
    }
    return lines;
  }

 private:
  using TKey = std::tuple<std::size_t, std::size_t, std::size_t>;  // line, column, arrival
  std::vector<std::pair<TKey, std::string>> kept_;                 // in order, kShown + 1 at most
  std::size_t count_ = 0;
};

class TTextError : public std::runtime_error {
 public:
  static constexpr std::size_t kShown = TProblems::kShown;

  explicit TTextError(std::vector<std::string> problems)
      : TTextError(Capped(std::move(problems))) {}
  explicit TTextError(const TProblems& problems)
      : TTextError(TCapped{problems.Lines(), problems.Count()}) {}
  const std::vector<std::string>& Problems() const { return problems_; }
  // How many problems the file has, told or only counted.
  std::size_t Count() const { return count_; }

 private:
  struct TCapped {
    std::vector<std::string> lines;
    std::size_t count;
  };
  explicit TTextError(TCapped capped)
      : std::runtime_error(Joined(capped.lines)),
        problems_(std::move(capped.lines)),
        count_(capped.count) {}

  static TCapped Capped(std::vector<std::string> problems) {
    const std::size_t count = problems.size();
    if (problems.size() > kShown + 1) {
      std::size_t more = problems.size() - kShown;
      problems.resize(kShown);
      problems.push_back("and " + std::to_string(more) + " more");
    }
    return {std::move(problems), count};
  }
  static std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    return text;
  }
  std::vector<std::string> problems_;
  std::size_t count_ = 0;
};
