#include "kesto/reports/report_generator.h"

#include <algorithm>
#include <cstdio>

#include "kesto/reports/printer_codes.h"
#include "kesto/reports/record_selection.h"
#include "kesto/reports/report_layout.h"
#include "logdata/control_record.h"
#include "logdata/mapped_log.h"
#include "logdata/record_codec.h"
#include "platform/terminal/fatal.h"
#include "platform/files/file_names.h"

namespace kesto::reports {
namespace {

constexpr std::size_t kFlushBytes = 1 << 16;

// Collects the listing and hands it to the sink in large pieces.
class LineWriter {
 public:
  explicit LineWriter(output::ReportSink& sink) : sink_(sink) {}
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
  output::ReportSink& sink_;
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

// Reads records as ReadRecord does (the current record and the read buffer
// filled, a legacy record converted and written back), but from a read-only
// mapping of the log, so that a million records cost no system call each.
class LogReader {
 public:
  explicit LogReader(logdata::LogFile& log) : log_(log) {
    std::string error;
    mapped_ok_ = mapped_.Open(logdata::kLogFileName, &error);
  }
  void Read(std::int32_t n) {
    if (!mapped_ok_ || n > mapped_.count()) {
      log_.ReadRecord(n);
      return;
    }
    logdata::UnpackedRecord u = logdata::UnpackRecord(mapped_.Record(n));
    if (u.rewritten) {
      log_.ReadRecord(n);
      return;
    }
    log_.current() = u.memory;
    log_.read_buffer() = u.disk;
  }

 private:
  logdata::LogFile& log_;
  logdata::MappedLog mapped_;
  bool mapped_ok_ = false;
};

// The keys of the selected records, kept in one arena.
class SelectedKeys {
 public:
  void Add(const std::string& key, std::int32_t record) {
    entries_.push_back(
        {Prefix(key), arena_.size(), static_cast<std::uint32_t>(key.size()), record});
    arena_ += key;
  }
  std::int64_t size() const { return static_cast<std::int64_t>(entries_.size()); }
  // Puts the keys in the order a walk of the scratch index gives them when
  // one IdxAdd per selected record went in in log order: by key, and an
  // equal key before the ones added earlier (the higher record first).
  // Returns 1, or the index's refusal (-1) of the first key it would refuse.
  int Sort() {
    for (const Entry& e : entries_) {
      if (e.length == 0 || e.length > static_cast<std::uint32_t>(index::kMaxLogKeyLength) ||
          Key(e).find('\0') != std::string_view::npos)
        return -1;
    }
    std::sort(entries_.begin(), entries_.end(), [this](const Entry& a, const Entry& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      const int c = Key(a).compare(Key(b));
      return c != 0 ? c < 0 : a.record > b.record;
    });
    return 1;
  }
  // The record numbers in that order (after Sort).
  template <typename Visit>
  void ForEachRecord(Visit visit) const {
    for (const Entry& e : entries_) visit(e.record);
  }

 private:
  // The first eight bytes as a number that orders as the bytes do (a
  // shorter key is padded with zeros, which order before every byte).
  static std::uint64_t Prefix(std::string_view key) {
    std::uint64_t p = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      p = (p << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    return p;
  }
  struct Entry {
    std::uint64_t prefix;
    std::size_t offset;
    std::uint32_t length;
    std::int32_t record;
  };
  std::string_view Key(const Entry& e) const {
    return std::string_view(arena_).substr(e.offset, e.length);
  }
  std::string arena_;
  std::vector<Entry> entries_;
};

}  // namespace

ReportResult GenerateReport(const ReportDefinition& d, ReportContext& c, ReportHost& host,
                            output::ReportSink& sink) {
  ReportResult result;
  const int printer_type = PrinterTypeOf(c.log);

  host.Activity({"Building masks"});
  const ReportLayout layout = BuildLayout(d, Stamp(c));

  // Selection and sorting. The keys are collected and put in the order in
  // which the scratch index of one IdxAdd per selected record (in log
  // order) would give them back, and the listing follows that order; the
  // index itself need not be written and walked again (a stale SCRATCH.IDX
  // of an interrupted run is removed).
  platform::DeleteFile("Scratch.idx");
  host.Activity({"Sorting/selecting log file", "data for your listing."});
  LogReader reader(c.log);
  const SortKeyBuilder keys(d);
  SelectedKeys selected_keys;
  std::string key;
  const std::int32_t last = c.log.RecordCount();
  for (std::int32_t n = 2; n <= last; ++n) {
    reader.Read(n);
    if (keys.Build(c.log.current(), key)) selected_keys.Add(key, n);
  }
  const std::int64_t selected = selected_keys.size();
  const int added = selected_keys.Sort();
  if (added != 1) return {ReportOutcome::kAddKeyFailure, added, 0};
  if (selected == 0) return {ReportOutcome::kNothingSelected, 0, 0};

  host.Activity({"Generating your listing."});
  const bool paged = d.options.form_feeds == 'Y';
  const int lines_per_page = LinesPerPage(printer_type);
  int page = 0;
  RecordRenderer renderer(d, layout);
  const AskFunction ask = [&host] { return host.Ask(); };
  std::array<std::string, kOutputLines> lines;
  {
    LineWriter out(sink);
    out.Raw(SetupCodes(printer_type));
    if (layout.compressed) out.Raw(CompressedCodes(printer_type));
    selected_keys.ForEachRecord([&](std::int32_t n) {
      reader.Read(n);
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
      renderer.Render(c.log.current(), ask, lines);
      for (const std::string& line : lines) {
        if (!line.empty()) out.Line(line);
      }
      ++result.records;
    });
    if (paged && out.count != 0) {
      if (!layout.bottom_border.empty()) out.Raw(layout.bottom_border + "\r\n");
      out.Raw("\f");
    }
    out.Raw(EndCodes(printer_type));
  }
  return result;
}

}  // namespace kesto::reports
