// A long random sequence of operations checked after every step against a
// plain in-memory model of the same rules, with the file's integrity checked
// after every change. The seed is printed; KESTO_INDEX_SEED replays one.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "index/tests/index_test_util.h"

namespace kesto::index::testing {
namespace {

// The entries in key order; among equal keys the latest added first.
class Model {
 public:
  explicit Model(bool duplicates) : duplicates_(duplicates) {}

  // The record is remembered and the cursor lost even when the key is refused. Inserting at the
  // lower bound puts the new entry before its equals: A=1 and then A=2 stand as A=2, A=1.
  int Add(const std::string& key, int32_t record) {
    record_ = record;
    known_ = true;
    cursor_ = kUndefined;
    size_t i = LowerBound(key);
    if (!duplicates_ && i < entries_.size() && entries_[i].first == key) return -1;
    entries_.insert(entries_.begin() + i, {key, record});
    return 1;
  }
  // Without duplicates the record number is ignored; with them the first equal key with that
  // number goes. Hit or miss, the cursor and the remembered record are no longer defined
  // afterwards.
  int Delete(const std::string& key, int32_t record) {
    cursor_ = kUndefined;
    known_ = false;
    for (size_t i = LowerBound(key); i < entries_.size() && entries_[i].first == key; ++i) {
      if (!duplicates_ || entries_[i].second == record) {
        entries_.erase(entries_.begin() + i);
        return 1;
      }
    }
    return -1;
  }
  // Among equal keys this lands on the newest. A miss loses the cursor but leaves the remembered
  // record as it was.
  int32_t Find(const std::string& key) {
    size_t i = LowerBound(key);
    if (i < entries_.size() && entries_[i].first == key) return Land(i);
    cursor_ = kUndefined;
    return -1;
  }
  // Lands on the first entry not below the key. Past the last entry it returns the remembered
  // record, which is `record` itself unless that is -1: a seek beyond the end with 42 returns 42.
  int32_t Seek(const std::string& key, int32_t record) {
    if (record != -1) {
      record_ = record;
      known_ = true;
    }
    size_t i = LowerBound(key);
    if (i < entries_.size()) return Land(i);
    cursor_ = Size();
    return record_;
  }
  int32_t First() {
    cursor_ = -1;
    return Next();
  }
  int32_t Last() {
    cursor_ = Size();
    return Prev();
  }
  // The cursor stops at Size() however often this is called, so one Prev() from there returns to
  // the last entry. With three entries it goes from 2 to 3, returns -1 and stays at 3. The cursor
  // must be defined, as kUndefined would be taken for a position.
  int32_t Next() {
    if (cursor_ < Size()) ++cursor_;
    return cursor_ == Size() ? -1 : Land(cursor_);
  }
  int32_t Prev() {
    if (cursor_ >= 0) --cursor_;
    return cursor_ == -1 ? -1 : Land(cursor_);
  }

  // A slot opened afresh: no cursor, and the key record's number is -1.
  void Reopen() {
    cursor_ = kUndefined;
    record_ = -1;
    known_ = true;
  }

  bool CursorDefined() const { return cursor_ != kUndefined; }
  bool OnEntry() const { return cursor_ >= 0 && cursor_ < Size(); }
  bool RecordKnown() const { return known_; }
  int Size() const { return static_cast<int>(entries_.size()); }
  const std::string& CurrentKey() const { return entries_[cursor_].first; }
  const std::vector<std::pair<std::string, int32_t>>& entries() const { return entries_; }

 private:
  // Lies below -1, the lowest position that a defined cursor can have.
  static constexpr int kUndefined = -1000;

  size_t LowerBound(const std::string& key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const auto& e, const std::string& k) { return e.first < k; }) -
           entries_.begin();
  }
  // Each arrival on an entry goes through here, so the cursor and the remembered record change
  // together.
  int32_t Land(int i) {
    cursor_ = i;
    record_ = entries_[i].second;
    known_ = true;
    return record_;
  }

  bool duplicates_;
  std::vector<std::pair<std::string, int32_t>> entries_;
  // -1 is before the first entry, 0 to Size() - 1 on an entry, Size() after the last.
  int cursor_ = kUndefined;
  int32_t record_ = -1;
  // False after a deletion, when the model makes no claim about the number that the engine holds.
  bool known_ = true;
};

unsigned SeedForRun() {
  if (const char* s = std::getenv("KESTO_INDEX_SEED")) return static_cast<unsigned>(std::atol(s));
  return std::random_device{}();
}

// Keys of 1 to 39 bytes from a small alphabet, many of them prefixes of
// others, drawn from a limited pool so that equal keys are frequent.
std::vector<std::string> KeyPool(std::mt19937& rng, int n) {
  const std::string alphabet = "!#09AZaz";
  std::vector<std::string> pool;
  std::uniform_int_distribution<int> length(1, 39);
  std::uniform_int_distribution<int> letter(0, static_cast<int>(alphabet.size()) - 1);
  while (static_cast<int>(pool.size()) < n) {
    // About a quarter of the keys are cut from an earlier one. The cut keeps at least one byte, so
    // no key is empty, and it may keep them all, which puts the same key in the pool twice.
    if (!pool.empty() && rng() % 4 == 0) {
      const std::string& other = pool[rng() % pool.size()];
      pool.push_back(other.substr(0, 1 + rng() % other.size()));
      continue;
    }
    std::string k;
    for (int i = length(rng); i > 0; --i) k += alphabet[letter(rng)];
    pool.push_back(k);
  }
  return pool;
}

