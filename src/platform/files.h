// The few file-system operations the program needs, behind one interface with a
// POSIX and a Win32 implementation. Paths are UTF-8 (on Windows they reach the
// system as UTF-16, so any name works). Every failure throws platform::FileError
// with the system's code and message; none ends the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/file_error.h"

namespace platform {

// Reads the whole file. It is opened for reading only and shared with other
// programs for reading and writing, so read-only files and files another
// program holds open can be read. A file whose size the system does not give
// (a pipe, a device) is read to its end. A file too large for memory is
// refused, naming it, before it is read.
TBytes ReadWholeFile(const std::string& path);

// All of standard input, read as ReadWholeFile reads a pipe.
TBytes ReadStandardInput();

// Writes `bytes` to standard output, unchanged (binary); a failed write throws.
void WriteStandardOutput(std::string_view bytes);

// Puts `bytes` in the file at `path`. A regular file, or a new one, is replaced
// as a whole: the bytes go to a new file in the same folder, are flushed to
// disk, and only then take the place of the target, which keeps its mode and
// owner (on Windows its hidden, system and archive marks); on any failure, or
// an interrupting signal, the new file is removed and the target is
// untouched. A link is followed, and the file it names is replaced so; links
// that lead round in a loop are refused. A character device or a pipe is
// written in place, and so is an open descriptor named as a file
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N): whatever it is open on is
// written where it stands. A target the user may not write is refused
// (read-only, or by its rights), as is one whose owner a replacement could
// not keep, and on Windows a file name the system takes for a device
// (aux.po, nul.txt).
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// From now on, an interrupting signal (SIGINT, SIGTERM, SIGHUP; Ctrl+C or
// closing the console on Windows) removes the new file a replacement is
// writing, then ends the process as the signal does; and a write past the
// file-size limit is a failed write, which removes it too, not a signal.
void RemoveNewFilesOnInterrupt();

// True when `path` names the file standard input, or output, was opened on.
bool IsStandardInput(const std::string& path);
bool IsStandardOutput(const std::string& path);
// True when standard output is open on the file standard input reads.
bool StandardOutputIsInput();

// True when ReplaceFileContents would write `path` where it stands (a device,
// a pipe, a descriptor named as a file) rather than replace it as a whole.
bool IsWrittenInPlace(const std::string& path);

// True when `path` names an existing file that is not a folder.
bool FileExists(const std::string& path);

// True when `path` names an existing folder.
bool IsFolder(const std::string& path);

// The names of the files in the folder `path` (links to files among them; no
// folders), as the system lists them, in UTF-8. A folder that cannot be read
// throws a FileError naming it.
std::vector<std::string> FilesInFolder(const std::string& path);

// Removes the file `path`; one that is not there is no failure. Throws a
// FileError naming it when it cannot be removed.
void RemoveFile(const std::string& path);

// Makes the folder `path` unless it is one already; the folder it is in must
// exist. Throws a FileError naming it when it cannot be made.
void MakeFolder(const std::string& path);

// True when `a` and `b` name the same existing file, however each is spelt
// (links, "..", another case on Windows).
bool IsSameFile(const std::string& a, const std::string& b);

// What the process can still take of memory for holding files: the smaller of
// the address space left to it and the memory the system has free.
std::uint64_t MemoryAvailable();

// Throws a FileError naming `path` when holding `size` bytes `times` over would
// not fit in MemoryAvailable().
void CheckFitsInMemory(const std::string& action, const std::string& path, std::uint64_t size,
                       unsigned times);

}  // namespace platform
