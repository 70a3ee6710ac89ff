#include "translation/word_diff.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Longer texts are marked as one change: the table below is quadratic.
constexpr std::size_t kTableCells = std::size_t{1} << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsWordByte(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= '0' && byte <= '9') ||
         ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i++;
    if (IsSpace(text[start])) {
      while (i < text.size() && IsSpace(text[i])) ++i;
    } else if (IsWordByte(text[start])) {
      while (i < text.size() && IsWordByte(text[i])) ++i;
    }
    words.push_back(text.substr(start, i - start));
  }
  return words;
}

// One step from the older words to the newer: a word both hold, or one
// removed or added.
struct TStep {
  enum TKind { Same, Removed, Added } kind;
  std::string_view word;
};

// The steps of a longest common subsequence of the words, taking a shared
// word as soon as one keeps the length.
std::vector<TStep> Steps(const std::vector<std::string_view>& a,
                         const std::vector<std::string_view>& b) {
  std::size_t width = b.size() + 1;
  std::vector<std::uint32_t> tail((a.size() + 1) * width, 0);  // LCS of the words' tails
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return tail[i * width + j]; };
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  std::vector<TStep> steps;
  for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
    if (i < a.size() && j < b.size() && a[i] == b[j] && at(i, j) == at(i + 1, j + 1) + 1) {
      steps.push_back({TStep::Same, b[j]});
      ++i, ++j;
    } else if (j == b.size() || (i < a.size() && at(i + 1, j) >= at(i, j + 1))) {
      steps.push_back({TStep::Removed, a[i++]});
    } else {
      steps.push_back({TStep::Added, b[j++]});
    }
  }
  return steps;
}

// White space shared between two changes joins them: "a [-b-]{+x y+} c",
// not "a [-b-]{+x+} {+y +}c".
std::vector<TStep> Joined(const std::vector<TStep>& steps) {
  std::vector<TStep> joined;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    bool between = k > 0 && k + 1 < steps.size() && steps[k].kind == TStep::Same &&
                   IsSpace(steps[k].word[0]) && steps[k - 1].kind != TStep::Same &&
                   steps[k + 1].kind != TStep::Same;
    if (!between) {
      joined.push_back(steps[k]);
      continue;
    }
    joined.push_back({TStep::Removed, steps[k].word});
    joined.push_back({TStep::Added, steps[k].word});
  }
  return joined;
}

// A change being gathered: the words removed and the words added since the
// last word both texts share.
struct TChangeRun {
  std::string removed, added;

  // The marks, with the white space both runs begin and end with outside them.
  void FlushTo(std::string& out) {
    std::size_t front = 0, back = 0;
    while (front < removed.size() && front < added.size() && IsSpace(removed[front]) &&
           removed[front] == added[front]) {
      ++front;
    }
    while (back < removed.size() - front && back < added.size() - front &&
           IsSpace(removed[removed.size() - 1 - back]) &&
           removed[removed.size() - 1 - back] == added[added.size() - 1 - back]) {
      ++back;
    }
    out.append(removed, 0, front);
    if (removed.size() > front + back) {
      out += "[-" + removed.substr(front, removed.size() - front - back) + "-]";
    }
    if (added.size() > front + back) {
      out += "{+" + added.substr(front, added.size() - front - back) + "+}";
    }
    out.append(removed, removed.size() - back, back);
    removed.clear();
    added.clear();
  }
};

}  // namespace

std::string MarkedWordDiff(std::string_view older, std::string_view newer) {
  std::vector<std::string_view> a = Words(older), b = Words(newer);
  if (a.size() * b.size() > kTableCells) {
    a = {older};
    b = {newer};
  }
  std::string out;
  TChangeRun run;
  for (const TStep& step : Joined(Steps(a, b))) {
    if (step.kind == TStep::Same) {
      run.FlushTo(out);
      out.append(step.word);
    } else {
      (step.kind == TStep::Removed ? run.removed : run.added).append(step.word);
    }
  }
  run.FlushTo(out);
  return out;
}
