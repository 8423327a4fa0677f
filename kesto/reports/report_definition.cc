/*
 * Converts report definitions between their file text and ReportDefinition, and checks such text
 * for oddities. ParseDefinition and ReadDefinitionFile differ only in where the lines come from;
 * both hand them to DefinitionReader::Feed, which holds the reading rules. DefinitionText is the
 * reverse, and WriteDefinitionFile stores its result. CheckDefinitionText walks the text on its
 * own without a reader, so a key added to Feed has to be added to its key tables and to
 * DefinitionText too.
 */
#include "kesto/reports/report_definition.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kesto/output/replacing_file.h"
#include "logdata/numbers.h"
#include "logdata/text_helpers.h"
#include "platform/files/text_file.h"

namespace kesto::reports {
namespace {

std::int16_t Number16(std::string_view text) {
  double value = logdata::NumericValue(text);
  // Clamping leaves NaN as it is, and converting NaN or an out-of-range double to an integer is
  // undefined, so both steps come before the cast. 40000 becomes 32767.
  if (std::isnan(value)) return 0;
  value = std::clamp(value, -32768.0, 32767.0);
  return static_cast<std::int16_t>(value);
}

char FirstCharacter(std::string_view value) { return value.empty() ? ' ' : value.front(); }

std::string Capped(std::string_view text) {
  return std::string(text.substr(0, std::min(text.size(), kMaxOptionText)));
}

std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

}  // namespace

DefinitionLine NewDefinitionLine() {
  DefinitionLine line;
  // Since the field code is not 0, DefinitionText writes the line out even before it is edited.
  line.line_code = kFieldNew;
  line.field_code = kFieldNew;
  return line;
}

std::string ValueText(std::string_view text) { return Padded(text, kValueWidth); }

void DefinitionReader::Feed(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  // The "=" stays part of the key, and only the first one splits the line: "Title=A=B" has the
  // value "A=B". A blank before the "=" also belongs to the key, so "Page =" matches nothing.
  const std::string key = logdata::UpperCase(line.substr(0, equals + 1));
  const std::string_view value = line.substr(equals + 1);
  ReportOptions& o = definition_.options;

  if (key == "TITLE=") {
    o.title = Capped(value);
  } else if (key == "CPI=") {
    o.cpi = Capped(value);
  } else if (key == "HEADINGS=") {
    // The whole value must be "Y"; "y" or "Y" with a space behind it turns headings off.
    o.headings = value == "Y" ? 1 : 0;
  } else if (key == "BORDER=") {
    o.border = FirstCharacter(value);
  } else if (key == "HORIZONTAL=") {
    o.horizontal = FirstCharacter(value);
  } else if (key == "VERTICAL=") {
    o.vertical = FirstCharacter(value);
  } else if (key == "PAGE=") {
    o.page = FirstCharacter(value);
  } else if (key == "FF=") {
    o.form_feeds = FirstCharacter(value);
  } else if (key == "MARGIN=") {
    o.margin = Number16(value);
  } else if (key == "LINE=") {
    if (definition_.lines.size() < capacity_) {
      definition_.lines.emplace_back();
      // Adding a line may move the earlier ones in memory, so the pointer is taken again after
      // each addition.
      current_ = &definition_.lines.back();
      current_->line_code = Number16(value);
    } else {
      ++definition_.lines_left_out;
      // Without a current line, the keys that follow are dropped instead of overwriting the last
      // line that was kept.
      current_ = nullptr;
    }
  } else if (current_) {
    if (key == "FIELD=") {
      current_->field_code = Number16(value);
    } else if (key == "LEN=") {
      current_->length = Number16(value);
    } else if (key == "SORT=") {
      current_->sort_number = Number16(value);
    } else if (key == "OP=") {
      current_->operator_code = Number16(value);
    } else if (key == "VALUE=") {
      current_->value = ValueText(value);
    }
  }
}

ReportDefinition ParseDefinition(std::string_view text, std::size_t capacity) {
  DefinitionReader reader(capacity);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    reader.Feed(text.substr(0, end));
    // Text without a final line feed ends here. Going on would add 1 to npos, which wraps to 0,
    // and the same line would be fed forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return reader.Take();
}

std::optional<ReportDefinition> ReadDefinitionFile(std::string_view path, std::size_t capacity) {
  std::optional<platform::TextReader> file = platform::TextReader::Open(path);
  if (!file) return std::nullopt;
  DefinitionReader reader(capacity);
  std::string line;
  while (file->ReadLine(line)) reader.Feed(line);
  // Take moves the definition out, so the reader must not be fed afterwards.
  return reader.Take();
}

std::string DefinitionText(const ReportDefinition& definition) {
  const ReportOptions& o = definition.options;
  std::string out;
  auto put = [&out](std::string_view key, std::string_view value) {
    out.append(key).append(value).append("\r\n");
  };
  put("Title=", Padded(o.title, kStoredTitleWidth));
  put("Headings=", o.headings == 1 ? "Y" : "N");
  put("Border=", std::string(1, o.border));
  put("Horizontal=", std::string(1, o.horizontal));
  put("Vertical=", std::string(1, o.vertical));
  put("Page=", std::string(1, o.page));
  put("Margin=", std::to_string(o.margin));
  put("FF=", std::string(1, o.form_feeds));
  if (!o.cpi.empty()) put("CPI=", o.cpi);
  for (const DefinitionLine& line : definition.lines) {
    // An empty line is left out of the text, so reading the text back can give fewer lines than
    // the definition had.
    if (line.field_code == 0) continue;
    put("Line=", std::to_string(line.line_code));
    put("Field=", std::to_string(line.field_code));
    put("Len=", std::to_string(line.length));
    put("Sort=", std::to_string(line.sort_number));
    put("Op=", std::to_string(line.operator_code));
    // The value is fitted again, because the field is a plain string that other code can set to
    // any length.
    put("Value=", ValueText(line.value));
  }
  return out;
}

void WriteDefinitionFile(std::string_view name, const ReportDefinition& definition) {
  output::ReplacingFile file(std::string(name) + ".rdf");
  file.Write(DefinitionText(definition));
  file.Commit();
}

std::vector<std::string> CheckDefinitionText(std::string_view text, std::size_t capacity) {
  static const char* const kOptionKeys[] = {
      "TITLE=", "HEADINGS=", "BORDER=", "HORIZONTAL=", "VERTICAL=",
      "PAGE=",  "MARGIN=",   "FF=",     "CPI="};
  static const char* const kLineKeys[] = {"LINE=", "FIELD=", "LEN=", "SORT=", "OP=", "VALUE="};
  auto is_one_of = [](const std::string& key, const auto& keys) {
    for (const char* k : keys) {
      if (key == k) return true;
    }
    return false;
  };
  auto whole_16_bit = [](std::string_view v) {
    std::size_t i = v.size() > 0 && v[0] == '-' ? 1 : 0;
    // Refuses an empty value and a lone "-". The limit of six digits comes before stol, so the
    // number fits even a 32-bit long; "0000001" is therefore reported although its value is small.
    if (i == v.size() || v.size() - i > 6) return false;
    for (; i < v.size(); ++i) {
      if (v[i] < '0' || v[i] > '9') return false;
    }
    const long n = std::stol(std::string(v));
    return n >= -32768 && n <= 32767;
  };
  std::vector<std::string> problems;
  std::size_t lines = 0;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The text moves on before any of the checks, because several of them continue with the next
    // line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string at = "line " + std::to_string(number) + ": ";
    // A missing CR is reported, but the rest of the line is still checked.
    if (line.empty() || line.back() != '\r') {
      problems.push_back(at + "does not end with CR LF");
    } else {
      line.remove_suffix(1);
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problems.push_back(at + "no \"=\"; skipped");
      continue;
    }
    const std::string key = logdata::UpperCase(line.substr(0, equals + 1));
    const std::string_view value = line.substr(equals + 1);
    if (is_one_of(key, kOptionKeys)) {
      if (key == "MARGIN=" && !whole_16_bit(value)) {
        problems.push_back(at + "the margin is not a whole 16-bit number");
      }
      // Option keys are accepted at any place, even between the keys of a definition line, just as
      // Feed takes them.
      continue;
    }
    if (!is_one_of(key, kLineKeys)) {
      problems.push_back(at + "unknown key " + key + "; ignored");
      continue;
    }
    // Lines past the capacity are counted as well, so the message can give their number. With a
    // capacity of 20, the 21st "LINE=" gets one message and its other keys get none.
    if (key == "LINE=") ++lines;
    if (lines == 0) {
      problems.push_back(at + key + " before the first LINE=; ignored");
    } else if (lines > capacity) {
      if (key == "LINE=") {
        problems.push_back(at + "definition line " + std::to_string(lines) + " is past the " +
                           std::to_string(capacity) + " read; left out");
      }
    } else if (key == "VALUE=") {
      if (value.size() > kValueWidth) problems.push_back(at + "value longer than 40; cut");
    } else if (!whole_16_bit(value)) {
      // Reached by the line keys other than "VALUE=". Feed would still read such a value, as its
      // leading number or 0.
      problems.push_back(at + key + " is not a whole 16-bit number");
    }
  }
  return problems;
}

bool DefinitionNameValid(std::string_view name) {
  if (name.empty() || name.size() > 13) return false;
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  // Two dots in a row are refused anywhere in the name, so "a..b" fails while "a.b" passes.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Where char is signed, code page 437 letters above 127 are negative and would fail the test
    // for control characters; as unsigned values they pass.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 32 || u == 127) return false;
  }
  return true;
}

}  // namespace kesto::reports
