// The settings in the registry, under HKEY_CURRENT_USER\Software\kmtools: a
// text is a REG_SZ, a number a REG_DWORD. A key is opened for each read or
// write and closed at once, so that what another run wrote is seen, and a key
// the user may not write costs nothing but the write.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "platform/wide.h"

namespace {

constexpr const wchar_t* kProgramKey = L"Software\\kmtools";

// The registry key (below HKEY_CURRENT_USER) and value name of `key`.
std::pair<std::wstring, std::wstring> PlaceOf(std::string_view key) {
  std::wstring name = platform::Wide(key);
  std::wstring path = kProgramKey;
  std::size_t split = name.rfind(L'\\');
  if (split == std::wstring::npos) return {path, name};
  return {path + L"\\" + name.substr(0, split), name.substr(split + 1)};
}

// The value's bytes when it has `type`; nullopt otherwise.
std::optional<std::vector<BYTE>> ValueOf(std::string_view key, DWORD type) {
  auto [path, name] = PlaceOf(key);
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::vector<BYTE>> value;
  DWORD found = 0, size = 0;
  if (RegQueryValueExW(opened, name.c_str(), nullptr, &found, nullptr, &size) == ERROR_SUCCESS &&
      found == type) {
    std::vector<BYTE> bytes(size);
    if (RegQueryValueExW(opened, name.c_str(), nullptr, &found, bytes.data(), &size) ==
            ERROR_SUCCESS &&
        found == type) {
      bytes.resize(size);
      value = std::move(bytes);
    }
  }
  RegCloseKey(opened);
  return value;
}

void Write(std::string_view key, DWORD type, const void* data, DWORD size) {
  auto [path, name] = PlaceOf(key);
  HKEY created = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &created, nullptr) != ERROR_SUCCESS) {
    return;  // not remembered
  }
  RegSetValueExW(created, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(created);
}

class TRegistrySettings final : public TSettings {
 public:
  std::optional<std::string> Text(std::string_view key) const override {
    std::optional<std::vector<BYTE>> bytes = ValueOf(key, REG_SZ);
    if (!bytes) return std::nullopt;
    std::wstring text(bytes->size() / sizeof(wchar_t), L'\0');
    std::copy(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(text.size() * 2),
              reinterpret_cast<BYTE*>(text.data()));
    // The stored text may or may not end with its terminator.
    text.resize(std::wstring_view(text.c_str()).size());
    return platform::Utf8(text);
  }
  std::optional<std::int32_t> Number(std::string_view key) const override {
    std::optional<std::vector<BYTE>> bytes = ValueOf(key, REG_DWORD);
    if (!bytes || bytes->size() != sizeof(DWORD)) return std::nullopt;
    DWORD number = 0;
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<BYTE*>(&number));
    return static_cast<std::int32_t>(number);
  }
  void SetText(std::string_view key, std::string_view value) override {
    std::wstring text = platform::Wide(value);
    Write(key, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  void SetNumber(std::string_view key, std::int32_t value) override {
    DWORD number = static_cast<DWORD>(value);
    Write(key, REG_DWORD, &number, sizeof number);
  }
  void Remove(std::string_view key) override {
    auto [path, name] = PlaceOf(key);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &opened) !=
        ERROR_SUCCESS) {
      return;
    }
    RegDeleteValueW(opened, name.c_str());
    RegCloseKey(opened);
  }
};

}  // namespace

TSettings& RegistrySettings() {
  static TRegistrySettings settings;
  return settings;
}
