// A text file that cannot be read as its format says: a syntax error, a
// character the code page cannot hold, a byte that is no UTF-8. Each problem
// is a line "FILE:LINE[:COLUMN]: message"; the first twenty are told, then
// how many more there are.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class TTextError : public std::runtime_error {
 public:
  static constexpr std::size_t kShown = 20;

  explicit TTextError(std::vector<std::string> problems)
      : std::runtime_error(Joined(Capped(problems))), problems_(Capped(std::move(problems))) {}
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  static std::vector<std::string> Capped(std::vector<std::string> problems) {
    if (problems.size() > kShown + 1) {
      std::size_t more = problems.size() - kShown;
      problems.resize(kShown);
      problems.push_back("and " + std::to_string(more) + " more");
    }
    return problems;
  }
  static std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    return text;
  }
  std::vector<std::string> problems_;
};
