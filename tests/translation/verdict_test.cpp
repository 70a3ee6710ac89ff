#include "translation/verdict.h"

#include <gtest/gtest.h>

namespace {

TFinding Of(TFindingKind kind, TSeverity severity) {
  TFinding finding{kind, 0, "found"};
  finding.severity = severity;
  return finding;
}

// Each error keeps the file from being written, but a read-back's when
// forced; a warning only when strict; a note never.
TEST(VerdictOn, RefusesOnAnErrorAndWhenStrictOnAWarning) {
  const TFinding checkError = Of(TFindingKind::Check, TSeverity::Error);
  const TFinding readBack = Of(TFindingKind::ReadBack, TSeverity::Error);
  const TFinding warning = Of(TFindingKind::LineCount, TSeverity::Warning);
  const TFinding note = Of(TFindingKind::Told, TSeverity::Note);
  struct Case {
    const char* name;
    TFindings findings;
    TVerdictRules rules;
    bool refuses;
    std::size_t errors, warnings;
    bool checkErrors, readBackErrors;
  };
  const Case cases[] = {
      {"nothing found", {}, {}, false, 0, 0, false, false},
      {"a note, strict", {note}, {true, false}, false, 0, 0, false, false},
      {"a warning", {warning, note}, {}, false, 0, 1, false, false},
      {"a warning, strict", {warning}, {true, false}, true, 0, 1, false, false},
      {"a check's error", {checkError, warning}, {}, true, 1, 1, true, false},
      {"a read-back's error", {readBack}, {}, true, 1, 0, false, true},
      {"a read-back's error, forced", {readBack}, {false, true}, false, 0, 1, false, false},
      {"forced, strict", {readBack}, {true, true}, true, 0, 1, false, false},
      {"both errors, forced", {checkError, readBack}, {false, true}, true, 1, 1, true, false},
      {"both errors", {checkError, readBack, checkError}, {}, true, 3, 0, true, true},
  };
  for (const Case& c : cases) {
    const TVerdict verdict = VerdictOn(c.findings, c.rules);
    EXPECT_EQ(verdict.Refuses(), c.refuses) << c.name;
    EXPECT_EQ(verdict.errors, c.errors) << c.name;
    EXPECT_EQ(verdict.warnings, c.warnings) << c.name;
    EXPECT_EQ(verdict.checkErrors, c.checkErrors) << c.name;
    EXPECT_EQ(verdict.readBackErrors, c.readBackErrors) << c.name;
  }
}

}  // namespace
