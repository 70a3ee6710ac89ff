#include "textfile/text_formats.h"

#include "textfile/strings_text.h"

std::string ExportTexts(TTextFormat format, const TExportTexts& texts) {
  switch (format) {
    case TTextFormat::Plain:
      break;
  }
  return EncodeStringsText(texts.count, texts.lineOf, texts.sizeBound);
}

TImportedTexts ImportTexts(TTextFormat format, TBytes bytes, const std::string& path) {
  switch (format) {
    case TTextFormat::Plain:
      break;
  }
  TImportedTexts imported;
  imported.lines = DecodeStringsText(std::move(bytes), path, imported.findings);
  return imported;
}
