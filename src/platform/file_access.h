// Where an operation's files come from and go to. The window reads and writes
// named files; kmcmp adds "-" for its standard input and output. Operations of
// the core take one of these, so that both programs, and tests, share them.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/files.h"

namespace platform {

class TFileAccess {
 public:
  virtual ~TFileAccess() = default;

  // The whole of `path`, as ReadWholeFile reads it.
  virtual TBytes Read(const std::string& path) { return ReadWholeFile(path); }
  // Puts `bytes` in `path`, as ReplaceFileContents does.
  virtual void Write(const std::string& path, std::string_view bytes) {
    ReplaceFileContents(path, bytes);
  }
  // Removes `path`, as RemoveFile does: a file a failed write of several put back.
  virtual void Remove(const std::string& path) { RemoveFile(path); }
  // How messages name `path` when it is read (`reading`) or written.
  virtual std::string Shown(const std::string& path, bool reading) const {
    (void)reading;
    return path;
  }
  // The name a table's texts go by in the files made of them: its file name.
  virtual std::string TableName(const std::string& path) const;
  // True when the output `a` and the input `b` are the same file, so that
  // writing the one loses the other.
  virtual bool IsSame(const std::string& a, const std::string& b) const { return IsSameFile(a, b); }
};

// Named files only.
TFileAccess& NamedFiles();

}  // namespace platform
