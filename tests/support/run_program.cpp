/*
 * Runs programs and shell scripts for the tests and collects their exit status and output.
 * RunProgram ties the three standard streams to files, starts the program, waits for it and then
 * reads the files back; with files instead of pipes, a program can write much without waiting for
 * a reader. Outside Windows, RunShell is RunProgram with bash. In the Windows build it starts a
 * Unix shell through Wine and watches for a status file. A status of -1 means that no exit status
 * was obtained.
 */
#include "support/run_program.h"

#include <filesystem>

#include "platform/files.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/wide.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// One argument as CommandLineToArgvW reads it back.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  // Backslashes are held back until the next character shows whether they must be doubled: they
  // are special only before a quote.
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: one backslash
    // and a quote become three and the quote.
    quoted.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
    slashes = 0;
    quoted.push_back(c);
  }
  // The closing quote follows, so trailing backslashes are doubled, or the last would escape it.
  quoted.append(2 * slashes, L'\\');
  return quoted + L"\"";
}

HANDLE Inherited(const std::string& path, bool write) {
  // TRUE makes the handle inheritable; without it the child could not use it as a standard stream.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(platform::Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::string& stdoutPath,
                         const std::string& stdinPath) {
  TempDir dir;
  const std::string in = stdinPath.empty() ? dir.Write("in", input) : stdinPath;
  const std::string out = dir.File("out"), err = dir.File("err");
  const std::string outTarget = stdoutPath.empty() ? out : stdoutPath;
  ProgramResult result;
#ifdef _WIN32
  std::wstring command = Quoted(platform::Wide(program));
  for (const std::string& arg : args) command += L" " + Quoted(platform::Wide(arg));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inherited(in, false);
  startup.hStdOutput = Inherited(outTarget, true);
  startup.hStdError = Inherited(err, true);
  PROCESS_INFORMATION process{};
  // With no application name given, the program is taken from the first quoted argument.
  // CreateProcessW may write to the command line, hence the mutable buffer.
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                     nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
    CloseHandle(handle);
  }
#else
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Takes pointers into `all`, which must not grow from here on: moving its strings could leave
  // them dangling.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so `program` has to be a path.
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal gives 128 plus its number, as in a shell: signal 11 gives 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
#endif
  // When the caller named a target for standard output, `out` stays empty and reading it is left
  // to the caller.
  if (stdoutPath.empty()) result.out = std::string(platform::ReadWholeFile(out).View());
  result.err = std::string(platform::ReadWholeFile(err).View());
  return result;
}

// The first parent_path drops the test program's name, the second its folder: build/tests/unit
// leads to build/kmcmp.
std::string KmcmpProgram() {
#ifdef _WIN32
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return platform::Utf8(
      (std::filesystem::path(self).parent_path().parent_path() / "kmcmp.exe").wstring());
#else
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kmcmp")
      .string();
#endif
}

#ifdef _WIN32
namespace {

// Wine's own name for a Windows path's Unix file; nullptr on Windows itself.
using TUnixName = char*(CDECL*)(const wchar_t*);
TUnixName UnixNameOf() {
  // The step through void* avoids compiler warnings about casting between unlike function types.
  return reinterpret_cast<TUnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

}  // namespace

bool HasShell() { return UnixNameOf() != nullptr; }

// Call this only where HasShell() is true, since the looked-up function is called without a test.
// Single quotes keep spaces and `$` literal, but `path` itself must not contain one.
std::string ShellPath(const std::string& path) {
  char* unix = UnixNameOf()(platform::Wide(path).c_str());
  std::string name = unix != nullptr ? unix : path;
  HeapFree(GetProcessHeap(), 0, unix);
  return "'" + name + "'";
}

std::string ShellKmcmp() { return "wine " + ShellPath(KmcmpProgram()); }

ProgramResult RunShell(const std::string& script) {
  // Wine can neither wait for a Unix program nor learn its exit status: the
  // shell writes the status down once all is done, and that is waited for.
  TempDir dir;
  const std::string status = dir.File("status"), out = dir.File("out"), err = dir.File("err");
  // The parentheses make a subshell, so an `exit` in the script still lets the status be written.
  // The newline keeps a comment on the script's last line from swallowing the bracket. The status
  // is renamed into place once written, so the wait below cannot find it half done.
  const std::string wrapped = "( " + script + "\n) > " + ShellPath(out) + " 2> " + ShellPath(err) +
                              "; echo $? > " + ShellPath(status + ".new") + "; mv " +
                              ShellPath(status + ".new") + " " + ShellPath(status);
  std::wstring command = L"sh -c " + Quoted(platform::Wide(wrapped));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ProgramResult result;
  if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return result;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Looks every 50 ms, 6000 times at most: about five minutes, after which the result keeps its
  // -1.
  for (int waited = 0; !platform::FileExists(status) && waited < 6000; ++waited) Sleep(50);
  if (!platform::FileExists(status)) return result;
  result.status = std::stoi(std::string(platform::ReadWholeFile(status).View()));
  result.out = std::string(platform::ReadWholeFile(out).View());
  result.err = std::string(platform::ReadWholeFile(err).View());
  return result;
}
#else
bool HasShell() { return true; }

std::string ShellPath(const std::string& path) { return "'" + path + "'"; }

std::string ShellKmcmp() { return ShellPath(KmcmpProgram()); }

ProgramResult RunShell(const std::string& script) {
  return RunProgram("/bin/bash", {"-c", script});
}
#endif
