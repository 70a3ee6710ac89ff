// The program's memory between runs: texts and numbers by key, kept under the
// current user's settings for the program (the registry on Windows, a map in
// memory in tests). Nothing here ever fails: what cannot be read is not
// there, and what cannot be written is not remembered; the program goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "textfile/codepage.h"

// A key is a value's name; "Group\\Name" names Name in the group Group.
class TSettings {
 public:
  virtual ~TSettings() = default;
  // The text kept for `key`: nullopt when there is none, it is a number, or it cannot be read.
  virtual std::optional<std::string> Text(std::string_view key) const = 0;
  // The number kept for `key`: nullopt when there is none, it is a text, or it cannot be read.
  virtual std::optional<std::int32_t> Number(std::string_view key) const = 0;
  // Keeps `value` for `key`; when the settings cannot be written, nothing is kept.
  virtual void SetText(std::string_view key, std::string_view value) = 0;
  virtual void SetNumber(std::string_view key, std::int32_t value) = 0;
  // Forgets `key`, when it can.
  virtual void Remove(std::string_view key) = 0;
};

// Settings in memory: the in-memory window system's, and for tests.
class TMemorySettings final : public TSettings {
 public:
  std::optional<std::string> Text(std::string_view key) const override;
  std::optional<std::int32_t> Number(std::string_view key) const override;
  void SetText(std::string_view key, std::string_view value) override;
  void SetNumber(std::string_view key, std::int32_t value) override;
  void Remove(std::string_view key) override;

  // False: as settings the user may not write, every change is dropped.
  bool Writable = true;
  std::map<std::string, std::variant<std::string, std::int32_t>, std::less<>> Values;
};

#ifdef _WIN32
// The current user's settings for the program: the registry's
// HKEY_CURRENT_USER\Software\kmtools, a group a key below it.
TSettings& RegistrySettings();
#endif

// The files opened last, most recent first, at most kRecentFiles, kept as
// "Recent1".."Recent4".
inline constexpr std::size_t kRecentFiles = 4;
std::vector<std::string> RecentFiles(const TSettings& settings);
// `path` becomes the most recent; the same file further down goes, and the
// oldest beyond kRecentFiles. With `codePage`, the code page its texts were
// in ("RecentCodePage1".."4"), for it to open in again.
void AddRecentFile(TSettings& settings, const std::string& path,
                   const TCodePage* codePage = nullptr);
// The code page recent file `path` was last in; nullptr when none is kept.
const TCodePage* RecentCodePage(const TSettings& settings, const std::string& path);
void RemoveRecentFile(TSettings& settings, const std::string& path);

// The code page the Open dialog chose last ("CodePage"), one a table may be
// in; else the game's Windows-1251.
const TCodePage& RememberedCodePage(const TSettings& settings);
void RememberCodePage(TSettings& settings, const TCodePage& codePage);

// The folder part of `path`, without its last separator: "" for a bare name.
std::string FolderOf(std::string_view path);
