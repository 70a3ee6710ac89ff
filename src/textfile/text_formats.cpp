#include "textfile/text_formats.h"

#include "textfile/strings_text.h"

std::string ExportTexts(TTextFormat format, const TExportTexts& texts) {
  switch (format) {
    case TTextFormat::Plain:
      break;
  }
  return EncodeStringsText(texts.count, texts.lineOf);
}

TImportedTexts ImportTexts(TTextFormat format, std::string bytes) {
  switch (format) {
    case TTextFormat::Plain:
      break;
  }
  return {DecodeStringsText(std::move(bytes)), {}};
}
