/*
 * Feeds hand-made findings to VerdictOn and compares the verdict with rows of expected results.
 * The first test keeps to the default step and looks at counts and flags, so the findings' texts
 * don't matter there. The second goes through the steps and also compares the wording of the
 * refusal and of each question, for which it fills in record, key and message. Every row is judged
 * on its own, and its name is printed when it fails.
 */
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
    // Counted after forcing: a forced read-back's error moves over to the warnings. A check's
    // error and a read-back's together give 2 and 0 unforced, but 1 and 1 forced.
    std::size_t errors, warnings;
    // Which kinds of error are left after forcing; a read-back's error that was forced sets
    // neither.
    bool checkErrors, readBackErrors;
  };
  // The rules' braces hold strict, then forced. With both set, a read-back's error is first
  // lowered to a warning and then refused as one: no errors, one warning, still refused.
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

namespace {

TFinding CheckOf(TSeverity severity, std::size_t record, const char* key, const char* message) {
  TFinding finding = Of(TFindingKind::Check, severity);
  finding.record = record;
  finding.key = key;
  finding.message = message;
  return finding;
}

// A box's text with each fitted list shown as "<N findings in K parts>".
std::string Shown(const TVerdictBox& box) {
  // Stands in for the fitting of long lists, so the expected texts hold only the box's own words.
  // The second number is the same for each list of a box: two lists give "<2 in 2>" and "<1 in
  // 2>".
  return box.Text([](const TFindings& findings, std::size_t parts) {
    return "<" + std::to_string(findings.size()) + " in " + std::to_string(parts) + ">";
  });
}

// Each step tells, asks and refuses by the same findings as its own rule
// has it, the window's questions worded here once.
TEST(VerdictOn, TellsAsksAndRefusesAsEachStepHasIt) {
  const TFinding error = CheckOf(TSeverity::Error, 3, "format", "a %d is missing");
  const TFinding warning = CheckOf(TSeverity::Warning, 3, "length", "it is long");
  TFinding lost = Of(TFindingKind::Lost, TSeverity::Warning);
  // Starts in lower case and without a full stop: the question made of it is expected to have both
  // put right.
  lost.message = "line 3 ends in a space: its string record will not be found";
  lost.record = 3;
  const TFinding readBack = Of(TFindingKind::ReadBack, TSeverity::Error);
  const TFinding note = Of(TFindingKind::Told, TSeverity::Note);
  struct Case {
    const char* name;
    TFindings findings;
    TVerdictRules rules;
    std::size_t told, refused;
    // Stays empty where a step refuses without a box of its own, as a replace does with two
    // findings refused.
    std::string refusal;
    // One entry for each question, in the order they are put.
    std::vector<std::string> asked;
  };
  // Save groups by what is at stake: the loss and the read-back's error share the first list, the
  // check's error has the second, and nothing is refused, since the user decides. An edit still
  // words its questions beside a refusal, and shows a repeated warning twice. A replace refuses
  // the loss although its severity is only a warning.
  const Case cases[] = {
      {"kmcmp tells every one and refuses the error",
       {error, warning, lost, note},
       {},
       4,
       1,
       "",
       {}},
      {"kmcmp, strict, refuses the warnings too", {warning, lost, note}, {true}, 3, 2, "", {}},
      {"save asks of the losses and the errors, passes over the rest",
       {lost, readBack, error, warning, note},
       {.step = TVerdictStep::Save},
       0,
       0,
       "",
       {"The saved table would not read back as it is now.\n\n<2 in 2>\n\n"
        "The checks find errors that may break the game.\n\n<1 in 2>\n\nSave it anyway?"}},
      {"save of several tables, of a loss",
       {lost, warning},
       {.step = TVerdictStep::Save, .tables = 3},
       0,
       0,
       "",
       {"Saved, these tables would not read back as they are now.\n\n<1 in 1>\n\n"
        "Save them anyway?"}},
      {"save with nothing to ask", {warning, note}, {.step = TVerdictStep::Save}, 0, 0, "", {}},
      {"an edit refuses an error before it asks",
       {error, warning, lost},
       {.step = TVerdictStep::Edit},
       0,
       1,
       "The translation of line 3 would break the game:\n\n[format] a %d is missing.",
       {"The checks find fault with the translation of line 3:\n\n[length] it is long.\n\n"
        "Keep it?",
        "Line 3 ends in a space: its string record will not be found.\n\nKeep it?"}},
      {"an edit asks of its warnings, then of its loss",
       {warning, warning, lost},
       {.step = TVerdictStep::Edit},
       0,
       0,
       "",
       {"The checks find fault with the translation of line 3:\n\n[length] it is long.\n\n"
        "[length] it is long.\n\nKeep it?",
        "Line 3 ends in a space: its string record will not be found.\n\nKeep it?"}},
      {"a replace refuses an error or a loss, tells a warning",
       {warning, lost, error},
       {.step = TVerdictStep::Replace},
       1,
       2,
       "",
       {}},
      {"an import tells everything",
       {error, readBack, lost, note},
       {.step = TVerdictStep::Import},
       4,
       0,
       "",
       {}},
  };
  for (const Case& c : cases) {
    const TVerdict verdict = VerdictOn(c.findings, c.rules);
    // kmcmp tells every finding as it stands: none is copied for it.
    const bool kmcmp = c.rules.step == TVerdictStep::Write;
    EXPECT_EQ(verdict.tellsEvery, kmcmp) << c.name;
    EXPECT_EQ(kmcmp ? c.findings.size() : verdict.told.size(), c.told) << c.name;
    EXPECT_EQ(verdict.refusing, c.refused) << c.name;
    // The Write step only counts what it refuses; the other steps list those findings too, and
    // there list and count must agree.
    EXPECT_EQ(verdict.refused.size(), kmcmp ? 0 : c.refused) << c.name;
    EXPECT_EQ(verdict.Refuses(), c.refused != 0) << c.name;
    EXPECT_EQ(Shown(verdict.refusal), c.refusal) << c.name;
    // Compared as whole texts, so a missing, extra or reordered question fails the row.
    std::vector<std::string> asked;
    for (const TVerdictBox& box : verdict.asked) asked.push_back(Shown(box));
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

}  // namespace
