#include "logdata/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "logdata/numbers.h"

namespace kesto::logdata {
namespace {

TEST(TrimBothTest, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"  W1AW  ", "W1AW"}, {"    ", ""}, {"", ""}, {"a b", "a b"}, {" \tx\t ", "\tx\t"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimBoth(in), out) << "\"" << in << "\"";
}

TEST(NamecasTest, Table) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"o'brien", "O'Brien"},
      {"3RD AVE", "3rd Ave"},
      {"mcdonald", "Mcdonald"},
      {"john smith iii", "John Smith III"},
      {"JOHN SMITH II", "John Smith II"},
      {"john q smith iv", "John Q Smith IV"},
      {"smith ii", "Smith Ii"},
      {"NEW YORK, NY", "New York, Ny"},
      {"ST. LOUIS", "St. Louis"},
      {"jean-luc", "Jean-Luc"},
      {"w1aw", "W1aw"},
      {"", ""},
      {"  ", "  "},
      {"a  iv", "A  IV"},  // two spaces, even next to each other
      {"john smith vi", "John Smith Vi"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NAMECAS2(in), out) << "\"" << in << "\"";
}

// An input box that gives the scripted answers in turn and a message box that
// records its texts.
struct FakeBoxes {
  std::vector<std::string> answers;
  std::size_t shown = 0;
  std::vector<std::string> messages;
  std::vector<std::string> prompts;

  InputBoxFunction input() {
    return [this](std::string_view prompt, std::string_view title, std::string_view default_text,
                  int row, int column) {
      prompts.push_back(std::string(prompt) + "|" + std::string(title) + "|" +
                        std::string(default_text) + "|" + std::to_string(row) + "," +
                        std::to_string(column));
      return answers.at(shown++);
    };
  }
  MessageBoxFunction message() {
    return [this](std::string_view text, int style, std::string_view title) {
      messages.push_back(std::string(text) + "|" + std::to_string(style) + "|" +
                         std::string(title));
      return platform::kAnswerOk;
    };
  }
};

TEST(InputLineTest, AsksAgainWhileTheAnswerIsTooLong) {
  FakeBoxes boxes;
  boxes.answers = {"1234567", "12345678", "123456"};
  EXPECT_EQ(InputLineWith(boxes.input(), boxes.message(), "Enter", "Title", "dflt", 6, 3, 4),
            "123456");
  EXPECT_EQ(boxes.shown, 3u);
  EXPECT_EQ(boxes.messages,
            (std::vector<std::string>{"Too long - try again|0|", "Too long - try again|0|"}));
  EXPECT_EQ(boxes.prompts.back(), "Enter|Title|dflt|3,4");
}

TEST(InputLineTest, AnswersThatFit) {
  struct Case {
    std::string answer;
    std::string result;
  };
  const Case cases[] = {
      {"", ""}, {"W1AW", "W1AW"}, {"      ", ""}, {"     ", "     "}, {"  AB  ", "  AB  "}};
  for (const Case& c : cases) {
    FakeBoxes boxes;
    boxes.answers = {c.answer};
    EXPECT_EQ(InputLineWith(boxes.input(), boxes.message(), "p", "t", "", 6), c.result)
        << "\"" << c.answer << "\"";
    EXPECT_TRUE(boxes.messages.empty());
  }
}

TEST(NumberTextTest, WithAndWithoutTheLeadingBlank) {
  struct Case {
    double value;
    std::string_view with_blank;
    std::string_view plain;
  };
  const Case cases[] = {
      {5, " 5", "5"},
      {-5, "-5", "-5"},
      {0, " 0", "0"},
      {5.5, " 5.5", "5.5"},
      {-10.5, "-10.5", "-10.5"},
      {0.5, " .5", ".5"},
      {-0.25, "-.25", "-.25"},
      {123456, " 123456", "123456"},
      {1000000, " 1000000", "1000000"},
      {14070.5, " 14070.5", "14070.5"},
      {12345678, " 12345678", "12345678"},
      {-2147483648.0, "-2147483648", "-2147483648"},
      {1.0 / 3, " .3333333", ".3333333"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberToText(c.value), c.with_blank) << c.value;
    EXPECT_EQ(NumberToPlainText(c.value), c.plain) << c.value;
  }
}

TEST(NumericValueTest, Table) {
  struct Case {
    std::string_view text;
    double value;
  };
  const Case cases[] = {
      {"5", 5},
      {"  -7", -7},
      {"+5", 5},
      {"5h", 5},
      {"05", 5},
      {"5.5", 5.5},
      {"14070.00", 14070},
      {"1.2.3", 1.2},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"\t 12 34", 12},
      {"0007040", 7040},
      {"-.5", -0.5},
      {"5.", 5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

TEST(NumericValueTest, TimeZoneTextEqualsItsOwnValue) {
  // The setup program accepts a time zone whose text is its own value's text.
  const std::pair<std::string_view, bool> cases[] = {{"5", true},   {"-7", true},  {"5.5", true},
                                                     {"+5", false}, {"05", false}, {"5h", false}};
  for (const auto& [text, accepted] : cases) {
    EXPECT_EQ(NumberToPlainText(NumericValue(text)) == text, accepted) << text;
  }
}

}  // namespace
}  // namespace kesto::logdata
