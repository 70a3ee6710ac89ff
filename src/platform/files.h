// The few file-system operations the program needs, behind one interface with a
// POSIX and a Win32 implementation. Every failure throws platform::FileError with
// the system's code and message; none ends the program.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/file_error.h"

namespace platform {

// Reads the whole file into memory with one read. The file is opened for reading
// only and shared with other programs for reading and writing, so read-only files
// and files another program holds open can be read.
TBytes ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `bytes`, or creates it. The bytes go to a new
// file in the same folder, are flushed to disk, and only then take the place of
// the target; on any failure the new file is removed and the target is untouched.
// A target marked read-only is refused.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// True when `path` names an existing file that is not a folder.
bool FileExists(const std::string& path);

// Lower-cases `text` in place as the system's ANSI code page understands its
// letters (on POSIX systems, ASCII letters only).
void LowerAnsi(std::string& text);

}  // namespace platform
