#include "klaven/key_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "klaven/options.h"

namespace kesto::klaven {
namespace {

// Compares two records (text without line end) as the sort does, once with
// the prefix shortcut, once without and, where the prefixes are equal, word
// by word after them as the merge does; all must agree.
int Cmp(const std::vector<KeyField>& fields, std::string a, std::string b) {
  KeyComparer keys(fields);
  a += '\n';
  b += '\n';
  auto ua = reinterpret_cast<const uint8_t*>(a.data());
  auto ub = reinterpret_cast<const uint8_t*>(b.data());
  int full = keys.CompareFull(ua, a.size(), ub, b.size());
  int quick = keys.Compare(ua, a.size(), keys.Prefix(ua, a.size()), ub, b.size(),
                           keys.Prefix(ub, b.size()));
  EXPECT_EQ(full < 0, quick < 0) << a << b;
  EXPECT_EQ(full > 0, quick > 0) << a << b;
  KeyPrefix pa = keys.Prefix(ua, a.size()), pb = keys.Prefix(ub, b.size());
  if (pa.hi == pb.hi && pa.lo == pb.lo) {
    int words = keys.CompareFromWord(ua, a.size(), ub, b.size(), 2);
    EXPECT_EQ(full < 0, words < 0) << a << b;
    EXPECT_EQ(full > 0, words > 0) << a << b;
  }
  return full < 0 ? -1 : (full > 0 ? 1 : 0);
}

std::vector<KeyField> Fields(std::initializer_list<const char*> texts) {
  std::vector<KeyField> out;
  for (const char* t : texts) out.push_back(*ParseKeyField(t));
  return out;
}

std::vector<KeyField> WholeLine() {
  Options o;
  return EffectiveFields(o);
}

TEST(KeyComparerTest, WholeLineIsByteOrderWithTheLineEnd) {
  EXPECT_LT(Cmp(WholeLine(), "abc", "abd"), 0);
  EXPECT_LT(Cmp(WholeLine(), "abc", "abcd"), 0);   // LF below 'd'
  EXPECT_GT(Cmp(WholeLine(), "abc", "abc\t"), 0);  // LF above TAB: the line end compares
  EXPECT_EQ(Cmp(WholeLine(), "abc", "abc"), 0);
  EXPECT_LT(Cmp(WholeLine(), "ABC", "abc"), 0);
  EXPECT_GT(Cmp(WholeLine(), "\xe9", "z"), 0);  // bytes compare unsigned
  EXPECT_LT(Cmp(WholeLine(), "123456789012345677", "123456789012345678"), 0);
}

TEST(KeyComparerTest, FieldSpansAndFlags) {
  // 3:2:d and 3-4:d are one field: columns 3 and 4, descending.
  for (auto fields : {Fields({"3:2:d"}), Fields({"3-4:d"})}) {
    EXPECT_GT(Cmp(fields, "xx12yy", "aa34aa"), 0);
    EXPECT_EQ(Cmp(fields, "xx12yy", "aa12aa"), 0);
  }
  EXPECT_EQ(Cmp(Fields({"1:3:i"}), "abc", "ABC"), 0);
  EXPECT_LT(Cmp(Fields({"1:3:m"}), "ABC", "abc"), 0);
  EXPECT_LT(Cmp(Fields({"1:3:i"}), "abc", "ABD"), 0);
  // i folds letters only: '_' (95) lies between the cases.
  EXPECT_LT(Cmp(Fields({"1:1:i"}), "a", "_"), 0);
  // The second field decides when the first is equal.
  EXPECT_LT(Cmp(Fields({"1:1", "3:1:d"}), "a 9", "a 1"), 0);
  // A short record's field is cut at its end, line end included.
  EXPECT_LT(Cmp(Fields({"2:5"}), "ab", "abc"), 0);
  // Beyond the record there is an empty field, smaller than any text.
  EXPECT_LT(Cmp(Fields({"5:2"}), "ab", "abcdef"), 0);
  // Long equal prefixes fall through to the full comparison.
  EXPECT_LT(Cmp(Fields({"1:20:d"}), "aaaaaaaaaaaaz", "aaaaaaaaaaaab"), 0);
  EXPECT_LT(Cmp(WholeLine(), "0123456789abcdefgh", "0123456789abcdefgi"), 0);
  EXPECT_LT(Cmp(WholeLine(), "0123456789abcdef", "0123456789abcdefg"), 0);
  EXPECT_GT(Cmp(WholeLine(), "0123456789abcdfe", "0123456789abcdef"), 0);
  EXPECT_EQ(Cmp(Fields({"1:30:i"}), "0123456789ABCDEFgh", "0123456789abcdefGH"), 0);
  EXPECT_EQ(Cmp(Fields({"3:16"}), "xx0123456789abcdefZ", "yy0123456789abcdefA"), 0);
  EXPECT_GT(Cmp(Fields({"3:17"}), "xx0123456789abcdefZ", "yy0123456789abcdefA"), 0);
  // Beyond the first sixteen bytes, word by word: descending, cut by the
  // field, by the record's end, or settled by a second field.
  const std::string shared = "0123456789abcdefghijklmnopqrstuv";
  EXPECT_GT(Cmp(Fields({"1:40:d"}), shared + "a", shared + "b"), 0);
  EXPECT_LT(Cmp(WholeLine(), shared + "a", shared + "b"), 0);
  EXPECT_LT(Cmp(WholeLine(), shared, shared + "b"), 0);
  EXPECT_EQ(Cmp(Fields({"1:32"}), shared + "b", shared + "a"), 0);
  EXPECT_GT(Cmp(Fields({"3:33"}), "xx" + shared + "b", "yy" + shared + "a"), 0);
  EXPECT_EQ(Cmp(Fields({"3:32"}), "xx" + shared + "b", "yy" + shared + "a"), 0);
  EXPECT_LT(Cmp(Fields({"1:32", "33:1:d"}), shared + "b", shared + "a"), 0);
  EXPECT_EQ(Cmp(Fields({"1:40:i"}), shared + "X", shared + "x"), 0);
}

// The merge's word of a view with readable bytes after it is the word the
// slow way gives, however the view or the span cuts it.
TEST(KeyComparerTest, KeyWordOfAPaddedViewIsTheKeyWord) {
  const std::string text = "VE3ABC Ontario North Bay Island 123";
  for (const char* field : {"1:258", "1:20", "3:30", "2:8", "1:40:i", "40:5"}) {
    SCOPED_TRACE(field);
    KeyComparer keys(Fields({field}));
    for (size_t len = 0; len <= text.size(); ++len) {
      // Garbage after the view, which the masked load must not let through.
      const std::string view = text.substr(0, len) + "\n" + std::string(16, '\xee');
      auto v = reinterpret_cast<const uint8_t*>(view.data());
      for (size_t word = 0; word < 6; ++word) {
        EXPECT_EQ(keys.KeyWordOfPaddedView(v, len + 1, word), keys.KeyWord(v, len + 1, word))
            << "length " << len << " word " << word;
      }
    }
  }
}

}  // namespace
}  // namespace kesto::klaven
