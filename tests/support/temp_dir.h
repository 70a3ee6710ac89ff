// A fresh folder for one test's files, removed with everything in it afterwards.
// Names and paths are UTF-8, as the program holds them.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "platform/files.h"

// A UTF-8 path as the file system library takes it, and back.
inline std::filesystem::path Utf8Path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& path) {
  std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("kmtools-test-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(path_, ignored), end; !ignored && it != end;
         it.increment(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
  }

  std::string File(std::string_view name) const { return Utf8Of(path_ / Utf8Path(name)); }
  std::string Write(std::string_view name, std::string_view bytes) const {
    platform::ReplaceFileContents(File(name), bytes);
    return File(name);
  }
  // The names in the folder, to show that nothing was left behind.
  std::size_t EntryCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }
  const std::filesystem::path& Path() const { return path_; }
  std::string Utf8() const { return Utf8Of(path_); }

 private:
  std::filesystem::path path_;
};
