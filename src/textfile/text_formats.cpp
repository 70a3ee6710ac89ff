#include "textfile/text_formats.h"

#include "textfile/catalog.h"
#include "textfile/csv.h"
#include "textfile/po.h"
#include "textfile/strings_text.h"
#include "textfile/text_error.h"

namespace {

constexpr struct {
  TTextFormat format;
  const char* key;
} kFormats[] = {
    {TTextFormat::Plain, "txt"}, {TTextFormat::Utf8, "utf8"}, {TTextFormat::Po, "po"},
    {TTextFormat::Pot, "pot"},   {TTextFormat::Csv, "csv"},
};

// Plain lines, converted from UTF-8 line by line; every character the code
// page cannot hold is named by line and column.
TLines FromUtf8Lines(const TLines& utf8, const std::string& path, const TCodePage& codePage) {
  TLines lines;
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    std::string_view line = utf8[i];
    auto placeOf = [&](std::size_t offset) {
      std::size_t column = 1;
      for (std::size_t k = 0; k < offset; ++k) {
        if ((static_cast<unsigned char>(line[k]) & 0xC0) != 0x80) ++column;
      }
      return TPlace{i + 1, column};
    };
    lines.Add(ConvertNamingPlaces(line, codePage, true, path, "a UTF-8 text", placeOf, problems));
  }
  if (!problems.empty()) throw TTextError(problems);
  return lines;
}

}  // namespace

TTextFormat FormatOfName(std::string_view path) {
  std::string_view name = FileNameOf(path);
  std::string extension(
      name.substr(name.rfind('.') == std::string_view::npos ? name.size() : name.rfind('.')));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".po") return TTextFormat::Po;
  if (extension == ".pot") return TTextFormat::Pot;
  if (extension == ".csv") return TTextFormat::Csv;
  return TTextFormat::Plain;
}

const char* FormatKey(TTextFormat format) {
  for (const auto& known : kFormats) {
    if (known.format == format) return known.key;
  }
  return "txt";
}

std::optional<TTextFormat> FindFormat(std::string_view key) {
  for (const auto& known : kFormats) {
    if (known.key == key) return known.format;
  }
  return std::nullopt;
}

std::string ExportTexts(TTextFormat format, const TExportTexts& texts,
                        const TTextOptions& options) {
  const TCodePage& codePage = *options.codePage;
  switch (format) {
    case TTextFormat::Plain:
      return EncodeStringsText(texts.count, texts.lineOf, texts.sizeBound);
    case TTextFormat::Utf8: {
      std::string utf8;
      for (std::size_t i = 0; i < texts.count; ++i) {
        utf8 += codePage.ToUtf8(texts.lineOf(i)) + "\r\n";
      }
      return utf8;
    }
    case TTextFormat::Po:
    case TTextFormat::Pot: {
      bool templateOnly = format == TTextFormat::Pot;
      TCatalog catalog =
          BuildCatalog(texts.count, texts.sourceOf, templateOnly ? texts.sourceOf : texts.lineOf,
                       options.perRecord);
      TPoHeader header{texts.tableName, options.language, options.generator, options.created};
      return WritePo(header, catalog, codePage, templateOnly);
    }
    case TTextFormat::Csv:
      return WriteCsv(texts.tableName,
                      BuildCatalog(texts.count, texts.sourceOf, texts.lineOf, true), codePage);
  }
  return {};
}

std::string_view TImportedTexts::TextFor(std::size_t i, std::string_view kept) const {
  if (positional) return i < lines.size() ? lines[i] : kept;
  return i < translations.size() && translations[i] ? std::string_view(*translations[i]) : kept;
}

TImportedTexts ImportTexts(TTextFormat format, TBytes bytes, const std::string& path,
                           std::size_t count, const TTextOf& sourceOf,
                           const TTextOptions& options) {
  const TCodePage& codePage = *options.codePage;
  TImportedTexts imported;
  if (format == TTextFormat::Plain || format == TTextFormat::Utf8) {
    imported.lines = DecodeStringsText(std::move(bytes), path, imported.findings);
    if (format == TTextFormat::Utf8) {
      std::erase_if(imported.findings, [](const TFinding& finding) {
        return finding.kind == TFindingKind::ByteOrderMark;  // expected here
      });
      imported.lines = FromUtf8Lines(imported.lines, path, codePage);
    }
    return imported;
  }
  TCatalog catalog = format == TTextFormat::Csv ? ReadCsv(bytes, path, codePage)
                                                : ReadPo(bytes, path, codePage, imported.findings);
  TApplied applied = ApplyCatalog(catalog, count, sourceOf, options.useFuzzy, path);
  imported.positional = false;
  imported.report = applied.Report();
  imported.translations = std::move(applied.translations);
  for (TFinding& finding : applied.findings) imported.findings.push_back(std::move(finding));
  return imported;
}
