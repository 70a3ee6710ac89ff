// gettext PO files, UTF-8, as the GNU gettext manual describes them.
//
//   # translator comments          #: NAME.cmp:3 NAME.cmp:9   references
//   #, fuzzy                       flags
//   msgctxt "3"                    a context, when one source needs two entries
//   msgid "Sword of the North"
//   msgstr "Меч Севера"
//
// Strings may continue on the lines after, each in quotes. Written and read,
// they escape as the C language does, and a line break inside one ends the
// file's line too. The header (the entry of empty msgid) names the table and
// the tool. What translators' tools add is read and written again: translator
// comments (# ...), flags, a fuzzy entry's previous source (#| msgid),
// obsolete entries (#~), the header's other fields; extracted comments (#.)
// and references (#:) are the table's, written anew. Plural entries
// (msgid_plural) are reported and skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textfile/catalog.h"
#include "textfile/codepage.h"
#include "textfile/format_io.h"

struct TPoHeader {
  std::string project;       // Project-Id-Version: the table's file name
  std::string language;      // Language, or empty
  std::string generator;     // X-Generator, "kmcmp 1.0.0"
  std::int64_t created = 0;  // POT-Creation-Date and PO-Revision-Date, seconds since 1970, UTC
};

// The PO file of `catalog`, whose texts are in `codePage`, with what it kept
// (the header's fields other than kmcmp's own, obsolete entries after the
// rest); `templateOnly` writes every msgstr empty and nothing a translator
// added (a .pot). Entries whose source is a format string (printf_format.h)
// are flagged c-format, so that msgfmt -c and editors check them;
// with `maxLength` each says the game holds that many bytes. Throws
// TTextError for a text no PO file can carry (byte 0x04).
std::string WritePo(const TPoHeader& header, const TCatalog& catalog, const TCodePage& codePage,
                    bool templateOnly, std::optional<std::size_t> maxLength = std::nullopt);

// The entries of the PO file `path`, texts converted to `codePage`, and what
// it keeps beside them (header, obsolete entries). Throws
// TTextError naming FILE:LINE for a syntax error, a byte that is no UTF-8, or a
// translation's character the code page cannot hold (all of them). Plural
// entries are skipped with a finding.
TCatalog ReadPo(std::string_view bytes, const std::string& path, const TCodePage& codePage,
                TFindings& findings);

// Where byte `offset` of `entry`'s translation stands in the PO file `bytes`:
// on from `cursor` when it stands before it in the same entry.
TPlace PoPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset,
                 TPlaceCursor& cursor);
TPlace PoPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset);

// The rows' functions: the catalog of `texts` as a PO file, or as a template,
// and the catalog a PO file holds.
TWritten WritePoFile(const TExportTexts& texts, const TTextOptions& options);
TWritten WritePotFile(const TExportTexts& texts, const TTextOptions& options);
TCatalog ReadPoFile(TBytes& bytes, const std::string& path, const TTextOptions& options,
                    TFindings& findings);
