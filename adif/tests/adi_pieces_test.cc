#include "adif/adi_pieces.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace kesto::adif {
namespace {

// What a reader reads: each record as "offset: NAME=value;...", the fault,
// if any, as "fault offset: message", each with its line.
struct Read {
  std::string what;
  long line;
};
std::vector<Read> Trace(AdiReader& reader) {
  AdiRecord record;
  std::vector<Read> out;
  while (reader.Next(record)) {
    std::string r = std::to_string(record.offset) + ":";
    for (const AdiField& f : record.fields)
      r += std::string(f.name) + "=" + std::string(f.value) + ";";
    out.push_back({r, record.line});
  }
  if (const AdiError* e = reader.error())
    out.push_back({"fault " + std::to_string(e->offset) + ": " + e->message, e->line});
  return out;
}

// One reader from the start, as "line N what".
std::vector<std::string> ReadWhole(std::string_view text) {
  AdiReader reader(text);
  std::vector<std::string> out;
  for (const Read& r : Trace(reader))
    out.push_back("line " + std::to_string(r.line) + " " + r.what);
  return out;
}

// The same read in pieces of `bytes` on `threads` threads.
std::vector<std::string> ReadInPieces(std::string_view text, std::size_t bytes, unsigned threads,
                                      std::size_t* reads = nullptr) {
  std::vector<std::vector<Read>> parts(text.size() + 1);
  std::mutex counting;
  const std::vector<AdiPiece> pieces =
      ReadAdiInPieces(text, bytes, threads, [&](std::size_t i, AdiReader& reader) {
        parts[i] = Trace(reader);  // a piece read again starts anew
        if (reads) {
          std::lock_guard<std::mutex> lock(counting);
          ++*reads;
        }
        return true;
      });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Lines count from the piece's first line: the file's line of each.
    for (const Read& r : parts[i])
      out.push_back("line " + std::to_string(r.line + pieces[i].first_line - 1) + " " + r.what);
  }
  return out;
}

TEST(AdiPiecesTest, PiecesReadWhatOneReaderReads) {
  std::string many = "Exported <by> a logger\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n";
  for (int i = 0; i < 40; ++i) {
    many += "<CALL:4>K" + std::to_string(100 + i) + "<QSO_DATE:8>20240101\r\n";
    // Values that hold the text of an end of record, in any case.
    if (i % 3 == 0) many += "<COMMENT:13>a <eor> b <EOR>";
    if (i % 7 == 0) many += "<NOTES:12>\n<EoR>\n<EOR>\n";
    many += "<EOR>\n";
    if (i % 5 == 0) many += "<EOR><APP_LoTW_EOF>\n";  // an empty record, a marker
  }
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"records of every shape", many},
      {"a header value holding <EOR>", "<PROGRAMID:10>ab<EOR>cdef<EOH><CALL:2>G4<EOR>\n" + many},
      {"free text holding <eor>", "hello <eor> text <EOH>\n<CALL:2>G4<EOR>\n"},
      {"a fault in the middle", many.substr(0, many.size() / 2) + "<CALL>" + many},
      {"a value running past the end", many + "<CALL:400>W1AW<EOR>"},
      {"the last record without <EOR>", many + "<CALL:4>W1AW"},
      {"no data", "just text <eor> and more"},
      {"one long value over every piece", "<CALL:4>W1AW<COMMENT:200>" + std::string(50, 'x') +
                                              "<EOR>" + std::string(145, 'y') + "<EOR>\n" + many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> whole = ReadWhole(c.text);
    for (std::size_t bytes : {1, 7, 40, 300, 100000})
      for (unsigned threads : {1u, 4u})
        EXPECT_EQ(ReadInPieces(c.text, bytes, threads), whole) << bytes << " bytes, " << threads;
  }
}

// A start found inside a value is read again from where the piece before
// it stopped; a start found between records is read once.
TEST(AdiPiecesTest, OnlyAStartInsideARecordIsReadAgain) {
  std::string plain, tricky;
  for (int i = 0; i < 20; ++i) {
    plain += "<CALL:4>K" + std::to_string(100 + i) + "<EOR>\n";
    tricky += "<CALL:4>K" + std::to_string(100 + i) + "<COMMENT:5><EOR><EOR>\n";
  }
  std::size_t reads = 0;
  ReadInPieces(plain, plain.size() / 4, 1, &reads);
  EXPECT_EQ(reads, 4u);
  reads = 0;
  ReadInPieces(tricky, tricky.size() / 4, 1, &reads);
  EXPECT_GT(reads, 4u);
}

}  // namespace
}  // namespace kesto::adif
