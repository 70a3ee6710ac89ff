// A text file that cannot be read as its format says: a syntax error, a
// character the code page cannot hold, a byte that is no UTF-8. Each problem
// is a line "FILE:LINE[:COLUMN]: message"; all of them are told, not only the first.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

class TTextError : public std::runtime_error {
 public:
  explicit TTextError(std::vector<std::string> problems)
      : std::runtime_error(Joined(problems)), problems_(std::move(problems)) {}
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  static std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += (text.empty() ? "" : "\n") + problem;
    return text;
  }
  std::vector<std::string> problems_;
};
