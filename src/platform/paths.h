// Paths as the program holds them: UTF-8 text, on any system.
#pragma once

#include <string>
#include <string_view>

// The file-name part of `path`: what follows its last '/', '\\' or ':' (Windows
// takes '/' for '\\' as well, so each of the three ends a folder everywhere).
inline std::string_view FileNameOf(std::string_view path) {
  std::string_view::size_type separator = path.find_last_of(":\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The file-name part of `path` as the system opens it: on Windows without the
// dots and spaces it drops from the end of a name ("m.po." and "m.po " open
// m.po), so that what a name asks for is what the opened file's name asks for.
inline std::string_view OpenedFileName(std::string_view path) {
  std::string_view name = FileNameOf(path);
#ifdef _WIN32
  std::string_view::size_type last = name.find_last_not_of(". ");
  // "." and ".." name folders, which keep their dots.
  if (last != std::string_view::npos) name = name.substr(0, last + 1);
#endif
  return name;
}

// `name` with its ASCII letters in lower case: how names of kinds and
// extensions, which are ASCII, are matched in any case.
inline std::string AsciiLowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}
