// A block of bytes, as a file is read into it: owned, growable, and never
// filled with zeros first, so that reading a large file costs only the read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class TBytes {
 public:
  TBytes() = default;
  // Copies, converting as strings do.
  TBytes(std::string_view bytes) { Append(bytes); }                      // NOLINT
  TBytes(const std::string& bytes) : TBytes(std::string_view(bytes)) {}  // NOLINT
  TBytes(const char* bytes) : TBytes(std::string_view(bytes)) {}         // NOLINT
  TBytes(const TBytes& other) { Append(other); }
  TBytes& operator=(const TBytes& other) {
    if (this != &other) {
      size_ = 0;
      Append(other);
    }
    return *this;
  }
  TBytes(TBytes&& other) noexcept { *this = std::move(other); }
  TBytes& operator=(TBytes&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
  }

  char* data() { return data_.get(); }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  operator std::string_view() const { return {data_.get(), size_}; }  // NOLINT
  std::string_view View() const { return *this; }

  // Room for at least `capacity` bytes; those past size() are undefined.
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  // Precondition: size <= the room reserved. New bytes are undefined.
  void Resize(std::size_t size) { size_ = size; }
  // Gives back the room past size() when it is worth a copy: a sixteenth or more.
  void ShrinkToFit() {
    if (capacity_ - size_ < capacity_ / 16 || capacity_ - size_ == 0) return;
    TBytes fitted;
    fitted.Reserve(size_);
    fitted.Append(*this);
    *this = std::move(fitted);
  }
  void Append(std::string_view bytes) {
    if (size_ + bytes.size() > capacity_) Reserve(std::max(2 * capacity_, size_ + bytes.size()));
    if (!bytes.empty()) std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  // One for each kind of operand, so that no comparison needs a conversion.
  friend bool operator==(const TBytes& a, const TBytes& b) { return a.View() == b.View(); }
  friend bool operator==(const TBytes& a, std::string_view b) { return a.View() == b; }
  friend bool operator==(const TBytes& a, const std::string& b) { return a.View() == b; }
  friend bool operator==(const TBytes& a, const char* b) { return a.View() == b; }
  friend std::ostream& operator<<(std::ostream& out, const TBytes& bytes) {
    return out << bytes.View();
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
