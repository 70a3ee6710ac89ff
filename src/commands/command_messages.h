// How the window's commands tell what they did and what went wrong: a
// command's body run so that a file error reaches the user in a box and the
// program goes on, and a report with findings worded for a message box that
// fits the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/gui.h"
#include "textfile/findings.h"
#include "textfile/text_error.h"
#include "translation/verdict.h"

// Runs a command's body; a file error it raises is shown in a message box
// owned by `owner`, and the program goes on.
void RunCommand(TForm& owner, const std::function<void()>& body);

// A report and findings in one box owned by `owner` (information with a
// report and notes alone, warning with more); nothing when there is nothing
// to say.
void ShowFindings(TForm& owner, const std::string& report, const TFindings& findings);

// What the window does by `verdict`, in boxes owned by `asker`: shows why
// it refuses the step, or asks its questions one after the other; true
// when the step may go on.
bool GoesOn(TForm& asker, const TVerdict& verdict);

// Before edits are dropped: asks "Save changes to NAME?" (`what` the NAME)
// with Yes, No and Cancel in a box owned by `asker`. True to go on: Yes and
// `save` saved, or No; false to stay: Cancel, or the save did not happen.
bool AskToSaveChanges(TForm& asker, const std::string& what, const std::function<bool()>& save);

// A message box of kBoxLines lines fits the screen.
inline constexpr std::size_t kBoxLines = 46;
// The report and, a line each, as many of `findings` as fit `lines` lines
// of a message box (twenty at most), then how many more. Files are named
// without their folders: the translator has just chosen them.
std::string BoxMessage(const std::string& report, TFindings findings,
                       std::size_t lines = kBoxLines);
// The same for the problems of a file that cannot be read, a line each.
std::string BoxMessage(const TTextError& error, std::size_t lines = kBoxLines);
