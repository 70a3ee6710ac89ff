// What a translation is read, written and checked by, as one value: the code
// page of the table's texts, the length limit, how text files are written and
// read, and which checks run with what. kmcmp fills it from its command line,
// the window from what its dialogs chose; both then ask it for the options
// each operation takes, so that the two programs cannot build them apart.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/file_access.h"
#include "textfile/codepage.h"
#include "textfile/text_formats.h"
#include "translation/checks.h"

class TGlossary;

struct TTranslationSettings {
  // The table's texts, and what is typed, searched, imported and exported
  // for them: the game's Windows-1251 unless chosen.
  const TCodePage* codePage = &TCodePage::Default();
  // The code page a UTF-8 text, CSV or PO file was saved in; nullptr: UTF-8.
  const TCodePage* inputCodePage = nullptr;
  // The bytes a text may take in the game: the length check's limit, and
  // what a PO file's entries say; none: the table's longest text.
  std::optional<std::size_t> maxLength;
  std::string language;  // of the translations, for PO and TMX files
  bool perRecord = false;
  bool useFuzzy = false;
  std::string generator;  // the program that writes: "kmcmp 1.0.0"

  // The files the checks take their characters and terms from ("": none),
  // read by ReadCheckFiles, only when the checks are asked for.
  std::string charsetFile, glossaryFile;
  std::set<std::string> skipChecks;  // the keys of checks not to run

  // Reads charsetFile and glossaryFile through `files`, once for a code page
  // (the glossary's terms are held in it) and those names; throws what their
  // reading throws, and then reads them again when asked again.
  void ReadCheckFiles(platform::TFileAccess& files);

  // The options of a text file's export or import (its date left to the write).
  TTextOptions TextOptions() const;
  // The options of the checks, with what ReadCheckFiles read.
  TCheckOptions CheckOptions() const;

 private:
  std::optional<std::set<char32_t>> charset_;
  std::shared_ptr<const TGlossary> glossary_;
  const TCodePage* readFor_ = nullptr;      // the code page the files were read for
  std::string readCharset_, readGlossary_;  // and their names
};
