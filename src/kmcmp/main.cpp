/*
 * Connects RunKmcmp to the real process by handing each console call to the platform layer, then
 * returns its result as the exit status.
 */
#include "kmcmp/kmcmp.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

// The process's own streams.
class TProcessConsole final : public TKmcmpConsole {
 public:
  TBytes ReadInput() override { return platform::ReadStandardInput(); }
  void WriteOutput(std::string_view bytes) override { platform::WriteStandardOutput(bytes); }
  void WriteText(std::string_view utf8) override {
    platform::WriteText(platform::TStream::Output, utf8);
  }
  bool InputIs(const std::string& path) override { return platform::IsStandardInput(path); }
  bool OutputIs(const std::string& path) override { return platform::IsStandardOutput(path); }
  bool OutputIsInput() override { return platform::StandardOutputIsInput(); }
  bool MessagesToTerminal() override { return platform::IsTerminal(platform::TStream::Error); }
  // RunCommand calls this from inside its catch blocks, where a throw would pass the handlers
  // beside them and no status would be returned. WriteOutput and WriteText let their failures out,
  // since those still have a handler to reach.
  void WriteMessage(std::string_view utf8) override {
    try {
      platform::WriteText(platform::TStream::Error, utf8);
    } catch (const platform::FileError&) {
      // Standard error is where a failure would be told: there is nowhere left.
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Comes before RunKmcmp, so it is in force before a command can write.
  platform::RemoveNewFilesOnInterrupt();
  TProcessConsole console;
  return RunKmcmp(platform::Arguments(argc, argv), console);
}
