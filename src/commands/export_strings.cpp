// "Export strings": writes the list's lines to a text file: the strings text
// file, UTF-8 text, or, with the opened file's texts as sources, PO or CSV.
#include "app/main_form.h"
#include "app/opened_file.h"
#include "platform/files.h"
#include "textfile/text_formats.h"

void TMainForm::ExportStringsClick(TControl*) {
  RunCommand([this] {
    ExportDialog->InitialDir = OpenDialog->InitialDir;
    ExportDialog->FileName = OpenedFileName + ".txt";
    if (!ExportDialog->Execute()) return;
    const TTextFormat format = TextFormatOfFilter(ExportDialog->FilterIndex);
    const bool catalog = format == TTextFormat::Po || format == TTextFormat::Csv;
    // A catalog is of the opened file's records; a text, of the list's lines.
    TExportTexts texts;
    texts.tableName = FileNameOf(OpenedFileName);
    texts.count = catalog ? FileRecords.Count() : StringListBox->Count();
    texts.sourceOf = [](std::size_t i) { return FileRecords.Text(i); };
    texts.lineOf = [this](std::size_t i) -> std::string_view {
      return i < StringListBox->Count() ? StringListBox->Line(i) : FileRecords.Text(i);
    };
    const std::string& path = ExportDialog->FileName;
    platform::NamingTheFile("write", path, [&] {
      platform::ReplaceFileContents(path, ExportTexts(format, texts, TextOptions()));
    });
  });
}
