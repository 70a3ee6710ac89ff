// The options of kmcmp's commands as CLI11 takes them: each option that more
// than one command takes, defined once, with its help and its checks.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "kmcmp/run.h"

namespace kmcmp {

// --kind and --count, the one excluding the other.
void AddKindOptions(CLI::App& command, TKindChoice& choice);
// --format (of those an import reads, `forImport`) and --codepage.
void AddTextOptions(CLI::App& command, TOptions& o, bool forImport);
// --codepage, of `whose` tables ("the table's", "the tables'"); 1251 unless given.
void AddCodePage(CLI::App& command, TOptions& o, const std::string& whose);
void AddInputCodePage(CLI::App& command, TOptions& o);
void AddVerbose(CLI::App& command, TOptions& o);
void AddMaxLength(CLI::App& command, TOptions& o, const std::string& help);
// --max-length, --charset and --glossary.
void AddCheckOptions(CLI::App& command, TOptions& o);
void AddReport(CLI::App& command, TOptions& o);
// --similarity, a ratio above 0 and at most 1 (0.6 unless given).
void AddSimilarity(CLI::App& command, TOptions& o, const std::string& help);
// -o, --output with a default when not given: noted as given, so that an
// empty name is refused (RefuseAnEmptyOutput) rather than taken for the default.
void AddOutput(CLI::App& command, TOptions& o, const std::string& help);
// FILE and TEXTS and the options of reading and checking TEXTS: what import
// and check take alike.
void DefineTexts(CLI::App& command, TOptions& o);

}  // namespace kmcmp
