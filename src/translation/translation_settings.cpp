/*
 * Reloads the check files when the code page or a name changes, and copies the settings into
 * option structs. CheckOptions reads no file, so ReadCheckFiles has to run first for charset and
 * glossary to count.
 */
#include "translation/translation_settings.h"

#include "translation/glossary.h"

void TTranslationSettings::ReadCheckFiles(platform::TFileAccess& files) {
  // Compares names, not contents: a file changed under the same name is not read again.
  if (readFor_ == codePage && readCharset_ == charsetFile && readGlossary_ == glossaryFile) return;
  std::optional<std::set<char32_t>> charset;
  if (!charsetFile.empty()) charset = ReadCharset(files.Read(charsetFile), charsetFile);
  std::shared_ptr<const TGlossary> glossary;
  if (!glossaryFile.empty()) {
    glossary = std::make_shared<const TGlossary>(
        TGlossary::Read(files.Read(glossaryFile), files.Shown(glossaryFile, true), *codePage));
  }
  // Stored only once both reads succeeded, so a throw above leaves the earlier results and their
  // names matching.
  charset_ = std::move(charset);
  glossary_ = std::move(glossary);
  readFor_ = codePage;
  readCharset_ = charsetFile;
  readGlossary_ = glossaryFile;
}

TTextOptions TTranslationSettings::TextOptions() const {
  TTextOptions options;
  options.codePage = codePage;
  options.inputCodePage = inputCodePage;
  options.language = language;
  options.perRecord = perRecord;
  options.useFuzzy = useFuzzy;
  options.maxLength = maxLength;
  options.generator = generator;
  return options;
}

TCheckOptions TTranslationSettings::CheckOptions() const {
  TCheckOptions checks;
  checks.codePage = codePage;
  checks.maxLength = maxLength;
  checks.charset = charset_;
  if (charset_) checks.charsetName = charsetFile;
  checks.glossary = glossary_;
  checks.skip = skipChecks;
  return checks;
}
