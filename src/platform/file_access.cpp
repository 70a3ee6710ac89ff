/*
 * Names a table by its path's last part and shares one TFileAccess among callers.
 */
#include "platform/file_access.h"

#include "platform/paths.h"

namespace platform {

std::string TFileAccess::TableName(const std::string& path) const {
  return std::string(FileNameOf(path));
}

TFileAccess& NamedFiles() {
  static TFileAccess files;
  return files;
}

}  // namespace platform
