/*
 * Edits one definition line that arrives and leaves through the session's read buffer. Load
 * unpacks the line into line_ and fills the boxes, so Create must have made the controls first.
 * The focus handlers show help, complete the field name and set the length as the user moves
 * about. Finish checks all boxes and hands over a new line; Exit hands back the one that was
 * loaded. Both write the buffer before they unload the form.
 */
#include "kesto/reports/predit.h"

#include "kesto/reports/definition_line_text.h"
#include "kesto/reports/handover.h"
#include "platform/forms/dialogs.h"

namespace kesto::reports {

using platform::Bounds;

namespace {

constexpr const char* kLineHelp = "Valid values are: H1 thru H9 and 01 thru 99";
constexpr const char* kFieldHelp =
    "Valid entries are: Call, Name, Qth, Date, Time\r\n"
    "     Mode Sent-Rst, Rcvd-Rst, cOmment\r\n"
    "     Literal, Ask\r\n"
    "\r\n"
    "Select by entering capital letter.";
constexpr const char* kSortHelp =
    "Enter number 1 thru 9 to define relative extraction\r\n"
    "field from your log file. For example, if you want\r\n"
    "the call field to be the primary extraction control\r\n"
    "field, then give it the lowest sort number.";
constexpr const char* kOperatorHelp =
    " Value entries are: `LE', `LT', `EQ'\r\n"
    "                    `NE', `GE', `GT'";

}  // namespace

PrEdit::PrEdit(session::Session& session) : Form("PrEdit"), session_(session) {
  SetCaption("Print line edit");
  SetGeometry(3, 8, 19, 64);
}

void PrEdit::Create() {
  LineNumber = &Add<platform::TextBox>("LineNumber", Bounds{1, 12, 1, 4});
  FieldName = &Add<platform::TextBox>("FieldName", Bounds{2, 12, 1, 10});
  FieldLength = &Add<platform::TextBox>("FieldLength", Bounds{3, 12, 1, 6});
  SortNumber = &Add<platform::TextBox>("SortNumber", Bounds{4, 12, 1, 4});
  Operator = &Add<platform::TextBox>("Operator", Bounds{5, 12, 1, 4});
  Value = &Add<platform::TextBox>("Value", Bounds{8, 2, 1, 42});
  Value->SetMaxLength(static_cast<int>(kValueWidth));
  HelpBox = &Add<platform::TextArea>("HelpBox", Bounds{11, 2, 5, 56});
  FinishedButton = &Add<platform::Button>("FinishedButton", Bounds{16, 10, 1, 12}, "&Finished");
  ExitButton = &Add<platform::Button>("ExitButton", Bounds{16, 34, 1, 12}, "&Exit");
  Add<platform::Label>("LineLabel", Bounds{1, 2, 1, 9}, "Line");
  Add<platform::Label>("FieldLabel", Bounds{2, 2, 1, 9}, "Field");
  Add<platform::Label>("LengthLabel", Bounds{3, 2, 1, 9}, "Length");
  Add<platform::Label>("SortLabel", Bounds{4, 2, 1, 9}, "Sort");
  Add<platform::Label>("OperatorLabel", Bounds{5, 2, 1, 9}, "Operator");
  Add<platform::Label>("ValueLabel", Bounds{7, 2, 1, 40}, "Literal or Operator check value");
  Add<platform::Label>("HelpLabel", Bounds{10, 2, 1, 20}, "Help/Prompt");

  LineNumber->on_got_focus = [this] { Help(kLineHelp); };
  LineNumber->on_lost_focus = [this] { Help(""); };
  FieldName->on_got_focus = [this] { Help(kFieldHelp); };
  // A recognised entry is replaced by its full name, so "q" turns into "Qth"; anything else stays
  // as typed for Finish to refuse.
  FieldName->on_lost_focus = [this] {
    if (auto code = Field()) FieldName->SetText(FieldOfCode(*code)->entered_name);
    Help("");
  };
  // Entering this box puts in the default length of the current field, 40 for Qth or 0 when no
  // field is recognised, so a different length has to be typed after that.
  FieldLength->on_got_focus = [this] {
    const auto code = Field();
    const FieldInfo* f = code ? FieldOfCode(*code) : nullptr;
    FieldLength->SetText(std::to_string(f ? f->default_length : 0));
  };
  SortNumber->on_got_focus = [this] { Help(kSortHelp); };
  // The sort box is read here, not in Finish, and the result waits in sort_result_. An emptied box
  // keeps the number the line was loaded with.
  SortNumber->on_lost_focus = [this] {
    sort_result_ = ReadSortNumber(SortNumber->text(), line_.sort_number);
    Help("");
  };
  // Literal and Ask skip the operator: focus goes straight on to Value and no operator help is
  // shown.
  Operator->on_got_focus = [this] {
    const auto code = Field();
    if (code && (*code == kFieldLiteral || *code == kFieldAsk)) {
      Value->SetFocus();
      return;
    }
    Help(kOperatorHelp);
  };
  Operator->on_lost_focus = [this] { Help(""); };
  // A literal is as long as its text, so "73 de" sets the length to 5. An empty value leaves the
  // length alone.
  Value->on_lost_focus = [this] {
    const auto code = Field();
    if (code && *code == kFieldLiteral && !Value->text().empty())
      FieldLength->SetText(std::to_string(Value->text().size()));
    FinishedButton->SetFocus();
  };
  FinishedButton->on_click = [this] { Finish(); };
  // Typed changes are dropped, since the loaded line_ goes back. Only an empty line number
  // matters: it marks the line as kFieldNew.
  ExitButton->on_click = [this] {
    DefinitionLine line = line_;
    if (LineNumber->text().empty()) line.line_code = kFieldNew;
    PutLineHandover(session_, line);
    Unload();
  };
  SetCancelButton(ExitButton);
}

void PrEdit::Load() {
  SetBackColour(session_.form_back_colour());
  line_ = TakeLineHandover(session_);
  // Gives Finish a valid sort number even when the user never visits the Sort box.
  sort_result_ = line_.sort_number;
  const LineBoxes boxes = BoxesOf(line_);
  LineNumber->SetText(boxes.line_number);
  FieldName->SetText(boxes.field);
  FieldLength->SetText(boxes.length);
  SortNumber->SetText(boxes.sort);
  Operator->SetText(boxes.op);
  Value->SetText(boxes.value);
}

std::optional<std::int16_t> PrEdit::Field() const { return ReadField(FieldName->text()); }

void PrEdit::Finish() {
  const auto line_code = ReadLineNumber(LineNumber->text());
  const auto field = Field();
  auto length = ReadLength(FieldLength->text());
  const auto op = ReadOperator(Operator->text());
  const bool literal = field && *field == kFieldLiteral;
  // The checks run in the order of the boxes, and only the first failure is reported. The form
  // then stays open with the focus on that box, and the read buffer is not touched.
  struct Check {
    bool good;
    const char* message;
    platform::Control* box;
  } checks[] = {
      {line_code.has_value(), "Invalid line number", LineNumber},
      {field.has_value(), "Invalid field", FieldName},
      {length.has_value(), "Invalid field length", FieldLength},
      {sort_result_.has_value(), "Invalid sort number", SortNumber},
      {op.has_value(), "Invalid operator", Operator},
      {!literal || !Value->text().empty(), "Literal not entered", Value},
  };
  for (const Check& c : checks) {
    if (c.good) continue;
    platform::MessageBox(c.message, platform::kMbOk, "");
    c.box->SetFocus();
    return;
  }
  // The length is taken from the text again, so a number typed into the Length box does not count
  // for a literal.
  if (literal) {
    FieldLength->SetText(std::to_string(Value->text().size()));
    length = static_cast<std::int16_t>(Value->text().size());
  }
  // The optionals can be read without a test from here on, because an empty one has already caused
  // a return in the loop above.
  DefinitionLine line;
  line.line_code = *line_code;
  line.field_code = *field;
  line.length = *length;
  line.sort_number = *sort_result_;
  line.operator_code = *op;
  line.value = ValueText(Value->text());
  PutLineHandover(session_, line);
  Unload();
}

}  // namespace kesto::reports
