/*
 * Converts a table's texts to UTF-8 lines, each ended by CR LF, the last too, and back, decoding
 * the whole file as strings text before it converts line by line.
 */
#include "textfile/utf8_text.h"

#include "textfile/strings_text.h"
#include "textfile/text_error.h"

TWritten WriteUtf8Text(const TExportTexts& texts, const TTextOptions& options) {
  std::string utf8;
  for (std::size_t i = 0; i < texts.count; ++i) {
    utf8 += options.codePage->ToUtf8(texts.lineOf(i)) + "\r\n";
  }
  return utf8;
}

TLines ReadUtf8Text(TBytes bytes, const std::string& path, const TTextOptions& options,
                    TFindings& findings) {
  TLines utf8 = DecodeStringsText(
      InUtf8(std::move(bytes), options.inputCodePage, path, "a UTF-8 text"), path, findings);
  std::erase_if(findings, [](const TFinding& finding) {
    return finding.kind == TFindingKind::ByteOrderMark;  // expected here
  });
  TLines lines;
  TProblems problems;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    std::string_view line = utf8[i];
    TColumns columns(line, {i + 1, 1});
    auto placeOf = [&](std::size_t offset) { return columns.PlaceOf(offset); };
    lines.Add(ConvertNamingPlaces(line, *options.codePage, true, path, "a UTF-8 text", placeOf,
                                  problems));
  }
  // Thrown only after the last line, so that one error names the problems of all lines.
  if (!problems.Empty()) throw TTextError(problems);
  return lines;
}
