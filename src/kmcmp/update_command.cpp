#include "kmcmp/update_command.h"

std::string UpdatedCatalog(TTextFormat format, const std::string& tableName,
                           std::span<const std::string_view> newSources,
                           const TUpdatedTranslation& updated, const TTextOptions& options) {
  TExportTexts texts;
  texts.tableName = tableName;
  texts.count = newSources.size();
  texts.sourceOf = [newSources](std::size_t i) { return newSources[i]; };
  texts.lineOf = texts.sourceOf;
  texts.stateOf = updated.States();
  texts.kept = &updated.Kept();
  return ExportTexts(format, texts, options);
}

std::string UpdatedCatalogReport(const TUpdatedTranslation& updated) {
  std::size_t translated = 0, fuzzy = 0;
  for (std::size_t i = 0; i < updated.Count(); ++i) {
    TTranslationStatus status = updated.StateOf(i).status;
    translated += status == TTranslationStatus::Translated;
    fuzzy += status == TTranslationStatus::Fuzzy;
  }
  return "translated " + std::to_string(translated) + " of " +
         Counted(updated.Count(), "record", "records") + "; " +
         std::to_string(updated.Count() - translated - fuzzy) + " untranslated; " +
         std::to_string(fuzzy) + " fuzzy; " +
         Counted(updated.Kept().obsolete.size(), "obsolete entry", "obsolete entries");
}
