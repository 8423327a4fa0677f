#include "kesto/reports/record_render.h"

#include <algorithm>

#include "logdata/mode_codes.h"
#include "logdata/text_helpers.h"

namespace kesto::reports {
namespace {

namespace f = logdata::field;

constexpr std::size_t kFieldBuffer = 100;

std::string Prefix(const logdata::LogRecord& r, logdata::TextField field, std::size_t n) {
  std::string_view raw = logdata::RawText(r, field);
  return std::string(raw.substr(0, std::min(n, raw.size())));
}

std::string Rst(std::int16_t value) { return value == 0 ? " " : std::to_string(value); }

}  // namespace

std::string FieldText(const logdata::LogRecord& r, const DefinitionLine& line,
                      const AskFunction& ask) {
  switch (line.field_code) {
    case kFieldCall:
      return Prefix(r, f::Call, static_cast<std::size_t>(LaidOutLength(line)));
    case kFieldName:
      return logdata::NAMECAS2(Prefix(r, f::Name, 10));
    case kFieldQth:
      return logdata::NAMECAS2(Prefix(r, f::Qth, 40));
    case kFieldMode:
      return logdata::ModeName(logdata::GetInt(r, f::Mode));
    case kFieldFreq: {
      const std::string freq = logdata::TrimBoth(Prefix(r, f::Freq, 9));
      return std::string(9 - std::min<std::size_t>(freq.size(), 9), ' ') + freq;
    }
    case kFieldDate: {
      const std::string d = Prefix(r, f::Date, 6);
      return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
    }
    case kFieldTime: {
      const std::string t = Prefix(r, f::Time, 4);
      return t.substr(0, 2) + ":" + t.substr(2, 2);
    }
    case kFieldComment:
      return Prefix(r, f::Cmnt, 100);
    case kFieldRcvRst:
      return Rst(logdata::GetInt(r, f::RcvRST));
    case kFieldSntRst:
      return Rst(logdata::GetInt(r, f::SntRST));
    case kFieldLiteral:
      return line.value.substr(0, std::min<std::size_t>(line.value.size(), LaidOutLength(line)));
    case kFieldAsk:
      return ask ? ask() : "";
    default:
      return "";
  }
}

std::array<std::string, kOutputLines> RenderRecord(const logdata::LogRecord& record,
                                                   const ReportDefinition& definition,
                                                   const ReportLayout& layout,
                                                   const AskFunction& ask) {
  std::array<std::string, kOutputLines> out;
  const bool dbl = definition.options.border == kDoubleHorizontal;
  const char vertical = definition.options.vertical;
  const std::string margin = layout.Margin();
  for (int b = 0; b < kOutputLines; ++b) {
    const std::string& mask = layout.masks[b];
    if (mask.empty()) continue;
    std::string line = margin;
    for (std::size_t i = 0; i < mask.size();) {
      const char m = mask[i];
      const int k = FieldOfMark(m);
      if (k == 0) {
        if (m == 'B')
          line += static_cast<char>(dbl ? 186 : 179);
        else if (m == 'V')
          line += vertical;
        else if (m == ' ')
          line += ' ';
        ++i;
        continue;
      }
      std::size_t run = 0;
      while (i + run < mask.size() && mask[i + run] == m) ++run;
      const int code = definition.lines[k - 1].field_code;
      const bool prints = (code >= kFieldCall && code <= kFieldSntRst) || code == kFieldLiteral ||
                          code == kFieldAsk;
      if (prints) {
        std::string text = FieldText(record, definition.lines[k - 1], ask);
        text.resize(kFieldBuffer, ' ');
        line.append(text, 0, std::min(run, kFieldBuffer));
      }
      i += run;
    }
    out[b] = std::move(line);
  }
  return out;
}

}  // namespace kesto::reports
