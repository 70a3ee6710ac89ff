/*
 * Builds the message before the members take over the strings: the base class is initialized
 * first, so it still reads them whole.
 */
#include "platform/file_error.h"

#include <utility>

namespace platform {

FileError::FileError(std::string action, std::string path, std::string reason, int code)
    : std::runtime_error("cannot " + action + " '" + path + "': " + reason),
      action_(std::move(action)),
      path_(std::move(path)),
      reason_(std::move(reason)),
      code_(code) {}

}  // namespace platform
