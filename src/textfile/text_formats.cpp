#include "textfile/text_formats.h"

#include "textfile/strings_text.h"

std::string ExportTexts(TTextFormat format, const TExportTexts& texts) {
  switch (format) {
    case TTextFormat::Plain:
      break;
  }
  return EncodeStringsText(texts.count, texts.lineOf, texts.sizeBound);
}

TImportedTexts ImportTexts(TTextFormat format, TBytes bytes) {
  switch (format) {
    case TTextFormat::Plain:
      break;
  }
  return {DecodeStringsText(std::move(bytes)), {}};
}
