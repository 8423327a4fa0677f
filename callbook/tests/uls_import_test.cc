// The FCC's licence files into the offline book and out of it as the forms'
// 150-byte reply: the weekly zip and an unpacked directory, the daily update,
// malformed lines, and an old book that survives a failed or killed import.
#include "callbook/uls_import.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "callbook/book_file.h"
#include "callbook/tests/uls_fixture.h"
#include "callbook/uls_callbook.h"
#include "tests/support/temp_dir.h"

namespace kesto::callbook {
namespace {

namespace fs = std::filesystem;
using platform::CallBook;

// The reply written out by hand: status 0 and each field at its offset.
CallBook::Reply Expected(const std::string& surname, const std::string& given,
                         const std::string& street, const std::string& city,
                         const std::string& state, const std::string& zip) {
  // Every byte starts at zero, the status at offset 0 included, and the tests compare whole
  // replies, so the bytes after a short text must be zero in the looked-up reply as well.
  CallBook::Reply r{};
  // Copies without a terminator or a length check, so the caller keeps each text within its field:
  // the surname at 49 has 21 bytes before the given name at 70, the given name 14 before the
  // street at 84.
  auto put = [&](std::size_t at, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) r[at + i] = static_cast<std::uint8_t>(text[i]);
  };
  put(49, surname);
  put(70, given);
  put(84, street);
  put(120, city);
  put(141, state);
  put(144, zip);
  return r;
}

// Tests build a book with ImportSample or their own import, then question it through Ask, which
// goes the way the forms do. Book() names one file per test, so a second import or update replaces
// the book that the first one made.
class UlsImportTest : public test_support::TempDirTest {
 protected:
  std::string Book() const { return (dir() / "fcc.book").string(); }

  // Uses EXPECT and not ASSERT because a function that returns a value cannot hold a fatal
  // assertion. It leaves l_amat.zip behind, which the killed import opens again.
  ImportReport ImportSample() {
    testing::WriteSampleZip("l_amat.zip");
    std::string error;
    auto source = UlsSource::Open("l_amat.zip", &error);
    EXPECT_TRUE(source) << error;
    ImportReport report;
    EXPECT_TRUE(ImportUls(*source, Book(), report, &error)) << error;
    return report;
  }

  // The reply for `call`, or nothing when not found.
  std::optional<CallBook::Reply> Ask(const std::string& call) {
    // The book is opened anew for each question, so the answer comes from the file that stands at
    // Book() now and not from one held open since before an update.
    std::string error;
    auto reader = BookReader::Open(Book(), &error);
    EXPECT_TRUE(reader) << error;
    if (!reader) return std::nullopt;
    UlsCallBook book(std::move(reader));
    CallBook::Reply reply;
    // A filler other than zero makes any byte that Lookup leaves unset differ from Expected, whose
    // unused bytes are zero.
    reply.fill(0xEE);
    bool found = book.Lookup(call, reply);
    // The status byte must agree with the return value: 0 when found, 1 when not.
    EXPECT_EQ(reply[0], found ? 0 : 1);
    if (!found) return std::nullopt;
    return reply;
  }

  // Names of files with ".new-" in them, the mark of an import's work file. Finished and refused
  // imports must leave none; only a killed one does.
  std::vector<std::string> StrayFiles() const {
    std::vector<std::string> stray;
    for (const auto& e : fs::directory_iterator(dir())) {
      std::string name = e.path().filename().string();
      if (name.find(".new-") != std::string::npos) stray.push_back(name);
    }
    return stray;
  }
};

// The sample has seven EN lines. 1002 is cancelled in HD and 1006 is cut short, so five stations
// are written and one line counts as malformed; the cancelled one is skipped without being counted
// as a problem.
TEST_F(UlsImportTest, WeeklyZipGivesTheActiveLicencesAsTheFormsReadThem) {
  ImportReport report = ImportSample();
  EXPECT_EQ(report.stations_written, 5);
  EXPECT_EQ(report.malformed_lines, 1);
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0], "EN.dat line 6: 9 fields, at least 20 expected");

  // The sample gives the ZIP as 061111234 and the book keeps its first five digits, 06111.
  EXPECT_EQ(Ask("K1ABC"), Expected("Smith", "John", "12 Elm St", "Newington", "CT", "06111"));
  // Blanks around the call and its letter case make no difference to a lookup.
  EXPECT_EQ(Ask(" k1abc "), Ask("K1ABC"));
  EXPECT_EQ(Ask("W1OLD"), std::nullopt) << "a cancelled licence is not in the book";
  EXPECT_EQ(Ask("K7CUT"), std::nullopt) << "its only EN line was malformed";
  EXPECT_EQ(Ask("N0NE"), std::nullopt);
  EXPECT_EQ(Ask(""), std::nullopt);
  // With neither street nor PO box in the record the street field stays all zero, and the station
  // is still found.
  EXPECT_EQ(Ask("N2NOS"), Expected("Jones", "Mary", "", "Albany", "NY", "12203"));
  // Latin-1 é and ñ, UTF-8 Ł and ó: code page 437 82h, A4h, "L", A2h.
  EXPECT_EQ(Ask("KA9LAT"),
            Expected("Mu\xA4oz", "Jos\x82", "7 Calle Real", "Espa\xA4ola", "NM", "87532"));
  EXPECT_EQ(Ask("K7UTF"), Expected("W\xA2jcik", "Lukasz", "9 Desert Way", "Tucson", "AZ", "85701"));
  // A club has only an entity name: the surname field takes its first 21 bytes.
  EXPECT_EQ(Ask("AB1CLB"),
            Expected("Newington Amateur Rad", "", "225 Main St", "Newington", "CT", "06111"));
  std::string error;
  // The operator class has no place in the expected reply, so it is read from the book entry
  // itself.
  EXPECT_EQ(BookReader::Open(Book(), &error)->Find("K1ABC")->operator_class, "E");
  EXPECT_TRUE(StrayFiles().empty());
}

