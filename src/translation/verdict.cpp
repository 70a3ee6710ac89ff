#include "translation/verdict.h"

TVerdict VerdictOn(const TFindings& findings, const TVerdictRules& rules) {
  TVerdict verdict;
  verdict.strict = rules.strict;
  for (const TFinding& finding : findings) {
    const bool forced = rules.forceReadBack && finding.kind == TFindingKind::ReadBack;
    if (finding.severity == TSeverity::Error && !forced) {
      ++verdict.errors;
      verdict.checkErrors = verdict.checkErrors || finding.kind == TFindingKind::Check;
      verdict.readBackErrors = verdict.readBackErrors || finding.kind == TFindingKind::ReadBack;
    } else if (finding.severity != TSeverity::Note) {
      ++verdict.warnings;
    }
  }
  return verdict;
}
