// The verdict on a step's findings before it goes on: what is told, what is
// asked and what keeps the step from going on, one rule for both programs.
// kmcmp writing a file has nobody to ask: each error refuses (but a table
// that would not read back, when the translator forces it), a warning only
// when the translator asked to be strict, a note never. The window asks the
// translator instead where kmcmp has a switch to let a finding through.
// kmcmp prints the verdict and exits by it; the window shows it and asks by it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "textfile/findings.h"

// The step a verdict is given before.
enum class TVerdictStep {
  Write,    // kmcmp writes its output: nobody to ask
  Save,     // the window writes the open tables: a loss or an error (a check's) is asked about;
            // a check's warning is not told again (the view shows each line's)
  Edit,     // the window takes a line the translator typed: a check's error refuses it,
            // a check's warning is asked about, then a record the line would lose
  Replace,  // the window replaces in many lines at once: a check's error or a record
            // lost refuses a line, a warning is told
  Import,   // the window has put a file's texts into the table: everything is told
};

// What the translator asked of the verdict, and the step it is given before.
struct TVerdictRules {
  bool strict = false;         // warnings keep the file from being written too
  bool forceReadBack = false;  // a table that would not read back is written all the same
  TVerdictStep step = TVerdictStep::Write;
  std::size_t tables = 1;  // Save: how many tables are written (the question says "it" or "them")
};

// A sentence of a box and the findings listed under it.
struct TVerdictPart {
  std::string heading;
  TFindings findings;  // none when the heading says it all
  // True: a line each, as many as the window's box has room for; false: a
  // paragraph each, "[key] message.".
  bool fitted = false;
};

// One message box of the window: its parts one after the other, then the question.
struct TVerdictBox {
  std::vector<TVerdictPart> parts;
  std::string question;  // "Save it anyway?"; "" for a box that only tells

  bool Empty() const { return parts.empty(); }
  // The box's text; `fit` lists a fitted part's findings given how many
  // fitted parts share the box.
  std::string Text(const std::function<std::string(const TFindings&, std::size_t)>& fit) const;
};

struct TVerdict {
  std::size_t errors = 0;       // the errors that keep the file from being written
  std::size_t warnings = 0;     // the warnings, and the errors let through
  bool checkErrors = false;     // a check's error is among the errors
  bool readBackErrors = false;  // so is a table that would not read back
  bool strict = false;

  // kmcmp tells every finding as it stands, the refusing ones too: they are
  // not copied into `told` and `refused`, however many a table has.
  bool tellsEvery = false;
  std::size_t refusing = 0;        // the findings that keep the step from going on
  TFindings told;                  // the window's to tell as they stand
  TFindings refused;               // the window's refusing ones, whatever is answered
  TVerdictBox refusal;             // the window's box of why, when a step is refused
  std::vector<TVerdictBox> asked;  // the window's questions, in order: a No to one stops the step

  // True when the step is not to go on: for kmcmp an error, or a warning when strict.
  bool Refuses() const { return refusing != 0; }
};

TVerdict VerdictOn(const TFindings& findings, const TVerdictRules& rules);

// The question before an import that would replace `edited` lines the
// translator typed and no Save has written.
std::string ReplacesEditsQuestion(std::size_t edited);
