// The input line: asked again while the answer is too long.
#include "platform/forms/input_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kesto::platform {
namespace {

// An input box that gives the scripted answers in turn and a message box that
// records its texts.
struct FakeBoxes {
  std::vector<std::string> answers;
  // This is both the index of the next answer and the number of boxes shown.
  std::size_t shown = 0;
  std::vector<std::string> messages;
  std::vector<std::string> prompts;

  InputBoxFunction input() {
    // The lambda keeps a pointer to this object, so FakeBoxes must outlive the function. The
    // arguments are copied into a string at once.
    return [this](std::string_view prompt, std::string_view title, std::string_view default_text,
                  int row, int column) {
      prompts.push_back(std::string(prompt) + "|" + std::string(title) + "|" +
                        std::string(default_text) + "|" + std::to_string(row) + "," +
                        std::to_string(column));
      // at() throws when more boxes are shown than answers were scripted, so an endless retry
      // fails the test instead of hanging it.
      return answers.at(shown++);
    };
  }
  MessageBoxFunction message() {
    return [this](std::string_view text, int style, std::string_view title) {
      messages.push_back(std::string(text) + "|" + std::to_string(style) + "|" +
                         std::string(title));
      return kAnswerOk;
    };
  }
};

TEST(InputLineTest, AsksAgainWhileTheAnswerIsTooLong) {
  FakeBoxes boxes;
  // With a limit of 6, the answers of 7 and 8 characters are refused and the one of exactly 6 is
  // taken.
  boxes.answers = {"1234567", "12345678", "123456"};
  EXPECT_EQ(InputLineWith(boxes.input(), boxes.message(), "Enter", "Title", "dflt", 6, 3, 4),
            "123456");
  EXPECT_EQ(boxes.shown, 3u);
  EXPECT_EQ(boxes.messages,
            (std::vector<std::string>{"Too long - try again|0|", "Too long - try again|0|"}));
  // The last retry shows the same prompt, default and position as the first call asked for.
  EXPECT_EQ(boxes.prompts.back(), "Enter|Title|dflt|3,4");
}

TEST(InputLineTest, AnswersThatFit) {
  struct Case {
    std::string answer;
    std::string result;
  };
  // Six spaces fill the limit of 6 and come back empty, but five spaces, or six characters with
  // text among them, come back unchanged.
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

}  // namespace
}  // namespace kesto::platform
