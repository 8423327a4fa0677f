/*
 * Edits the look of a report and redraws a small sample after a change. Load takes the options
 * from the session into options_; the buttons alter that copy through Change or AskTitle, which
 * both end in DrawSample. SampleLines sends a definition of two columns through BuildLayout and
 * RenderRecord, so borders, separators and headings come from the layout code and not from drawing
 * code here. "&Finished" puts options_ back for the caller to take once the modal form has closed.
 */
#include "kesto/reports/prformat.h"

#include "kesto/reports/handover.h"
#include "kesto/reports/record_render.h"
#include "kesto/reports/report_layout.h"
#include "logdata/text_helpers.h"
#include "platform/forms/dialogs.h"

namespace kesto::reports {
namespace {

using platform::Bounds;

// Equals the width given to ShowBox in Create; the two must change together or the sample is no
// longer centred in its box.
constexpr std::size_t kSampleWidth = 53;

struct SampleContact {
  const char* call;
  const char* date;  // mmddyy
};
constexpr SampleContact kSamples[] = {{"W1AW", "061595"}, {"DL1ABC", "010296"}};

std::string TrimRight(std::string_view s) { return std::string(logdata::TrimRight(s)); }

std::string CentredIn53(const std::string& text) {
  // The sizes are unsigned, so without the comparison a longer text would wrap round to a huge
  // pad. "- 1 -" has 5 characters and gets (53 - 5) / 2 = 24 blanks; a text of 53 or more comes
  // back uncut with no pad.
  const std::size_t pad = text.size() < kSampleWidth ? (kSampleWidth - text.size()) / 2 : 0;
  return std::string(pad, ' ') + text;
}

}  // namespace

std::vector<std::string> SampleLines(const ReportOptions& options) {
  ReportDefinition sample;
  sample.options = options;
  // The title is drawn further down from `options`, and the centring is done here, so the layout
  // gets neither a title nor a margin.
  sample.options.title.clear();
  sample.options.margin = 0;
  DefinitionLine call, date;
  call.line_code = date.line_code = 1;
  call.field_code = kFieldCall;
  date.field_code = kFieldDate;
  call.length = date.length = 8;
  sample.lines = {call, date};
  const ReportLayout layout = BuildLayout(sample, {});

  std::vector<std::string> lines{""};
  const std::string title = TrimRight(options.title);
  if (!title.empty()) lines.push_back(CentredIn53(title));
  if (options.page == 'Y') lines.push_back(CentredIn53("- 1 -"));
  // One blank line sets off the title and page number together, whether one or both are present;
  // with neither there is none.
  if (!title.empty() || options.page == 'Y') lines.push_back("");
  if (options.border != 'N') lines.push_back(CentredIn53(layout.top_border));
  const bool separated = options.horizontal != 'N';
  if (options.headings == 1) {
    lines.push_back(CentredIn53(layout.column_headings));
    if (separated) lines.push_back(CentredIn53(layout.separator));
  }
  for (std::size_t i = 0; i < 2; ++i) {
    logdata::LogRecord record = logdata::EmptyContact();
    logdata::SetText(record, logdata::field::Call, kSamples[i].call);
    logdata::SetText(record, logdata::field::Date, kSamples[i].date);
    // The separator goes before the second contact, so it stands between the two and not after the
    // last.
    if (i == 1 && separated) lines.push_back(CentredIn53(layout.separator));
    lines.push_back(CentredIn53(RenderRecord(record, sample, layout, {})[0]));
  }
  if (options.border != 'N') lines.push_back(CentredIn53(layout.bottom_border));
  return lines;
}

Prformat::Prformat(session::Session& session) : Form("Prformat"), session_(session) {
  SetCaption("Report Format Definition");
  SetGeometry(2, 3, 20, 74);
}

void Prformat::Create() {
  ShowBox = &Add<platform::TextArea>("ShowBox", Bounds{2, 1, 14, 53});
  Label1 = &Add<platform::Label>("Label1", Bounds{1, 1, 1, 30}, "Sample of report output");
  auto button = [this](const char* name, int row, const char* caption) {
    return &Add<platform::Button>(name, Bounds{row, 57, 1, 14}, caption);
  };
  OutSideButton = button("OutSideButton", 1, "&Outside");
  VerticalButton = button("VerticalButton", 3, "&Vertical");
  HorizontalButton = button("HorizontalButton", 5, "&Horizontal");
  HeadingButton = button("HeadingButton", 7, "H&eading");
  TitleButton = button("TitleButton", 9, "&Title");
  PageNumberButton = button("PageNumberButton", 11, "&Page numb");
  FormFeedButton = button("FormFeedButton", 13, "Fo&rmfeeds");
  FinishedButton = button("FinishedButton", 16, "&Finished");
  FormFeedLabel = &Add<platform::Label>("FormFeedLabel", Bounds{16, 1, 1, 20}, "");

  OutSideButton->on_click = [this] {
    // Steps from 'N' to double, to single and back to 'N'. A value that is none of these also goes
    // to 'N', which brings an odd code from outside back into the cycle.
    Change([](ReportOptions& o) {
      o.border = o.border == 'N'                 ? kDoubleHorizontal
                 : o.border == kDoubleHorizontal ? kSingleHorizontal
                                                 : 'N';
    });
  };
  VerticalButton->on_click = [this] {
    Change([](ReportOptions& o) {
      o.vertical = o.vertical == 'N'               ? kDoubleVertical
                   : o.vertical == kDoubleVertical ? kSingleVertical
                                                   : 'N';
    });
  };
  HorizontalButton->on_click = [this] {
    Change([](ReportOptions& o) {
      o.horizontal = o.horizontal == 'N'                 ? kDoubleHorizontal
                     : o.horizontal == kDoubleHorizontal ? kSingleHorizontal
                                                         : 'N';
    });
  };
  HeadingButton->on_click = [this] {
    Change([](ReportOptions& o) { o.headings = o.headings == 1 ? 0 : 1; });
  };
  TitleButton->on_click = [this] { AskTitle(); };
  PageNumberButton->on_click = [this] {
    Change([](ReportOptions& o) { o.page = o.page == 'Y' ? 'N' : 'Y'; });
  };
  FormFeedButton->on_click = [this] {
    Change([](ReportOptions& o) { o.form_feeds = o.form_feeds == 'N' ? 'Y' : 'N'; });
  };
  FinishedButton->on_click = [this] {
    PutOptionsHandover(session_, options_);
    Unload();
  };
}

// The options are taken at once, so "&Finished" hands back what came in even
// when the operator never passed through "&Outside".
void Prformat::Load() {
  options_ = TakeOptionsHandover(session_, ReportOptions{});
  options_.title = TrimRight(options_.title);
  DrawSample();
}

// Takes a plain function pointer, so the lambdas handed in must capture nothing and work on their
// argument alone.
void Prformat::Change(void (*change)(ReportOptions&)) {
  change(options_);
  DrawSample();
}

void Prformat::AskTitle() {
  std::string title = platform::InputBox("Enter report title", "Title", options_.title);
  // The limit is judged without trailing blanks, but the cut works on the text as typed: 38
  // letters followed by 5 blanks pass whole, while 45 letters lose the last 5.
  if (TrimRight(title).size() > 40) {
    platform::MessageBox("That's toooooo long. Limit is 40 characters", platform::kMbOk, "");
    title.resize(40);
  }
  options_.title = title;
  DrawSample();
}

void Prformat::DrawSample() {
  std::string text;
  bool first = true;
  for (const std::string& line : SampleLines(options_)) {
    // The first sample line is an empty string, so text.empty() could not tell whether a line
    // break is due; the flag can.
    if (!first) text += "\r\n";
    text += line;
    first = false;
  }
  ShowBox->SetText(text);
  FormFeedLabel->SetText(options_.form_feeds == 'Y' ? "Form feeds = Yes" : "Form feeds = No ");
  Refresh();
}

}  // namespace kesto::reports
