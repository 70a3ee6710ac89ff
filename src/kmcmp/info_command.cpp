/*
 * Prints the size, kind and record counts of one table, taken from the records and trailer that
 * opening it yields, and then tells the findings of the run.
 */
#include <sstream>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"
#include "stringtable/reader.h"

namespace kmcmp {

void DefineInfo(CLI::App& command, TOptions& o) {
  command.add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  AddKindOptions(command, o.choice);
}

int Info(TRun& run) {
  run.OpenTable();
  const tkmfile& file = run.translation.FileRecords;
  // Every byte before the trailer is a record or a word before one.
  std::size_t recordBytes = 0;
  for (const tkmrec& record : file.Records()) recordBytes += 4 + std::size_t{record.length};
  // Each record takes its length plus 4 bytes. In a file of 1000 bytes with an 8-byte trailer and
  // records of 100 and 80 bytes, 188 bytes are records, which leaves 804 bytes, or 201 words.
  std::size_t words = (file.Bytes().size() - file.Trailer().Bytes().size() - recordBytes) / 4;
  const std::uint32_t asked = run.translation.StringCount;
  std::ostringstream out;
  out << "file:                 " << run.files.Shown(run.o.path, true) << "\n"
      << "size:                 " << file.Bytes().size() << " bytes\n"
      << "kind:                 " << run.kindLabel << "\n"
      << "records asked for:    "
      << (asked == kEveryRecord ? std::string("all") : std::to_string(asked)) << "\n"
      << "records found:        " << file.Count() << "\n"
      << "words before records: " << words << "\n"
      << "trailer words:        " << file.Trailer().size() << "\n";
  run.console.WriteText(out.str());
  // Findings don't change the result: once the table has opened, the command returns kKmcmpOk.
  run.Tell();
  return kKmcmpOk;
}

}  // namespace kmcmp
