// UTF-8 text: the strings text file's lines, one per record, in UTF-8 rather
// than in the table's code page. Written with CR LF and no byte order mark;
// read as the strings text file is (a mark at the start is welcome), each line
// then converted to the code page, naming every place that cannot be.
#pragma once

#include <string>

#include "textfile/format_io.h"

TWritten WriteUtf8Text(const TExportTexts& texts, const TTextOptions& options);

// Throws TTextError naming FILE:LINE:COLUMN for each byte that is no UTF-8 and
// each character the code page cannot hold.
TLines ReadUtf8Text(TBytes bytes, const std::string& path, const TTextOptions& options,
                    TFindings& findings);
