// The bytes a text format's writer makes of a file: a string it built by
// appending, or a buffer it filled in place, in parts at once, without its
// pages being zeroed first. Either is written out as it is, never copied.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/bytes.h"

class TWritten {
 public:
  TWritten() = default;
  TWritten(std::string text) : bytes_(std::move(text)) {}  // NOLINT: a writer returns either
  TWritten(TBytes bytes) : bytes_(std::move(bytes)) {}     // NOLINT

  std::string_view View() const {
    return std::visit([](const auto& bytes) { return std::string_view(bytes); }, bytes_);
  }
  operator std::string_view() const { return View(); }  // NOLINT
  std::size_t size() const { return View().size(); }

  // One for each kind of operand, as TBytes has, so that no comparison needs a conversion.
  friend bool operator==(const TWritten& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const TWritten& a, const std::string& b) { return a.View() == b; }
  friend bool operator==(const TWritten& a, const char* b) { return a.View() == b; }
  friend std::ostream& operator<<(std::ostream& out, const TWritten& written) {
    return out << written.View();
  }

 private:
  std::variant<std::string, TBytes> bytes_;
};
