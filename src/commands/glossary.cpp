/*
 * Replaces or drops the glossary in the window's translation settings, calling ChecksChanged once
 * the settings hold the new state.
 */
#include "commands/glossary.h"

#include "commands/command_messages.h"

void TGlossaryCommand::Choose(TForm& owner) {
  RunCommand(owner, [this, &owner] {
    dialog_.OwnerWindow = owner.Handle;
    dialog_.FileName = window_.Translating().glossaryFile;
    if (window_.Choose(dialog_)) Use(dialog_.FileName, owner);
  });
}

bool TGlossaryCommand::Use(const std::string& path, TForm& owner) {
  // Read aside: the glossary in use stays until the new one is read whole.
  TTranslationSettings chosen = window_.Translating();
  chosen.glossaryFile = path;
  // RunCommand shows a file error and returns normally, so only this flag tells a finished read
  // from a failed one.
  bool read = false;
  RunCommand(owner, [&] {
    chosen.ReadCheckFiles(platform::NamedFiles());
    read = true;
  });
  if (!read) return false;
  window_.Translating() = std::move(chosen);
  window_.ChecksChanged();
  return true;
}

void TGlossaryCommand::Clear() {
  TTranslationSettings& settings = window_.Translating();
  if (settings.glossaryFile.empty()) return;
  settings.glossaryFile.clear();
  // A file error ends inside RunCommand, so ChecksChanged still follows, with the path already
  // cleared.
  RunCommand(window_.Window(), [&] { settings.ReadCheckFiles(platform::NamedFiles()); });
  window_.ChecksChanged();
}
