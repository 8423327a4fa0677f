#include "klaven/run_format.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "klaven/tests/klaven_run.h"

namespace kesto::klaven {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

struct Record {
  std::string text;  // without its line end
  bool crlf;
};

// The run the writer makes of `records`, as bytes.
std::string Encoded(const std::vector<Record>& records, size_t rec_len = 258) {
  TempDir dir;
  int fd = open((dir / "run").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  {
    ByteWriter out(fd, 4096, 10, "I/O error on intermediate file");
    RunWriter run(out, rec_len);
    std::vector<std::string> held;  // each text in place with 16 readable bytes
    for (const Record& r : records) held.push_back(r.text + "\n" + std::string(16, '\0'));
    for (size_t i = 0; i < records.size(); ++i) {
      run.Put(reinterpret_cast<const uint8_t*>(held[i].data()), records[i].text.size(),
              records[i].crlf);
    }
    out.Flush();
  }
  close(fd);
  return ReadFile(dir / "run");
}

// The records RunReader reads back from `bytes` (count records expected),
// through a buffer of `buffer_bytes`.
std::vector<Record> Decoded(const std::string& bytes, size_t count, size_t buffer_bytes,
                            size_t rec_len = 258) {
  TempDir dir;
  // The run lies after other bytes, as later runs do in the file.
  WriteFile(dir / "run", "junk" + bytes + "more");
  int fd = open((dir / "run").c_str(), O_RDONLY);
  std::vector<uint8_t> buffer(buffer_bytes + kCopySlack);
  RunReader reader(buffer.data(), buffer_bytes, rec_len, fd, 4, 4 + bytes.size(), count);
  std::vector<Record> out;
  const uint8_t* view;
  size_t len;
  bool crlf;
  while (reader.Next(&view, &len, &crlf)) {
    EXPECT_EQ(view[len - 1], '\n');
    out.push_back(Record{std::string(reinterpret_cast<const char*>(view), len - 1), crlf});
  }
  close(fd);
  return out;
}

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

bool operator==(const Record& a, const Record& b) { return a.text == b.text && a.crlf == b.crlf; }

TEST(RunFormatTest, BytesOfARunWrittenOutByHand) {
  const std::vector<Record> records = {{"abcdef", false}, {"abcxyz", true},
                                       {"abcxyz", false}, {"b", false},
                                       {"", true},        {std::string(70, 'q'), false}};
  const std::string expected = Bytes({0x00, 0x0c}) + "abcdef" +  // nothing shared, 6 * 2
                               Bytes({0x03, 0x07}) + "xyz" +     // "abc" shared, 3 * 2 + CR LF
                               Bytes({0x06, 0x00}) +             // all six shared, no more
                               Bytes({0x00, 0x02}) + "b" +       // nothing shared, 1 * 2
                               Bytes({0x00, 0x01}) +             // empty, CR LF
                               Bytes({0x00, 0x8c, 0x01}) + std::string(70, 'q');  // 140
  EXPECT_EQ(Encoded(records), expected);
  EXPECT_EQ(Decoded(expected, records.size(), RunReader::BytesFor(258)), records);
}

TEST(RunFormatTest, RecordsComeBackAsWritten) {
  std::mt19937 rng(7);
  const size_t kRecLen = 300;
  std::vector<Record> records;
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    // Neighbours share beginnings of any length, up to the whole record.
    text = text.substr(0, rng() % (text.size() + 1));
    const size_t more = rng() % 4 == 0 ? rng() % (kRecLen - text.size() + 1) : rng() % 20;
    for (size_t k = 0; k < more && text.size() < kRecLen; ++k) {
      text += static_cast<char>(rng() % 256);
    }
    records.push_back(Record{text, rng() % 2 == 0});
  }
  const std::string bytes = Encoded(records, kRecLen);
  for (size_t buffer : {RunReader::BytesFor(kRecLen), size_t{65535}, bytes.size() + 2000}) {
    SCOPED_TRACE(buffer);
    EXPECT_TRUE(Decoded(bytes, records.size(), buffer, kRecLen) == records);
  }
}

// Only damage to the file can make a run that does not decode; it is the
// intermediate file's I/O error, never a wrong record.
TEST(RunFormatTest, ADamagedRunIsAnIntermediateFileError) {
  const std::string good = Encoded({{"abcdef", false}, {"abcxyz", false}});
  const struct {
    const char* what;
    std::string bytes;
    size_t count;
  } cases[] = {
      {"more records counted than written", good, 3},
      {"cut inside a record", good.substr(0, good.size() - 1), 2},
      {"shares more than the record before has", Bytes({0x00, 0x02}) + "a" + Bytes({0x02, 0x00}),
       2},
      {"longer than the record length", Bytes({0x00, 0x90, 0x04}) + std::string(300, 'x'), 1},
      {"a length that never ends", Bytes({0x00}) + std::string(12, '\x80'), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(Decoded(c.bytes, c.count, RunReader::BytesFor(258)), ::testing::ExitedWithCode(10),
                "I/O error on intermediate file: Input/output error");
  }
}

}  // namespace
}  // namespace kesto::klaven