class IndexModelTest : public IndexTest, public ::testing::WithParamInterface<int> {};

TEST_P(IndexModelTest, RandomOperationsFollowTheModel) {
  const bool duplicates = GetParam() != 0;
  const unsigned seed = SeedForRun();
  std::printf("index model test seed %u (duplicates %d): replay with KESTO_INDEX_SEED=%u\n", seed,
              duplicates, seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // With duplicates a small pool gives long runs of equal keys. Without them a repeated key is
  // refused, so the pool limits the size of the index and has to be large for a deep tree.
  std::vector<std::string> pool = KeyPool(rng, duplicates ? 400 : 6000);
  Model model(duplicates);
  ASSERT_EQ(IdxCreate("M.IDX", duplicates, 2), 1);

  // Reads the file while slot 2 is still open, so it also shows that each change has reached the
  // file. A failed ASSERT leaves only this lambda, not the test.
  auto check_file = [&](int step) {
    CheckResult r = Check("M.IDX");
    ASSERT_TRUE(r.ok) << "step " << step << ": " << r.fault;
    ASSERT_EQ(r.entries, model.Size()) << "step " << step;
    ASSERT_EQ(r.unused_blocks, 0) << "step " << step;
  };
  auto check_walk = [&](int step) {
    std::vector<std::string> want;
    for (const auto& [k, r] : model.entries()) want.push_back(k + "=" + std::to_string(r));
    ASSERT_EQ(Walk(2), want) << "step " << step;
    // The backward walk is compared with the same list, so its result must come in key order too.
    ASSERT_EQ(WalkBackward(2), want) << "step " << step;
    model.Last();
    model.Next();  // both cursors now stand after the last entry
  };

  const int kSteps = 9000;
  int max_height = 0;
  for (int step = 0; step < kSteps; ++step) {
    // Grow for the first half, then shrink until the index is nearly empty.
    bool growing = step < kSteps * 2 / 3;
    // While growing, 0 to 64 adds, 65 to 74 deletes, 75 to 82 finds, 83 to 90 seeks, 91 and 92 go
    // to the first entry, 93 and 94 to the last, and the rest step the cursor.
    int op = rng() % 100;
    int add_share = growing ? 65 : 10;
    int delete_share = growing ? 10 : 70;
    const std::string& key = pool[rng() % pool.size()];
    std::string what;
    if (op < add_share) {
      int32_t record = static_cast<int32_t>(rng() % 100000);
      what = "add " + key + " " + std::to_string(record);
      ASSERT_EQ(IdxAdd(key.c_str(), record, 2), model.Add(key, record)) << what << " @" << step;
      check_file(step);
    } else if (op < add_share + delete_share) {
      std::string k = key;
      int32_t record = static_cast<int32_t>(rng() % 100000);
      // Four deletions in five aim at an entry that exists; random keys and records would seldom
      // match a pair.
      if (model.Size() > 0 && rng() % 5 != 0) {
        const auto& e = model.entries()[rng() % model.Size()];
        k = e.first;
        record = e.second;
      }
      what = "delete " + k + " " + std::to_string(record);
      ASSERT_EQ(IdxDelete(k.c_str(), record, 2), model.Delete(k, record)) << what << " @" << step;
      check_file(step);
    } else if (op < add_share + delete_share + 8) {
      what = "find " + key;
      ASSERT_EQ(IdxFind(key.c_str(), 2), model.Find(key)) << what << " @" << step;
    } else if (op < add_share + delete_share + 16) {
      // -1 asks for the remembered record, so it is passed only while the model knows that number;
      // after a deletion a real number is given.
      int32_t record = model.RecordKnown() && rng() % 2 ? -1 : static_cast<int32_t>(rng() % 100);
      what = "seek " + key;
      ASSERT_EQ(IdxSeek(key.c_str(), record, 2), model.Seek(key, record)) << what << " @" << step;
    } else if (op < add_share + delete_share + 18) {
      ASSERT_EQ(IdxFirst(2), model.First()) << "first @" << step;
    } else if (op < add_share + delete_share + 20) {
      ASSERT_EQ(IdxLast(2), model.Last()) << "last @" << step;
    } else if (model.CursorDefined()) {
      // One to four steps in one direction, so that the cursor also runs against either end and
      // has to stay there.
      int n = 1 + rng() % 4;
      bool forward = rng() % 2;
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(forward ? IdxNext(2) : IdxPrev(2), forward ? model.Next() : model.Prev())
            << (forward ? "next" : "prev") << " @" << step;
      }
    }
    if (model.OnEntry()) {
      ASSERT_EQ(IdxCurrentKey(2), model.CurrentKey()) << "key record @" << step;
    }
    if (step % 500 == 499) {
      // The walk comes before the slot is closed, to compare the open slot's own view; the
      // operations that follow then work from the reopened file.
      check_walk(step);
      // A reopened slot starts from the file alone.
      ASSERT_EQ(IdxClose(2), 1);
      ASSERT_EQ(IdxOpen("M.IDX", duplicates, 2), 1);
      model.Reopen();
      max_height = std::max(max_height, Check("M.IDX").height);
    }
  }
  check_walk(kSteps);
  // A tree of at least three levels has inner nodes below the root; without this check a run that
  // stayed shallow would pass and prove little.
  EXPECT_GE(max_height, 3) << "the sequence never built a deep tree";
}

INSTANTIATE_TEST_SUITE_P(Duplicates, IndexModelTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace kesto::index::testing
