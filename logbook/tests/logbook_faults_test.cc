// An add killed at any step, or whose write fails on a full disk: after the
// next open the log is as if the add had been whole or had never begun.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <fstream>

#include "logbook/logbook.h"
#include "logbook/tests/logbook_fixture.h"

namespace kesto::logbook::testing {
namespace {

using ::testing::HasSubstr;

constexpr int kKilled = 9;

int g_kill_at = 0;  // the step hook call that ends the child
int g_steps = 0;
void KillAtStep(int) {
  if (++g_steps == g_kill_at) _exit(kKilled);
}

// Runs `body` in a child process; its exit code.
template <typename Body>
int InChild(Body body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::span<const logdata::LogRecord> Part(const std::vector<logdata::LogRecord>& v,
                                         std::size_t from) {
  return std::span(v).subspan(from);
}

class LogbookFaultsTest : public ::testing::Test {
 protected:
  const std::vector<logdata::LogRecord> earlier_ = SomeContacts("K1E", 2);
  const std::vector<logdata::LogRecord> batch_ = SomeContacts("DL2B", 3);

  // A log with the earlier contacts, in the current directory.
  void MakeLogWithEarlier() {
    MakeEmptyLog();
    Logbook book;
    ASSERT_TRUE(book.OpenFiles().ok());
    ASSERT_EQ(book.AddContacts(earlier_), 2);
  }

  // The log the earlier contacts and the batch make undisturbed.
  LogState Undisturbed() {
    test_support::TempDir dir;
    MakeLogWithEarlier();
    Logbook book;
    EXPECT_TRUE(book.OpenFiles().ok());
    book.AddContacts(batch_);
    book.Close();
    return StateOfLog();
  }
};

// Kill at every step of a batch of three: intent, records, three keys,
// counters, done. The next open finishes what was written; the batch added
// again from where the log ends (as an import run again skips what it has)
// gives the undisturbed log.
TEST_F(LogbookFaultsTest, AKillAtEveryStepOfAnAddIsFinishedByTheNextOpen) {
  const LogState expected = Undisturbed();
  const int steps = 1 + 1 + static_cast<int>(batch_.size()) + 1 + 1;
  for (int kill_at = 1; kill_at <= steps; ++kill_at) {
    SCOPED_TRACE("killed at step " + std::to_string(kill_at));
    test_support::TempDir dir;
    MakeLogWithEarlier();
    const int code = InChild([&] {
      g_kill_at = kill_at;
      g_steps = 0;
      Logbook::SetAddStepHook(KillAtStep);
      Logbook book;
      if (!book.OpenFiles().ok()) _exit(1);
      book.AddContacts(batch_);
      _exit(2);
    });
    ASSERT_EQ(code, kKilled);
    Logbook book;
    const OpenResult opened = book.OpenFiles();
    ASSERT_TRUE(opened.ok());
    // After the intent, before its last step, the open says what it did.
    EXPECT_EQ(opened.notices.size(), kill_at < steps ? 1u : 0u);
    const std::size_t have = static_cast<std::size_t>(book.RecordCount()) - 1 - earlier_.size();
    EXPECT_EQ(have, kill_at == 1 ? 0u : batch_.size());
    EXPECT_EQ(StateOfLog().keys, RebuildKeys());
    if (have < batch_.size()) book.AddContacts(Part(batch_, have));
    book.Close();
    EXPECT_SAME_LOG(StateOfLog(), expected);
    EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok);
    EXPECT_TRUE(index::CheckIndexFile("QSL.IDX").ok);
  }
}

// A kill in the middle of writing the records leaves part of one: it is no
// contact, and the whole ones before it are finished.
TEST_F(LogbookFaultsTest, PartOfARecordAfterAKillIsCutOff) {
  const LogState expected = Undisturbed();
  test_support::TempDir dir;
  MakeLogWithEarlier();
  const std::int64_t length = static_cast<std::int64_t>(ReadBytes("KESTO.DAT").size());
  ASSERT_EQ(InChild([&] {
              g_kill_at = 2;  // after the records
              g_steps = 0;
              Logbook::SetAddStepHook(KillAtStep);
              Logbook book;
              book.OpenFiles();
              book.AddContacts(batch_);
            }),
            kKilled);
  ASSERT_EQ(truncate("KESTO.DAT", length + 200 + 77), 0);  // one whole, 77 bytes of the next
  Logbook book;
  ASSERT_TRUE(book.OpenFiles().ok());
  ASSERT_EQ(book.RecordCount(), 1 + 2 + 1);
  EXPECT_EQ(static_cast<std::int64_t>(ReadBytes("KESTO.DAT").size()), length + 200);
  book.AddContacts(Part(batch_, 1));
  book.Close();
  EXPECT_SAME_LOG(StateOfLog(), expected);
}

// A full disk, made by a file size limit: at the record (128 of its 200
// bytes fit) and after it, at the first index write (the index is larger
// than the log). The add is undone, the exit code says so, the earlier
// contacts stay.
TEST_F(LogbookFaultsTest, AFullDiskUndoesTheAddAndKeepsTheEarlierContacts) {
  struct Case {
    const char* what;
    std::int64_t room;  // bytes past the log's end the limit allows
  };
  for (const Case& c : {Case{"the record", 128}, Case{"an index node", 200}}) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    MakeLogWithEarlier();
    const LogState before = StateOfLog();
    const auto length = static_cast<rlim_t>(before.records.size());
    ASSERT_GT(ReadBytes("KESTO.IDX").size(), length + c.room);
    std::string error;
    const int code = InChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{length + static_cast<rlim_t>(c.room), RLIM_INFINITY};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
      Logbook book;
      if (!book.OpenFiles().ok()) _exit(1);
      if (book.AddContact(batch_[0]) != 0) _exit(2);
      std::ofstream("ERROR") << book.last_error();
      _exit(kExitWriteFailed);
    });
    EXPECT_EQ(code, kExitWriteFailed);
    EXPECT_THAT(ReadBytes("ERROR"), HasSubstr("write"));
    std::remove("ERROR");
    Logbook book;
    const OpenResult opened = book.OpenFiles();
    ASSERT_TRUE(opened.ok());
    book.Close();
    EXPECT_SAME_LOG(StateOfLog(), before);
    EXPECT_TRUE(index::CheckIndexFile("KESTO.IDX").ok);
  }
}

TEST_F(LogbookFaultsTest, ADamagedAddIntentIsSaidAndRemoved) {
  test_support::TempDir dir;
  MakeLogWithEarlier();
  const LogState before = StateOfLog();
  std::ofstream("KESTO.ADD", std::ios::binary) << std::string(540, 'x');
  Logbook book;
  const OpenResult opened = book.OpenFiles();
  ASSERT_TRUE(opened.ok());
  ASSERT_EQ(opened.notices.size(), 1u);
  EXPECT_THAT(opened.notices[0], HasSubstr("KESTO.ADD"));
  EXPECT_THAT(opened.notices[0], HasSubstr("maintenance"));
  EXPECT_FALSE(std::filesystem::exists("KESTO.ADD"));
  book.Close();
  EXPECT_SAME_LOG(StateOfLog(), before);
}

}  // namespace
}  // namespace kesto::logbook::testing