TEST_F(UlsImportTest, AnUnpackedDirectoryReadsLikeTheZip) {
  testing::UlsSet s = testing::SampleSet();
  fs::create_directory("unpacked");
  std::ofstream("unpacked/EN.dat", std::ios::binary) << s.en;
  // The odd case of this name is deliberate: a member must be found whatever the case of its file
  // name.
  std::ofstream("unpacked/hd.DAT", std::ios::binary) << s.hd;
  std::ofstream("unpacked/AM.dat", std::ios::binary)
      << s.am.substr(0, s.am.size() - 2);  // no last LF
  std::string error;
  auto source = UlsSource::Open("unpacked", &error);
  ASSERT_TRUE(source) << error;
  ImportReport report;
  ASSERT_TRUE(ImportUls(*source, Book(), report, &error)) << error;
  EXPECT_EQ(report.stations_written, 5);
  EXPECT_EQ(Ask("K1ABC"), Expected("Smith", "John", "12 Elm St", "Newington", "CT", "06111"));
  // K7UTF stands on the last AM line, the one written without its line end, so this fails if an
  // unterminated last line is lost.
  EXPECT_EQ(BookReader::Open(Book(), &error)->Find("K7UTF")->operator_class, "A");
}

// One daily set with each kind of change: K1ABC moves, W9NEW is new, N2NOS is cancelled and KA9LAT
// only changes class. Stations that the set does not name must stay as they were.
TEST_F(UlsImportTest, DailyFileAddsChangesAndRemoves) {
  ImportSample();
  using testing::Am;
  using testing::En;
  using testing::Hd;
  std::string en =
      En("1001", "K1ABC", "Smith, John A", "John", "Smith", "14 Oak St", "Newington", "CT",
         "06111") +
      En("1008", "W9NEW", "New, Nora", "Nora", "New", "5 Lake Dr", "Madison", "WI", "53703") +
      "EN|garbage\r\n";
  std::string hd = Hd("1001", "K1ABC", "A") + Hd("1003", "N2NOS", "C") + Hd("1008", "W9NEW", "A");
  // KA9LAT has an AM line but neither EN nor HD line here, so only the class pass at the end of
  // UpdateUls can reach it.
  std::string am = Am("1008", "W9NEW", "T") + Am("1004", "KA9LAT", "G");
  testing::WriteZip("l_am_mon.zip", {{"EN.dat", en}, {"HD.dat", hd}, {"AM.dat", am}});
  std::string error;
  auto source = UlsSource::Open("l_am_mon.zip", &error);
  ASSERT_TRUE(source) << error;
  // A reader of the old book keeps it while the update replaces the file.
  auto old_reader = BookReader::Open(Book(), &error);
  ImportReport report;
  ASSERT_TRUE(UpdateUls(*source, Book(), report, &error)) << error;
  // K1ABC's new address and W9NEW's new entry make two. KA9LAT's change of class is not counted as
  // a station written.
  EXPECT_EQ(report.stations_written, 2);
  EXPECT_EQ(report.stations_removed, 1);
  EXPECT_EQ(report.malformed_lines, 1);
  EXPECT_EQ(report.problems[0], "EN.dat line 3: 2 fields, at least 20 expected");

  EXPECT_EQ(Ask("K1ABC"), Expected("Smith", "John", "14 Oak St", "Newington", "CT", "06111"));
  EXPECT_EQ(Ask("W9NEW"), Expected("New", "Nora", "5 Lake Dr", "Madison", "WI", "53703"));
  EXPECT_EQ(Ask("N2NOS"), std::nullopt);
  EXPECT_NE(Ask("AB1CLB"), std::nullopt) << "untouched by the daily file";
  auto reader = BookReader::Open(Book(), &error);
  EXPECT_EQ(reader->Find("KA9LAT")->operator_class, "G");
  EXPECT_EQ(reader->Find("W9NEW")->operator_class, "T");
  EXPECT_EQ(reader->Find("K1ABC")->operator_class, "E") << "the class stays without an AM line";
  // Five stations before, less N2NOS, plus W9NEW.
  EXPECT_EQ(reader->StationCount(), 5);
  // The reader opened before the update still sees the old street, so a running program is not
  // disturbed when the book is replaced.
  EXPECT_EQ(old_reader->Find("K1ABC")->street, "12 Elm St");
  EXPECT_TRUE(StrayFiles().empty());
}

