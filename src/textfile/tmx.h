// TMX 1.4b translation memories (the XML of translation memory tools: OmegaT,
// Trados, memoQ, Translate Toolkit's po2tmx), UTF-8, read and written with
// pugixml:
//
//   <tmx version="1.4">
//     <header creationtool="kmcmp" creationtoolversion="1.0.0" segtype="block"
//             o-tmf="kmcmp" adminlang="en" srclang="en" datatype="plaintext"/>
//     <body>
//       <tu tuid="itemgen.cmp:3">
//         <prop type="x-status">translated</prop>
//         <note>a translator's comment</note>
//         <tuv xml:lang="en"><seg>Sword</seg></tuv>
//         <tuv xml:lang="ru"><seg>Меч</seg></tuv>
//       </tu>
//     </body>
//   </tmx>
//
// Written: a unit per translated record, `tuid` its table and record, its
// status (translated or fuzzy) a prop, its translator comments notes, the
// source's language tuv before the translation's, as tools that take the
// first for the source read them; then a unit without tuid, of status
// obsolete, per kept obsolete entry. What a catalog keeps beside its entries
// is written as props of its own ("x-..."), read back as it was. A character
// that XML cannot carry as text (a control character, a CR, which a reader
// would make LF) stands as <ph type="x-char">U+000D</ph>.
//
// Read: each unit of a text in the header's source language (srclang; the
// first tuv when it names none, or "*all*") and one in the language asked
// for (the only other language of the file when none is asked), its tuid
// naming a record as a CSV location does ("itemgen.cmp:12"); a seg's text is
// all the text within it, inline codes' native text too. Units with no text
// in either language carry nothing and are passed over.
#pragma once

#include <string>
#include <string_view>

#include "textfile/catalog.h"
#include "textfile/codepage.h"
#include "textfile/format_io.h"

struct TTmxHeader {
  std::string table;      // for the tuids: "itemgen.cmp"
  std::string language;   // the translations', as PO names it: "ru", "pt_BR", "sr@latin"
  std::string generator;  // "kmcmp 1.0.0": creationtool and creationtoolversion
};

// The TMX memory of `catalog`'s translated entries, whose texts are in
// `codePage`, and of what it kept. Throws TTextError when no language is given.
std::string WriteTmx(const TTmxHeader& header, const TCatalog& catalog, const TCodePage& codePage);

// The entries of the TMX memory `path` (UTF-8), texts converted to
// `codePage`, and what it kept, the translations those of `language` (as PO
// names it; empty: the memory's only language beside its source's). Throws
// TTextError naming FILE:LINE:COLUMN for XML that is not well-formed, a
// document that is no TMX memory, a translation's character the code page
// cannot hold, and naming FILE for a memory of several languages when none
// is asked for.
TCatalog ReadTmx(std::string_view bytes, const std::string& path, const TCodePage& codePage,
                 const std::string& language, TFindings& findings);

// `language` as XML's xml:lang names it (BCP 47): "pt_BR" is "pt-BR",
// "sr@latin" is "sr-Latn".
std::string XmlLanguageOf(std::string_view language);

// Where byte `offset` of `entry`'s translation stands in the memory `bytes`:
// each character of its seg (an entity, a letter with a combining mark that
// composes with it) one character of the code page; markup within none.
TPlace TmxPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset,
                  TPlaceCursor& cursor);

// The rows' functions: the translated records of `texts` as a memory, and the
// entries a memory holds.
TWritten WriteTmxFile(const TExportTexts& texts, const TTextOptions& options);
TCatalog ReadTmxFile(TBytes& bytes, const std::string& path, const TTextOptions& options,
                     TFindings& findings);
