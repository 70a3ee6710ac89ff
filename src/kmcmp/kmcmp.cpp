#include "kmcmp/kmcmp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "kmcmp/commands.h"
#include "kmcmp/run.h"
#include "textfile/text_error.h"
#include "version.h"

namespace {

using namespace kmcmp;

// A command: its name, its help, how it defines its part of the command
// line (commands.h) and how it runs.
struct TCommand {
  const char* name;
  const char* help;
  void (*define)(CLI::App& command, TOptions& o);
  int (*run)(TRun& run);
  int failure = kKmcmpError;  // the exit status when a file cannot be read or written
};

// Every command, in the order the help lists them: the one table of them.
constexpr TCommand kCommands[] = {
    {"info", "show what the reader finds in a .cmp file", DefineInfo, Info},
    {"export", "write the texts to a text file", DefineExport, Export},
    {"import", "replace the texts from a text file (line by line), PO, CSV or TMX", DefineImport,
     Import},
    {"check",
     "check a translation against its table: format codes, control bytes, spaces, "
     "length, characters, glossary terms, consistency",
     DefineCheck, Check},
    {"diff",
     "show the records added, removed, changed and moved between two versions of a table (or "
     "of a game's folder, and its tables added and removed)",
     DefineDiff, Diff, kKmcmpUsage},
    {"update", "carry a translation made for one version of a table onto the next", DefineUpdate,
     Update},
};

std::string CommandList() {
  std::string list;
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    list += i == 0 ? "" : i + 1 == std::size(kCommands) ? " and " : ", ";
    list += kCommands[i].name;
  }
  return list;
}

// Runs the command, turning whatever ends it early into a message and a status.
int RunCommand(const TCommand& command, const TOptions& o, TKmcmpConsole& console,
               const std::function<int(const std::string&)>& usage) {
  auto say = [&](const std::string& message) { console.WriteMessage("kmcmp: " + message + "\n"); };
  try {
    TRun run(o, console);
    return command.run(run);
  } catch (const TUsageError& error) {
    return usage(error.message);
  } catch (const TCommandError& error) {
    say(error.message);
  } catch (const TTextError& error) {
    for (const std::string& problem : error.Problems()) say(problem);
  } catch (const std::bad_alloc&) {
    say("out of memory");
  } catch (const std::exception& error) {  // platform::FileError among them
    say(error.what());
  }
  return command.failure;
}

// A CLI11 error about an argument that begins with '-' and is no option: most
// likely a file so named.
std::string Explained(const std::string& error, const std::vector<std::string>& args) {
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && arg.find('.') != std::string::npos) {
      return error + "; '" + arg + "' was taken as an option: to name a file so, write ./" + arg +
             " or put -- before it";
    }
  }
  return error;
}

}  // namespace

int RunKmcmp(const std::vector<std::string>& args, TKmcmpConsole& console) {
  CLI::App app{"Reads, exports, imports and checks the texts of Kelmaris .cmp string tables.",
               "kmcmp"};
  app.set_version_flag("--version", "kmcmp " KMTOOLS_VERSION);
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // "/x" is a path, on Windows too

  TOptions o;
  std::vector<std::pair<CLI::App*, const TCommand*>> commands;
  for (const TCommand& command : kCommands) {
    CLI::App* sub = app.add_subcommand(command.name, command.help);
    command.define(*sub, o);
    commands.emplace_back(sub, &command);
  }
  auto usage = [&](const std::string& message) {
    console.WriteMessage("kmcmp: " + message + "\n" + app.help());
    return static_cast<int>(kKmcmpUsage);
  };
  // A first word that is no option and no command: say which, before anything else.
  if (args.size() > 1 && !args[1].starts_with("-") &&
      std::none_of(std::begin(kCommands), std::end(kCommands),
                   [&](const TCommand& command) { return args[1] == command.name; })) {
    return usage("unknown command '" + args[1] + "'; the commands are " + CommandList());
  }

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
      return usage(Explained(e.what(), args));
    }
    std::ostringstream out, err;
    int status = app.exit(e, out, err);
    try {
      console.WriteText(out.str());  // --help, --version
    } catch (const std::exception& error) {
      console.WriteMessage(std::string("kmcmp: ") + error.what() + "\n");
      return kKmcmpError;
    }
    return status;
  }
  for (const auto& [sub, command] : commands) {
    if (*sub) return RunCommand(*command, o, console, usage);
  }
  return usage("a command is required");
}
