#ifndef KESTO_VANDRELL_TESTS_SCRIPTED_UI_H_
#define KESTO_VANDRELL_TESTS_SCRIPTED_UI_H_

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/dialogs.h"
#include "vandrell/setup_ui.h"

namespace kesto::vandrell {

// A SetupUi that answers from scripted queues and records what was shown, one
// line per call ("Message <title>: <text>", "Input <title>", "Newreg",
// "Setupprt <type>", "Headcalc <call>", "Clear", "Frame", "At record <n>", "Frame closed").
class ScriptedUi : public SetupUi {
 public:
  std::deque<int> answers;                       // Yes/No questions
  std::deque<std::string> inputs;                // input boxes
  std::deque<std::optional<std::string>> calls;  // Newreg: nothing = Done
  std::deque<int> printer_types;                 // Setupprt choices
  std::vector<std::string> shown;
  std::vector<int> styles;  // of every message box, in order

  void SetTextScreen() override { shown.push_back("TextScreen"); }
  int Message(std::string_view text, int style, std::string_view title) override {
    shown.push_back("Message " + std::string(title) + ": " + std::string(text));
    styles.push_back(style);
    if ((style & 0xFF) == platform::kMbOk) return platform::kAnswerOk;
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted question: " << text;
      return platform::kAnswerNo;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::string Input(std::string_view, std::string_view title, std::string_view) override {
    shown.push_back("Input " + std::string(title));
    if (inputs.empty()) {
      ADD_FAILURE() << "unscripted input box";
      return "0";
    }
    std::string text = inputs.front();
    inputs.pop_front();
    return text;
  }
  std::optional<std::string> Newreg() override {
    shown.push_back("Newreg");
    if (calls.empty()) {
      ADD_FAILURE() << "unscripted Newreg";
      return std::nullopt;
    }
    std::optional<std::string> call = calls.front();
    calls.pop_front();
    return call;
  }
  int Setupprt(int printer_type) override {
    shown.push_back("Setupprt " + std::to_string(printer_type));
    if (printer_types.empty()) return printer_type;
    const int type = printer_types.front();
    printer_types.pop_front();
    return type;
  }
  void Headcalc(std::string_view user_call) override {
    shown.push_back("Headcalc " + std::string(user_call));
  }
  void ClearScreen() override { shown.push_back("Clear"); }
  void ShowRegenerating(const std::function<void()>& work) override {
    shown.push_back("Frame");
    work();
    shown.push_back("Frame closed");
  }
  void ShowRegeneratingRecord(std::int32_t record) override {
    shown.push_back("At record " + std::to_string(record));
  }

  // How many shown lines start with `prefix`.
  int Count(std::string_view prefix) const {
    int count = 0;
    for (const std::string& line : shown) count += line.starts_with(prefix) ? 1 : 0;
    return count;
  }
};

}  // namespace kesto::vandrell

#endif  // KESTO_VANDRELL_TESTS_SCRIPTED_UI_H_
