#include "commands/command_messages.h"

#include <algorithm>
#include <exception>

#include "platform/file_error.h"
#include "platform/paths.h"

namespace {

// A message box wraps its text at some 40 characters (Wine's does, the
// narrowest), fewer where words break early; on a 768 px screen it has room
// for about 50 lines beside its caption and buttons.
constexpr std::size_t kBoxLineCharacters = 36;

// The lines `text` takes in a message box, wrapped.
std::size_t BoxLinesOf(std::string_view text) {
  std::size_t lines = 0, characters = 0;
  auto endLine = [&] {
    lines += std::max<std::size_t>(1, (characters + kBoxLineCharacters - 1) / kBoxLineCharacters);
    characters = 0;
  };
  for (char c : text) {
    if (c == '\n') {
      endLine();
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++characters;  // a character's first byte in UTF-8
    }
  }
  endLine();
  return lines;
}

}  // namespace

std::string BoxMessage(const std::string& report, TFindings findings, std::size_t lines) {
  for (TFinding& finding : findings) finding.file = std::string(FileNameOf(finding.file));
  // The report and its blank line, and the line for how many more.
  std::size_t used = (report.empty() ? 0 : BoxLinesOf(FindingsMessage(report, {})) + 1) + 1;
  std::size_t fit = 0;
  while (fit < findings.size() && fit < 20) {
    std::size_t more = BoxLinesOf(FindingsMessage("", {findings[fit]}));
    if (used + more > lines && fit != 0) break;
    used += more;
    ++fit;
  }
  return FindingsMessage(report, findings, fit);
}

std::string BoxMessage(const TTextError& error, std::size_t lines) {
  const TFindings& problems = error.Kept();
  const std::size_t told = error.Told();  // without the line that counts the rest
  std::string text;
  std::size_t used = 1, fit = 0;  // the line for how many more
  for (; fit < told; ++fit) {
    const std::string problem = Worded(problems[fit]);  // each names the file and the place
    std::size_t more = BoxLinesOf(problem);
    if (used + more > lines && fit != 0) break;
    used += more;
    text += (text.empty() ? "" : "\n") + problem;
  }
  if (fit < error.Count()) text += "\nand " + std::to_string(error.Count() - fit) + " more";
  return text;
}

namespace {

// A verdict's box as the window shows it: its fitted lists share the lines
// of a box that fits the screen, beside the headings and the question.
std::string BoxText(const TVerdictBox& box) {
  return box.Text([](const TFindings& findings, std::size_t parts) {
    return BoxMessage("", findings, (kBoxLines - 9) / parts);
  });
}

}  // namespace

bool AskToSaveChanges(TForm& asker, const std::string& what, const std::function<bool()>& save) {
  switch (asker.Ask("Save changes to " + what + "?", TMessageButtons::YesNoCancel)) {
    case TAnswer::Yes:
      return save();
    case TAnswer::No:
      return true;
    case TAnswer::Cancel:
    case TAnswer::Ok:
      return false;
  }
  return false;
}

bool GoesOn(TForm& asker, const TVerdict& verdict) {
  if (verdict.Refuses()) {
    asker.ShowError(BoxText(verdict.refusal));
    return false;
  }
  for (const TVerdictBox& box : verdict.asked) {
    if (asker.Ask(BoxText(box), TMessageButtons::YesNo, TMessageIcon::Warning) != TAnswer::Yes) {
      return false;
    }
  }
  return true;
}

void ShowFindings(TForm& owner, const std::string& report, const TFindings& all) {
  // The records that moved are one line: the warnings stay in sight.
  const TFindings findings = MovesCounted(all);
  std::string text = BoxMessage(report, findings);
  if (text.empty()) return;
  bool notesOnly = std::all_of(findings.begin(), findings.end(), [](const TFinding& finding) {
    return finding.severity == TSeverity::Note;
  });
  owner.ShowMessage(text, notesOnly ? TMessageIcon::Information : TMessageIcon::Warning);
}

void RunCommand(TForm& owner, const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::FileError& error) {
    std::string text = error.what();
    text[0] = static_cast<char>(text[0] - 'a' + 'A');  // "cannot ..." begins a sentence here
    owner.ShowError(text);
  } catch (const TTextError& error) {
    owner.ShowError(BoxMessage(error));  // each problem names the file and the place
  } catch (const std::exception& error) {
    owner.ShowError(std::string("The command failed: ") + error.what());
  }
}
