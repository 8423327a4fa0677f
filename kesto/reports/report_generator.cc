#include "kesto/reports/report_generator.h"

#include <cstdio>

#include "kesto/reports/printer_codes.h"
#include "kesto/reports/record_selection.h"
#include "kesto/reports/report_layout.h"
#include "logdata/control_record.h"
#include "platform/file_names.h"

namespace kesto::reports {
namespace {

constexpr std::size_t kFlushBytes = 1 << 16;

// Collects the listing and hands it to the sink in large pieces.
class LineWriter {
 public:
  explicit LineWriter(ReportSink& sink) : sink_(sink) {}
  ~LineWriter() { Flush(); }
  void Raw(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  // One printed line: the text and CR LF; counts toward the page.
  void Line(std::string_view text) {
    Raw(text);
    Raw("\r\n");
    ++count;
  }
  void Flush() {
    if (!buffer_.empty()) sink_.Write(buffer_);
    buffer_.clear();
  }
  int count = 99;  // lines on the current page; 99 before the first page

 private:
  ReportSink& sink_;
  std::string buffer_;
};

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((n % 100) + 100) % 100);
  return text;
}

HeadingStamp Stamp(const ReportContext& c) {
  std::string call = c.user_call;
  call.resize(6, ' ');
  return {call, TwoDigits(c.now.hour) + ":" + TwoDigits(c.now.minute),
          TwoDigits(c.now.month) + "/" + TwoDigits(c.now.day) + "/" + TwoDigits(c.now.year)};
}

int PrinterTypeOf(logdata::LogFile& log) {
  log.ReadRecord(1);
  return logdata::GetByte(log.current(), logdata::control::PrinterType);
}

void RemoveScratch(index::IndexBuffers& b) {
  b.slot = index::kScratchIdxSlot;
  index::CloseIndex(b);
  platform::DeleteFile("Scratch.Idx");
}

// The title without its stored trailing spaces, so that it prints centred.
std::string TitleText(const ReportOptions& o) {
  std::string title = o.title;
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

void WritePageTop(LineWriter& out, const ReportDefinition& d, const ReportLayout& layout,
                  int page) {
  const ReportOptions& o = d.options;
  const std::string margin = layout.Margin();
  bool top_line = false;
  if (!o.title.empty()) {
    out.Line(margin + Centred(TitleText(o), layout.width()));
    top_line = true;
  }
  if (o.page == 'Y') {
    out.Line(margin + Centred("- " + std::to_string(page) + " -", layout.width()));
    top_line = true;
  }
  if (top_line) out.Line(" ");
  bool any_heading = false;
  for (const std::string& heading : layout.page_headings) {
    if (heading.empty()) continue;
    out.Line(margin + Centred(heading, layout.width()));
    any_heading = true;
  }
  if (any_heading) out.Line(" ");
  if (!layout.top_border.empty()) out.Line(layout.top_border);
  if (layout.headings) {
    out.Line(layout.column_headings);
    if (o.horizontal != 'N') out.Line(layout.separator);
  }
}

// Puts the slot of the shared index block back when the run ends, so that the
// forms after it find the log index's slot as they left it.
class SlotKeeper {
 public:
  explicit SlotKeeper(index::IndexBuffers& b) : b_(b), slot_(b.slot) {
    b.slot = index::kScratchIdxSlot;
  }
  ~SlotKeeper() { b_.slot = slot_; }

 private:
  index::IndexBuffers& b_;
  std::int16_t slot_;
};

}  // namespace

ReportResult GenerateReport(const ReportDefinition& d, ReportContext& c, ReportHost& host,
                            ReportSink& sink) {
  ReportResult result;
  SlotKeeper keeper(c.index);
  const int printer_type = PrinterTypeOf(c.log);

  host.Activity({"Building masks"});
  const ReportLayout layout = BuildLayout(d, Stamp(c));

  // Selection and sorting into the scratch index.
  platform::DeleteFile("Scratch.idx");
  index::CreateScratchIdx(c.index);
  index::CloseIndex(c.index);
  index::OpenScratchIdx(c.index);
  c.index.slot = index::kScratchIdxSlot;
  host.Activity({"Sorting/selecting log file", "data for your listing."});
  const std::int32_t last = c.log.RecordCount();
  std::int64_t selected = 0;
  for (std::int32_t n = 2; n <= last; ++n) {
    c.log.ReadRecord(n);
    const std::optional<std::string> key = SortKey(c.log.current(), d);
    if (!key) continue;
    index::PutKey(c.index, *key);
    c.index.record = n;
    const int added = index::AddKey(c.index);
    if (added != 1) {
      RemoveScratch(c.index);
      return {ReportOutcome::kAddKeyFailure, added, 0};
    }
    ++selected;
  }
  if (selected == 0) {
    RemoveScratch(c.index);
    return {ReportOutcome::kNothingSelected, 0, 0};
  }

  host.Activity({"Generating your listing."});
  const bool paged = d.options.form_feeds == 'Y';
  const int lines_per_page = LinesPerPage(printer_type);
  int page = 0;
  {
    LineWriter out(sink);
    out.Raw(SetupCodes(printer_type));
    if (layout.compressed) out.Raw(CompressedCodes(printer_type));
    for (std::int32_t n = index::FirstKey(c.index); n != -1; n = index::NextKey(c.index)) {
      c.log.ReadRecord(n);
      if (paged) {
        if (out.count > lines_per_page) {
          if (out.count != 99) out.Line(layout.bottom_border);
          ++page;
          out.Raw("\f");
          out.count = 0;
          WritePageTop(out, d, layout, page);
        } else if (!layout.separator.empty()) {
          out.Line(layout.separator);
        }
      }
      const auto lines = RenderRecord(c.log.current(), d, layout, [&host] { return host.Ask(); });
      for (const std::string& line : lines) {
        if (!line.empty()) out.Line(line);
      }
      ++result.records;
    }
    if (paged && out.count != 0) {
      if (!layout.bottom_border.empty()) out.Raw(layout.bottom_border + "\r\n");
      out.Raw("\f");
    }
    out.Raw(EndCodes(printer_type));
  }
  RemoveScratch(c.index);
  return result;
}

}  // namespace kesto::reports
