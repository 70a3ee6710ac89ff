// The strings text file: one string per line, for translating in any editor.
//
// Written: each line's bytes unchanged, then CR LF, after every line including
// the last; nothing before the first line or after the last; no byte-order mark,
// no quoting, no conversion of code pages. An empty list is an empty file.
//
// Read, byte by byte:
//   LF, or CR LF               ends the line (not part of the text)
//   CR not followed by LF      dropped
//   0x1A as a line's 1st byte  ends the text: that line and all after it are unread
//   0 byte                     cuts the line's text there; the rest of the line is dropped
//   end of file after a line end    no further line
//   bytes after the last line end   one more line
//   anything else, 0x80-0xFF too    text, unchanged; lines have no length limit
// A UTF-8 byte order mark at the very start is dropped; FF FE is "яю" (never
// a UTF-16 mark in a file that holds no 0 byte). Whatever is dropped or
// left unread, and lines ended by CR alone, are reported as findings.
#pragma once

#include <string>
#include <string_view>

#include "stringtable/model.h"
#include "textfile/findings.h"
#include "textfile/format_io.h"
#include "textfile/lines.h"

// The file carrying lineOf(0) .. lineOf(count - 1). A `sizeBound` that no
// output can pass saves a pass over the texts to size it (0: unknown). Many
// lines are encoded in parts at once: lineOf may be called from several
// threads together, and only reads.
TBytes EncodeStringsText(std::size_t count, const TTextOf& lineOf, std::size_t sizeBound = 0);

// The lines of the strings text file `path`, decoded in the file's own buffer,
// and what reading them found. A file of 4 GiB or more is refused, naming it
// (platform::FileError): its lines are counted in 32 bits.
TLines DecodeStringsText(TBytes bytes, const std::string& path, TFindings& findings);

// The rows' functions: the working texts as a strings text file, and its lines.
TWritten WriteStringsText(const TExportTexts& texts, const TTextOptions& options);
TLines ReadStringsText(TBytes bytes, const std::string& path, const TTextOptions& options,
                       TFindings& findings);
