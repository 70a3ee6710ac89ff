// The verdict on an operation's findings before it writes: what keeps the
// file from being written, one rule for both programs. Each error does (but
// a table that would not read back, when the translator forces it); a
// warning only when the translator asked to be strict; a note never.
// kmcmp prints the verdict and exits by it; the window may ask by it.
#pragma once

#include <cstddef>

#include "textfile/findings.h"

// What the translator asked of the verdict.
struct TVerdictRules {
  bool strict = false;         // warnings keep the file from being written too
  bool forceReadBack = false;  // a table that would not read back is written all the same
};

struct TVerdict {
  std::size_t errors = 0;       // the errors that keep the file from being written
  std::size_t warnings = 0;     // the warnings, and the errors let through
  bool checkErrors = false;     // a check's error is among the errors
  bool readBackErrors = false;  // so is a table that would not read back
  bool strict = false;

  // True when the file is not to be written: an error, or a warning when strict.
  bool Refuses() const { return errors != 0 || (strict && warnings != 0); }
};

TVerdict VerdictOn(const TFindings& findings, const TVerdictRules& rules);