// Each bad source must fail with a message that names the cause, and after each one the old book
// must still answer.
TEST_F(UlsImportTest, AFailedImportLeavesTheOldBook) {
  ImportSample();
  // This one opens as a zip but lacks HD.dat, which ImportUls checks before it begins a book, so
  // no work file comes into being.
  testing::WriteZip("no_hd.zip", {{"EN.dat", testing::SampleSet().en}});
  std::ofstream("not_a.zip") << "PK\x03\x04 but nothing more";
  for (std::string source_name : {"no_hd.zip", "not_a.zip", "missing.zip"}) {
    std::string error;
    auto source = UlsSource::Open(source_name, &error);
    ImportReport report;
    // A source that did not open is null, and the && keeps ImportUls from being called with it.
    // The test accepts a refusal at either step.
    bool ok = source && ImportUls(*source, Book(), report, &error);
    EXPECT_FALSE(ok) << source_name;
    EXPECT_NE(error.find(source_name == "no_hd.zip" ? "HD.dat is missing" : source_name),
              std::string::npos)
        << error;
    EXPECT_EQ(Ask("K1ABC"), Expected("Smith", "John", "12 Elm St", "Newington", "CT", "06111"));
  }
  EXPECT_TRUE(StrayFiles().empty());
}

// A source that kills its own process halfway through the entities, as a
// power cut or kill -9 would end an import.
class DyingSource : public UlsSource {
 public:
  explicit DyingSource(std::unique_ptr<UlsSource> inner) : inner_(std::move(inner)) {}
  bool Has(std::string_view member) override { return inner_->Has(member); }
  bool ForEachLine(std::string_view member, const LineVisitor& visit, std::string* error) override {
    return inner_->ForEachLine(
        member,
        [&](std::string_view line, std::int64_t number) {
          if (member == "EN.dat" && number == 3) raise(SIGKILL);
          visit(line, number);
        },
        error);
  }

 private:
  std::unique_ptr<UlsSource> inner_;
};

TEST_F(UlsImportTest, AKilledImportLeavesTheOldBook) {
  ImportSample();
  testing::WriteZip("other.zip",
                    {{"EN.dat", testing::En("9", "W0NEW", "", "A", "B", "", "", "", "")},
                     {"HD.dat", testing::Hd("9", "W0NEW", "A")}});
  // The import runs in a child process, so that the signal ends the child and the test lives on to
  // look at the files.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string error;
    DyingSource source(UlsSource::Open("l_amat.zip", &error));
    ImportReport report;
    ImportUls(source, Book(), report, &error);
    // Reached only if the signal never came, and then WIFSIGNALED fails in the parent. _exit skips
    // the exit handlers and stream buffers that the child copied from the test program.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Ask("K1ABC"), Expected("Smith", "John", "12 Elm St", "Newington", "CT", "06111"));
  EXPECT_EQ(StrayFiles().size(), 1u) << "the killed run's work file stays beside the book";
}

TEST_F(UlsImportTest, AnotherDatabaseIsNoBook) {
  std::ofstream("plain.txt") << "hello";
  std::string error;
  // A file that exists but is no book is refused with its name in the message; an absent one gives
  // the system's own text.
  EXPECT_FALSE(BookReader::Open("plain.txt", &error));
  EXPECT_NE(error.find("plain.txt"), std::string::npos);
  EXPECT_FALSE(BookReader::Open("absent.book", &error));
  EXPECT_NE(error.find("No such file"), std::string::npos);
}

TEST_F(UlsImportTest, OverlongLinesAreCutAndCounted) {
  std::string en = testing::SampleSet().en;
  en += "EN|" + std::string(200000, '9') + "\r\n";
  testing::UlsSet s = testing::SampleSet();
  // There is no AM.dat in this zip, which an import allows: the classes stay blank.
  testing::WriteZip("long.zip", {{"EN.dat", en}, {"HD.dat", s.hd}});
  std::string error;
  auto source = UlsSource::Open("long.zip", &error);
  std::size_t longest = 0;
  ASSERT_TRUE(source->ForEachLine(
      "en.dat",
      [&](std::string_view line, std::int64_t) { longest = std::max(longest, line.size()); },
      &error));
  // The visitor gets the overlong line cut to exactly kMaxLine bytes; the line is neither dropped
  // nor split into several.
  EXPECT_EQ(longest, UlsSource::kMaxLine);
  ImportReport report;
  ASSERT_TRUE(ImportUls(*source, Book(), report, &error)) << error;
  EXPECT_EQ(report.malformed_lines, 2);
  EXPECT_EQ(report.problems[1], "EN.dat line 8: 2 fields, at least 20 expected");
}

}  // namespace
}  // namespace kesto::callbook
