/*
 * Turns a log record into the text lines of a printed report. RecordRenderer's constructor walks
 * each layout mask once and stores it as segments, either one fixed character or a run of columns
 * for a field. Render replays those segments for each record, taking a field's text from
 * FieldTextInto and cutting or padding it to the run. The segments point into the definition's
 * lines, so the definition must outlive the renderer and its lines must not be moved meanwhile.
 * Render calls share one text buffer, so a renderer serves one call at a time.
 */
#include "kesto/reports/record_render.h"

#include <algorithm>

#include "logdata/mode_codes.h"
#include "logdata/report_text.h"
#include "logdata/text_helpers.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

constexpr std::size_t kFieldBuffer = 100;

std::string_view Raw(const logdata::LogRecord& r, logdata::TextField field, std::size_t n) {
  std::string_view raw = logdata::RawText(r, field);
  return raw.substr(0, std::min(n, raw.size()));
}

// A zero report gives one blank instead of a number; the wording of other values depends on the
// record's mode as well.
std::string Rst(std::int16_t value, const logdata::LogRecord& r) {
  return value == 0 ? " " : logdata::ReportText(value, logdata::GetInt(r, logdata::field::Mode));
}

}  // namespace

void FieldTextInto(const logdata::LogRecord& r, const DefinitionLine& line, const AskFunction& ask,
                   std::string& out) {
  // Several cases append, and Render passes the same buffer for every field, so old text has to go
  // first.
  out.clear();
  switch (line.field_code) {
    case kFieldCall:
      out.append(Raw(r, f::Call, static_cast<std::size_t>(LaidOutLength(line))));
      break;
    case kFieldName:
      out = logdata::NAMECAS2(Raw(r, f::Name, 10));
      break;
    case kFieldQth:
      out = logdata::NAMECAS2(Raw(r, f::Qth, 40));
      break;
    case kFieldMode:
      out = logdata::ModeName(logdata::GetInt(r, f::Mode));
      break;
    case kFieldFreq: {
      std::string_view freq = Raw(r, f::Freq, 9);
      // For an all-blank field the search returns npos; the min turns that into the whole length,
      // since removing more than the view holds is undefined.
      freq.remove_prefix(std::min(freq.find_first_not_of(' '), freq.size()));
      while (!freq.empty() && freq.back() == ' ') freq.remove_suffix(1);
      // Right-aligned in nine columns: "14025.0" gets two blanks in front. Raw gave at most nine
      // characters, so the subtraction cannot wrap.
      out.append(9 - freq.size(), ' ').append(freq);
      break;
    }
    case kFieldDate: {
      const std::string_view d = Raw(r, f::Date, 6);
      // "060195" becomes "06/01/95". The field must hold at least four characters, because substr
      // throws when its start lies past the end.
      out.append(d.substr(0, 2))
          .append("/")
          .append(d.substr(2, 2))
          .append("/")
          .append(d.substr(4, 2));
      break;
    }
    case kFieldTime: {
      const std::string_view t = Raw(r, f::Time, 4);
      out.append(t.substr(0, 2)).append(":").append(t.substr(2, 2));
      break;
    }
    case kFieldComment:
      out.append(Raw(r, f::Cmnt, 100));
      break;
    case kFieldRcvRst:
      out = Rst(logdata::GetInt(r, f::RcvRST), r);
      break;
    case kFieldSntRst:
      out = Rst(logdata::GetInt(r, f::SntRST), r);
      break;
    case kFieldLiteral:
      out.append(line.value, 0, std::min<std::size_t>(line.value.size(), LaidOutLength(line)));
      break;
    case kFieldAsk:
      // Calling an empty std::function throws, so without one the field stays empty and its
      // columns print as blanks.
      if (ask) out = ask();
      break;
    default:
      break;
  }
}

std::string FieldText(const logdata::LogRecord& r, const DefinitionLine& line,
                      const AskFunction& ask) {
  std::string out;
  FieldTextInto(r, line, ask, out);
  return out;
}

namespace {

bool Prints(int code) {
  // Codes 1 to 10 are tested as one range. This has to agree with the cases of FieldTextInto.
  return (code >= kFieldCall && code <= kFieldSntRst) || code == kFieldLiteral || code == kFieldAsk;
}

}  // namespace

RecordRenderer::RecordRenderer(const ReportDefinition& definition, const ReportLayout& layout)
    : margin_(layout.Margin()) {
  const bool dbl = definition.options.border == kDoubleHorizontal;
  for (int b = 0; b < kOutputLines; ++b) {
    const std::string& mask = layout.masks[static_cast<std::size_t>(b)];
    used_[static_cast<std::size_t>(b)] = !mask.empty();
    std::vector<Segment>& plan = plans_[static_cast<std::size_t>(b)];
    for (std::size_t i = 0; i < mask.size();) {
      const char m = mask[i];
      const int k = FieldOfMark(m);
      if (k == 0) {
        if (m == 'B')
          plan.push_back({static_cast<char>(dbl ? 186 : 179)});
        else if (m == 'V')
          plan.push_back({definition.options.vertical});
        else if (m == ' ')
          plan.push_back({' '});
        ++i;
        continue;
      }
      std::size_t run = 0;
      while (i + run < mask.size() && mask[i + run] == m) ++run;
      const DefinitionLine& line = definition.lines[static_cast<std::size_t>(k - 1)];
      // A run whose code does not print adds no columns, so what follows moves left. A run of 120
      // marks is kept as 100 columns, yet all 120 marks are passed over.
      if (Prints(line.field_code)) plan.push_back({' ', &line, std::min(run, kFieldBuffer)});
      i += run;
    }
  }
}

void RecordRenderer::Render(const logdata::LogRecord& record, const AskFunction& ask,
                            std::array<std::string, kOutputLines>& out) {
  for (int b = 0; b < kOutputLines; ++b) {
    std::string& line = out[static_cast<std::size_t>(b)];
    line.clear();
    // An empty mask leaves the line empty, while a mask without any segment still prints the
    // margin.
    if (!used_[static_cast<std::size_t>(b)]) continue;
    line += margin_;
    for (const Segment& s : plans_[static_cast<std::size_t>(b)]) {
      if (!s.line) {
        line += s.character;
        continue;
      }
      FieldTextInto(record, *s.line, ask, text_);
      // In ten columns "06/01/95" gets two blanks behind it; in five it is cut to "06/01".
      const std::size_t n = std::min(text_.size(), s.columns);
      line.append(text_, 0, n).append(s.columns - n, ' ');
    }
  }
}

std::array<std::string, kOutputLines> RenderRecord(const logdata::LogRecord& record,
                                                   const ReportDefinition& definition,
                                                   const ReportLayout& layout,
                                                   const AskFunction& ask) {
  std::array<std::string, kOutputLines> out;
  RecordRenderer(definition, layout).Render(record, ask, out);
  return out;
}

}  // namespace kesto::reports
