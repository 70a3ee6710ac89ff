// kmcmp update: a translation made for one version of a table carried onto
// the next (translation/update.h does the carrying), the catalog it writes
// and the lines that tell what the carry did.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "textfile/text_formats.h"
#include "translation/update.h"

// The catalog file (PO or CSV, as `format`) of the new table `tableName`,
// whose records' texts are `newSources`, with what `updated` gives them.
TWritten UpdatedCatalog(TTextFormat format, const std::string& tableName,
                        std::span<const std::string_view> newSources,
                        const TUpdatedTranslation& updated, const TTextOptions& options);

// What the catalog written holds: "translated T of M records; U untranslated;
// F fuzzy; O obsolete entries".
std::string UpdatedCatalogReport(const TUpdatedTranslation& updated);
