// The log index wrappers and the key rules of both writers.

#include <cstring>
#include <string>
#include <vector>

#include "index/log_index.h"
#include "index/log_keys.h"
#include "index/tests/index_test_util.h"
#include "logdata/log_record.h"
#include "logdata/record_codec.h"

namespace kesto::index::testing {
namespace {

using logdata::LogRecord;
namespace field = logdata::field;

// A contact in the form AddFormKeys reads, filled with SetText. Fields other than the three given
// keep what EmptyContact put there.
LogRecord InMemory(const std::string& call, const std::string& name, const std::string& qth) {
  LogRecord r = logdata::EmptyContact();
  logdata::SetText(r, field::Call, call);
  logdata::SetText(r, field::Name, name);
  logdata::SetText(r, field::Qth, qth);
  return r;
}

// The counterpart for MaintenanceKeys, filled with SetStoredText. The two forms are kept apart
// because the maintenance Call rule depends on where the stored field's 0 byte lies.
LogRecord Stored(const std::string& call, const std::string& name, const std::string& qth) {
  LogRecord r = logdata::EmptyContact();
  logdata::SetStoredText(r, field::Call, call);
  logdata::SetStoredText(r, field::Name, name);
  logdata::SetStoredText(r, field::Qth, qth);
  return r;
}

// Joins the keys into one line to compare. An absent Name or Qth key shows as "-", which cannot
// pass for a present one, since those start with ! or #.
std::string Show(const LogKeys& k) {
  return k.call + "|" + k.name.value_or("-") + "|" + k.qth.value_or("-");
}

// Call goes in whole, Name and Qth as capitals cut to nine characters. "New York City" cut to nine
// is "New York ", and the expected key has lost the trailing space. An empty text or one starting
// with a space gives no key, but a leading digit does: "1st" becomes !1ST.
TEST(LogKeysTest, AddFormRule) {
  struct Case {
    const char* call;
    const char* name;
    const char* qth;
    const char* keys;
  } cases[] = {
      {"DL1ABC", "Hans", "Berlin", "DL1ABC|!HANS|#BERLIN"},
      {"EA8/DL1ABC/P", "Maximilian", "New York City", "EA8/DL1ABC/P|!MAXIMILIA|#NEW YORK"},
      {"W1AW", " Bob", "", "W1AW|-|-"},
      {"W1AW", "", "  Newington", "W1AW|-|-"},
      {"K1JT", "joe", "princeton nj", "K1JT|!JOE|#PRINCETON"},
      {"G3SXW", "1st", "\x8e" "bo", "G3SXW|!1ST|#\x8e" "BO"},  // not A-Z: left as it is
      // Code page 437 letters become their capitals: m\x81ller -> M\x9ALLER, k\x94ln -> K\x99LN.
      {"DL2XYZ", "j\x81rgen", "k\x94ln", "DL2XYZ|!J\x9ARGEN|#K\x99LN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(AddFormKeys(InMemory(c.call, c.name, c.qth))), c.keys)
        << c.call << " / " << c.name << " / " << c.qth;
  }
}

// Here Call is cut to nine characters and Qth to twelve, and a trailing space stays: "San Jose De
// Costa" gives "#SAN JOSE DE ". Name and Qth get a key only when they start with a letter A-Z, so
// "1st" and "\x90mile", which the other rule would accept, give none.
TEST(LogKeysTest, MaintenanceRule) {
  struct Case {
    const char* call;
    const char* name;
    const char* qth;
    const char* keys;
  } cases[] = {
      {"DL1ABC", "Hans", "Berlin", "DL1ABC|!HANS|#BERLIN"},
      {"DL1ABCDEF", "hans", "berlin", "DL1ABCDEF|!HANS|#BERLIN"},  // 0 byte at 9
      {"DL1ABCDEFG", "Maximilian", "San Jose De Costa",               // 0 byte at 10
       "DL1ABCDEF|!MAXIMILIA|#SAN JOSE DE "},
      {"EA8/DL1ABC/P", "1st", "9 Miles", "EA8/DL1AB|-|-"},
      {"W1AW", "", "", "W1AW|-|-"},
      {"W1AW", "\x90mile", "\x8e" "bo", "W1AW|-|-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(MaintenanceKeys(Stored(c.call, c.name, c.qth))), c.keys)
        << c.call << " / " << c.name << " / " << c.qth;
  }
  // A Call filling all 13 bytes has no 0 byte: its first 9 characters.
  EXPECT_EQ(MaintenanceKeys(Stored("ABCDEFGHIJKLM", "", "")).call, "ABCDEFGHI");
  // A Qth filling its field: the first 12 characters.
  EXPECT_EQ(*MaintenanceKeys(Stored("W1AW", "", std::string(41, 'q'))).qth,
            "#" + std::string(12, 'Q'));
}

class LogIndexTest : public IndexTest {
 protected:
  // The base SetUp comes first because it makes the temporary directory and the throwing fatal
  // handler. The index is created with duplicates on, then closed, so that each test opens it
  // through the wrappers.
  void SetUp() override {
    IndexTest::SetUp();
    ASSERT_EQ(IdxCreate("KESTO.IDX", 1, 0), 1);
    ASSERT_EQ(IdxClose(0), 1);
  }
  // The wrappers take slot, key and record from here, so a value set for one call is still there
  // for the next unless something overwrites it.
  IndexBuffers b_;
};

// A call longer than nine characters may stand in the index under either writer's key, so both are
// looked up, the full one first. "VP2E/DL1A" is exactly nine long and needs one key; "VP2E/DL1AB"
// needs two.
TEST(LogKeysTest, LookUpKeysOfACallFollowBothRules) {
  struct Case {
    const char* call;
    std::vector<std::string> keys;
  } cases[] = {
      {"W1AW", {"W1AW"}},
      {"VP2E/DL1A", {"VP2E/DL1A"}},
      {"VP2E/DL1AB", {"VP2E/DL1AB", "VP2E/DL1A"}},
      {"VP2E/DL1ABCD", {"VP2E/DL1ABCD", "VP2E/DL1A"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CallLookupKeys(c.call), c.keys) << c.call;
    // Maintenance's own key of the stored call is among them.
    logdata::LogRecord stored = logdata::EmptyContact();
    logdata::SetText(stored, logdata::field::Call, c.call);
    EXPECT_EQ(MaintenanceKeys(logdata::PackRecord(stored)).call, c.keys.back()) << c.call;
  }
}

// The key buffer is 40 bytes: 4 of text, the 0 byte and 35 spaces. A 45-character key is cut to 39
// so that the 0 byte still fits.
TEST_F(LogIndexTest, BuffersHoldTextZeroAndSpaces) {
  PutKey(b_, "W1AW");
  EXPECT_EQ(std::string(b_.key, sizeof b_.key), "W1AW" + std::string(1, '\0') + std::string(35, ' '));
  PutKey(b_, std::string(45, 'K'));
  EXPECT_EQ(std::string(b_.key, sizeof b_.key), std::string(39, 'K') + std::string(1, '\0'));
  EXPECT_EQ(KeyText(b_), std::string(39, 'K'));
  ASSERT_EQ(OpenLogIndex(b_), 1);
  EXPECT_EQ(std::string(b_.file_name, sizeof b_.file_name),
            "KESTO.IDX" + std::string(1, '\0') + "   ");
}

// AddLogKeys returns how many keys it added: 3 for a full contact, 1 when Name starts with a space
// and Qth is empty. The walk shows ! before # before the call signs.
TEST_F(LogIndexTest, ContactAddsItsThreeKeys) {
  ASSERT_EQ(OpenLogIndex(b_), 1);
  b_.slot = kKestoIdxSlot;
  EXPECT_EQ(AddLogKeys(b_, AddFormKeys(InMemory("DL1ABC", "Hans", "Berlin")), 2), 3);
  EXPECT_EQ(AddLogKeys(b_, AddFormKeys(InMemory("W1AW", " x", "")), 3), 1);
  EXPECT_EQ(Walk(0), (std::vector<std::string>{"!HANS=2", "#BERLIN=2", "DL1ABC=2", "W1AW=3"}));
  // The same call again: the later contact first.
  EXPECT_EQ(AddLogKeys(b_, AddFormKeys(InMemory("DL1ABC", "Hans", "Berlin")), 4), 3);
  PutKey(b_, "DL1ABC");
  EXPECT_EQ(FindKey(b_), 4);
  EXPECT_EQ(NextKey(b_), 2);
  EXPECT_EQ(NextKey(b_), 3);  // the next family member: W1AW
  ASSERT_EQ(CloseLogIndex(b_), 1);
  EXPECT_TRUE(Check("KESTO.IDX").ok);
}

// Records 2 to 5 are W1AW, DL1ABC, 9A5W and K1JT, the last without a Qth key. Each end marker must
// sort after its own family and before the next, so stepping on from a marker lands on the first
// key of the following family.
TEST_F(LogIndexTest, MaintenanceOrderPutsMarkersBetweenFamilies) {
  ASSERT_EQ(OpenLogIndex(b_), 1);
  b_.slot = 0;
  int32_t record = 2;
  for (const char* call : {"W1AW", "DL1ABC", "9A5W", "K1JT"}) {
    std::string name = std::string(call) == "9A5W" ? "Ivo" : "Zed";
    AddLogKeys(b_, MaintenanceKeys(Stored(call, name, call == std::string("K1JT") ? "" : "Anytown")),
               record++);
  }
  AddEndMarkers(b_);
  EXPECT_EQ(FirstKey(b_), 4);  // !IVO
  PutKey(b_, kQthEndMarker);
  b_.record = -1;
  EXPECT_EQ(SeekKey(b_), kEndMarkerRecord);
  EXPECT_EQ(NextKey(b_), 4);  // 9A5W, the first call sign
  EXPECT_STREQ(IdxCurrentKey(0), "9A5W");
  PutKey(b_, kNameEndMarker);
  EXPECT_EQ(FindKey(b_), kEndMarkerRecord);
  EXPECT_EQ(NextKey(b_), 4);  // #ANYTOWN, latest first: records 4, 3, 2
  EXPECT_EQ(PrevKey(b_), kEndMarkerRecord);
  EXPECT_EQ(LastKey(b_), 2);  // W1AW
}

TEST_F(LogIndexTest, EachFileHasItsSlotAndDuplicatesSetting) {
  ASSERT_EQ(CreateQslIdx(b_), 1);
  b_.slot = kQslIdxSlot;
  PutKey(b_, "W1AW");
  b_.record = 7;
  EXPECT_EQ(AddKey(b_), 1);
  EXPECT_EQ(AddKey(b_), -1);  // duplicates off
  // With duplicates off the key alone identifies the entry: it was added with record 7, yet the
  // delete succeeds with 12345.
  b_.record = 12345;
  EXPECT_EQ(DeleteKey(b_), 1);
  EXPECT_EQ(CloseIndex(b_), 1);
  ASSERT_EQ(OpenQslIdx(b_), 1);
  EXPECT_EQ(FindKey(b_), -1);

  ASSERT_EQ(CreateScratchIdx(b_), 1);
  b_.slot = kScratchIdxSlot;
  EXPECT_EQ(AddKey(b_), 1);
  EXPECT_EQ(AddKey(b_), 1);  // duplicates on
  EXPECT_EQ(CloseIndex(b_), 1);
  ASSERT_EQ(OpenScratchIdx(b_), 1);
  EXPECT_EQ(Walk(kScratchIdxSlot).size(), 2u);

  // Created directly through the engine in slot 4, then opened by the wrapper, whose own
  // duplicates setting makes the second "DL" fail.
  ASSERT_EQ(IdxCreate("BEAMHEAD.IDX", 0, 4), 1);
  ASSERT_EQ(IdxClose(4), 1);
  ASSERT_EQ(OpenBeamheadIdx(b_), 1);
  EXPECT_EQ(IdxAdd("DL", 1, kBeamheadIdxSlot), 1);
  EXPECT_EQ(IdxAdd("DL", 2, kBeamheadIdxSlot), -1);
}

}  // namespace
}  // namespace kesto::index::testing
