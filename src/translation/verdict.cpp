/*
 * Judges a list of findings for one step and prepares what to say or ask about them. VerdictOn
 * puts each finding through two separate judgements: Count tallies it by severity, and ActOn picks
 * an act from the rules' step. Writing keeps just the tallies and the refusal count, while the
 * other steps also sort copies of the findings by act. For Save and Edit the findings to ask about
 * then become boxes, whose wording TVerdictBox::Text puts together once the caller supplies a way
 * to fit long lists.
 */
#include "translation/verdict.h"

namespace {

// What a step does with one finding.
enum class TAct { Tell, Ask, Refuse, PassOver };

bool IsCheck(const TFinding& finding, TSeverity severity) {
  return finding.kind == TFindingKind::Check && finding.severity == severity;
}
bool IsLoss(const TFinding& finding) {
  return finding.kind == TFindingKind::Lost || finding.kind == TFindingKind::ReadBack;
}

// An error the translator let through counts as a warning.
bool IsError(const TFinding& finding, const TVerdictRules& rules) {
  // Forcing covers a ReadBack finding alone; a Lost one of error severity stays an error.
  const bool forced = rules.forceReadBack && finding.kind == TFindingKind::ReadBack;
  return finding.severity == TSeverity::Error && !forced;
}

TAct ActOn(const TFinding& finding, const TVerdictRules& rules) {
  switch (rules.step) {
    case TVerdictStep::Write:
      if (IsError(finding, rules)) return TAct::Refuse;
      // A forced read-back error gets past the test above but is still no note, so strict refuses
      // it like a warning.
      return rules.strict && finding.severity != TSeverity::Note ? TAct::Refuse : TAct::Tell;
    case TVerdictStep::Save:
      // Beside the losses, every error: a check's, or one worded with its table's name.
      return IsLoss(finding) || finding.severity == TSeverity::Error ? TAct::Ask : TAct::PassOver;
    case TVerdictStep::Edit:
      // Tested before the warnings and losses, and for checks alone: an error of another kind that
      // is no loss is passed over here.
      if (IsCheck(finding, TSeverity::Error)) return TAct::Refuse;
      return IsCheck(finding, TSeverity::Warning) || IsLoss(finding) ? TAct::Ask : TAct::PassOver;
    case TVerdictStep::Replace:
      return IsCheck(finding, TSeverity::Error) || IsLoss(finding) ? TAct::Refuse : TAct::Tell;
    case TVerdictStep::Import:
      return TAct::Tell;
  }
  return TAct::Tell;
}

void Count(const TFinding& finding, const TVerdictRules& rules, TVerdict& verdict) {
  if (IsError(finding, rules)) {
    ++verdict.errors;
    // Once set, the flag stays set for the findings that follow.
    verdict.checkErrors = verdict.checkErrors || finding.kind == TFindingKind::Check;
    verdict.readBackErrors = verdict.readBackErrors || finding.kind == TFindingKind::ReadBack;
  } else if (finding.severity != TSeverity::Note) {
    ++verdict.warnings;
  }
}

// A part of a box, when it has findings to list.
void AddPart(TVerdictBox& box, std::string heading, TFindings findings, bool fitted) {
  // Leaving out empty parts is what lets TVerdictBox::Empty tell whether there is anything to
  // show.
  if (!findings.empty()) box.parts.push_back({std::move(heading), std::move(findings), fitted});
}

// Before a save: the losses and the checks' errors in one box.
void AskBeforeSave(const TFindings& asked, std::size_t tables, TVerdict& verdict) {
  TFindings losses, errors;
  // A loss goes with the losses even when its severity is Error, so no finding is listed twice.
  for (const TFinding& finding : asked) (IsLoss(finding) ? losses : errors).push_back(finding);
  TVerdictBox box;
  AddPart(box,
          tables == 1 ? "The saved table would not read back as it is now."
                      : "Saved, these tables would not read back as they are now.",
          std::move(losses), true);
  AddPart(box, "The checks find errors that may break the game.", std::move(errors), true);
  box.question = tables == 1 ? "Save it anyway?" : "Save them anyway?";
  // The question is set in either case, so the parts decide whether a box is asked.
  if (!box.Empty()) verdict.asked.push_back(std::move(box));
}

// Before a typed line is taken: why it is refused, else the checks'
// warnings, then each record it would lose, a box each.
void AskBeforeEdit(const TFindings& asked, TVerdict& verdict) {
  if (!verdict.refused.empty()) {
    // The heading names the first finding's record for them all, so the findings must be of one
    // line.
    const std::string line = std::to_string(verdict.refused.front().record);
    AddPart(verdict.refusal,
            "The translation of line " + line + " would break the game:", verdict.refused, false);
  }
  TFindings faults;
  for (const TFinding& finding : asked) {
    if (!IsLoss(finding)) faults.push_back(finding);
  }
  if (!faults.empty()) {
    // Taken before the findings are moved into the part below.
    const std::string line = std::to_string(faults.front().record);
    TVerdictBox box{{}, "Keep it?"};
    AddPart(box, "The checks find fault with the translation of line " + line + ":",
            std::move(faults), false);
    verdict.asked.push_back(std::move(box));
  }
  for (const TFinding& finding : asked) {
    // The message becomes the heading of a part without findings, so Text prints it alone above
    // the question.
    if (IsLoss(finding))
      verdict.asked.push_back({{{Sentence(finding.message), {}, false}}, "Keep it?"});
  }
}

}  // namespace

std::string TVerdictBox::Text(
    const std::function<std::string(const TFindings&, std::size_t)>& fit) const {
  std::size_t fitted = 0;
  // Counted ahead of the loop below, as each call of fit needs the total: with losses and errors
  // both listed, each is fitted as one of 2.
  for (const TVerdictPart& part : parts) fitted += part.fitted ? 1 : 0;
  std::string text;
  for (const TVerdictPart& part : parts) {
    if (!text.empty()) text += "\n\n";
    text += part.heading;
    if (part.fitted && !part.findings.empty()) text += "\n\n" + fit(part.findings, fitted);
    if (part.fitted) continue;
    for (const TFinding& finding : part.findings) {
      text += "\n\n[" + finding.key + "] " + finding.message + ".";
    }
  }
  return question.empty() ? text : text + "\n\n" + question;
}

TVerdict VerdictOn(const TFindings& findings, const TVerdictRules& rules) {
  TVerdict verdict;
  verdict.strict = rules.strict;
  TFindings asked;
  verdict.tellsEvery = rules.step == TVerdictStep::Write;
  for (const TFinding& finding : findings) {
    Count(finding, rules, verdict);
    const TAct act = ActOn(finding, rules);
    // Adds 1 for a refusal. When writing, an error, a warning and a note give refusing 1, or 2
    // when strict; errors and warnings are 1 each both times.
    verdict.refusing += act == TAct::Refuse;
    // Must stay below the tallies, which writing needs too.
    if (verdict.tellsEvery) continue;
    if (act == TAct::Tell) verdict.told.push_back(finding);
    if (act == TAct::Ask) asked.push_back(finding);
    if (act == TAct::Refuse) verdict.refused.push_back(finding);
  }
  if (rules.step == TVerdictStep::Save) AskBeforeSave(asked, rules.tables, verdict);
  if (rules.step == TVerdictStep::Edit) AskBeforeEdit(asked, verdict);
  return verdict;
}

std::string ReplacesEditsQuestion(std::size_t edited) {
  return "Import replaces " + Counted(edited, "line", "lines") + " you edited. Go on?";
}
