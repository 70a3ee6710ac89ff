/*
 * Builds the findings that make up a text file error and words them only on demand. TProblems
 * hands its kept findings and full count to TTextError, whose Problems() turns them into the lines
 * that what() joins.
 */
#include "textfile/text_error.h"

TFinding TextProblem(std::string file, std::size_t line, std::size_t column, std::string message) {
  TFinding problem{TFindingKind::Told, line, std::move(message), TSeverity::Error};
  problem.file = std::move(file);
  problem.column = column;
  return problem;
}

TFindings TProblems::Kept() const {
  TFindings kept;
  kept.reserve(kept_.size());
  for (const auto& [key, problem] : kept_) kept.push_back(problem);
  return kept;
}

TTextError::TTextError(TFindings problems) : problems_(std::move(problems)) {
  // Counted before the list is cut, or Problems() could not tell how many were left out.
  count_ = problems_.size();
  if (problems_.size() > kShown + 1) problems_.resize(kShown + 1);
}

TTextError::TTextError(const TProblems& problems)
    : problems_(problems.Kept()), count_(problems.Count()) {}

std::size_t TTextError::Told() const {
  // 21 problems are all told; of 22, 21 are kept, 20 are told and the last line reads "and 2
  // more".
  return count_ > problems_.size() ? std::min(problems_.size(), kShown) : problems_.size();
}

std::vector<std::string> TTextError::Problems() const {
  std::vector<std::string> lines;
  const std::size_t told = Told();
  for (std::size_t i = 0; i < told; ++i) lines.push_back(Worded(problems_[i]));
  if (told < count_) lines.push_back("and " + std::to_string(count_ - told) + " more");
  return lines;
}

const char* TTextError::what() const noexcept {
  try {
    if (what_.empty()) {
      for (const std::string& line : Problems()) what_ += (what_.empty() ? "" : "\n") + line;
    }
    return what_.c_str();
  } catch (...) {
    return "a text file cannot be read";
  }
}
