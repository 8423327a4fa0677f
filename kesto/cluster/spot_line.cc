/*
 * Turns the raw bytes of a cluster line into code page 437 text and reads a spot out of such text.
 * ParseSpotLine works from both ends: from the front it takes the head, the spotter up to its
 * colon, the frequency and the call, then from the back an optional locator and the time. What
 * remains in the middle is the comment, which is why that may hold free text. The first required
 * piece that does not fit ends the parse with nothing, and no state is kept between lines.
 */
#include "kesto/cluster/spot_line.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "logdata/text_helpers.h"
#include "platform/terminal/cp437.h"

namespace kesto::cluster {
namespace {

constexpr std::size_t kMaxCallLength = 13;  // the log's Call field
constexpr std::size_t kMaxSpotterLength = 16;
constexpr std::size_t kMaxCommentLength = 60;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The next word of `text` (blanks before it skipped), removed from `text`.
std::string_view TakeWord(std::string_view& text) {
  // When nothing but blanks is left, the word and `text` both end up empty; Frequency and Call
  // refuse an empty word.
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

// "HHMMZ" with a real time of day.
bool IsTime(std::string_view word) {
  if (word.size() != 5 || (word[4] != 'Z' && word[4] != 'z')) return false;
  for (int i = 0; i < 4; ++i) {
    if (!IsDigit(word[i])) return false;
  }
  // Any units digit of the minutes will do, so only their tens are checked: 2359Z passes, 2360Z
  // and 2400Z do not.
  return (word[0] - '0') * 10 + (word[1] - '0') < 24 && word[2] < '6';
}

// A Maidenhead locator of four or six characters ("FN20", "JO62qm").
bool IsLocator(std::string_view word) {
  if (word.size() != 4 && word.size() != 6) return false;
  auto field = [](char c) {
    c = logdata::UpperCaseChar(c);
    return c >= 'A' && c <= 'R';
  };
  auto sub = [](char c) {
    c = logdata::UpperCaseChar(c);
    return c >= 'A' && c <= 'X';
  };
  if (!field(word[0]) || !field(word[1]) || !IsDigit(word[2]) || !IsDigit(word[3])) return false;
  return word.size() == 4 || (sub(word[4]) && sub(word[5]));
}

// A frequency in kHz: digits with at most one point, within the radio
// spectrum an amateur uses (135.7 kHz to 250 GHz).
std::optional<double> Frequency(std::string_view word) {
  if (word.empty() || word.size() > 12) return std::nullopt;
  int points = 0;
  // The characters are checked first because from_chars would also take "1e5", "-7" or "inf".
  for (char c : word) {
    if (c == '.') {
      ++points;
    } else if (!IsDigit(c)) {
      return std::nullopt;
    }
  }
  if (points > 1 || word.front() == '.' || word.back() == '.') return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  // A frequency given in MHz, such as 14.025, falls below the lower bound and is refused.
  if (value < 100 || value > 250e6) return std::nullopt;
  return value;
}

// A call sign as the log stores it: letters, digits and "/", with a digit
// and a letter, at most 13 characters, upper-cased.
std::optional<std::string> Call(std::string_view word) {
  if (word.size() < 3 || word.size() > kMaxCallLength) return std::nullopt;
  std::string call;
  bool digit = false, letter = false;
  for (char c : word) {
    char u = logdata::UpperCaseChar(c);
    if (IsDigit(u)) {
      digit = true;
    } else if (IsUpper(u)) {
      letter = true;
    } else if (u != '/') {
      return std::nullopt;
    }
    call += u;
  }
  // Keeps words such as "TEST" or "599" from passing as a call, while "dl/w1abc" becomes
  // "DL/W1ABC".
  if (!digit || !letter || call.front() == '/' || call.back() == '/') return std::nullopt;
  return call;
}

bool IsSpotterCharacter(char c) {
  return IsDigit(c) || IsUpper(c) || (c >= 'a' && c <= 'z') || c == '/' || c == '-' || c == '#' ||
         c == '_';
}

// The code point of a UTF-8 sequence at `text[i]`, with its length in `length`;
// nothing when the bytes there are no valid (shortest, non-surrogate) UTF-8.
std::optional<char32_t> Utf8At(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  char32_t cp;
  std::size_t extra;
  // The smallest code point that needs this many bytes. A lower one was written too long: C0 AF
  // decodes to 2F, below 80, and is refused.
  char32_t least;
  if (lead < 0x80) {
    length = 1;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    cp = lead & 0x1F, extra = 1, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    cp = lead & 0x0F, extra = 2, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    cp = lead & 0x07, extra = 3, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (i + extra >= text.size()) return std::nullopt;
  for (std::size_t k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    // Each further byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 233, which is
    // E9.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  length = extra + 1;
  return cp;
}

}  // namespace

std::string ClusterText(std::string_view bytes) {
  bytes = bytes.substr(0, kMaxLineBytes);
  std::vector<char32_t> decoded;
  bool utf8 = true;
  for (std::size_t i = 0, length = 0; i < bytes.size(); i += length) {
    auto cp = Utf8At(bytes, i, length);
    if (!cp) {
      // One bad sequence settles it for the whole line: the characters decoded so far are dropped
      // and all its bytes are read as code page 437, so a line never mixes the two.
      utf8 = false;
      break;
    }
    decoded.push_back(*cp);
  }
  std::string text;
  text.reserve(bytes.size());
  auto put = [&text](std::uint8_t b) { text += (b < 32 || b == 127) ? ' ' : static_cast<char>(b); };
  if (!utf8) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c));
    return text;
  }
  for (char32_t cp : decoded) {
    if (cp < 0x80) {
      put(static_cast<std::uint8_t>(cp));
    } else {
      auto b = platform::UnicodeToCp437(cp);
      // A result below 32 would be blanked by `put`, so it becomes "?" like a character the code
      // page lacks.
      put(b && *b >= 32 ? *b : static_cast<std::uint8_t>('?'));
    }
  }
  return text;
}

std::optional<Spot> ParseSpotLine(std::string_view line) {
  line = TrimBlanks(line.substr(0, kMaxLineBytes));
  constexpr std::string_view kHead = "DX de ";
  if (line.size() < kHead.size()) return std::nullopt;
  for (std::size_t i = 0; i < kHead.size(); ++i) {
    if (logdata::UpperCaseChar(line[i]) != logdata::UpperCaseChar(kHead[i])) {
      return std::nullopt;
    }
  }
  std::string_view rest = line.substr(kHead.size());
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  // The colon, not a blank, ends the spotter, since the frequency may follow it directly. When the
  // first colon stands only in the comment, it lies too far along or leaves a blank in the
  // spotter, and the line is refused.
  std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > kMaxSpotterLength) {
    return std::nullopt;
  }
  Spot spot;
  std::string_view spotter = rest.substr(0, colon);
  for (char c : spotter) {
    if (!IsSpotterCharacter(c)) return std::nullopt;
  }
  spot.spotter = std::string(spotter);
  rest.remove_prefix(colon + 1);

  auto khz = Frequency(TakeWord(rest));
  if (!khz) return std::nullopt;
  spot.khz = *khz;
  auto call = Call(TakeWord(rest));
  if (!call) return std::nullopt;
  spot.call = *call;

  // From the end: an optional locator, then the time.
  rest = TrimBlanks(rest);
  auto last_word = [](std::string_view text) {
    std::size_t blank = text.find_last_of(" \t");
    return blank == std::string_view::npos ? text : text.substr(blank + 1);
  };
  std::string_view word = last_word(rest);
  // "CQ CQ 1234Z FN20" gives the locator FN20, then the time 1234Z, and leaves the comment "CQ
  // CQ". A locator counts only with a time before it; otherwise the word stays and fails as the
  // time.
  if (IsLocator(word)) {
    std::string_view before = TrimBlanks(rest.substr(0, rest.size() - word.size()));
    if (IsTime(last_word(before))) {
      spot.locator = std::string(word);
      rest = before;
      word = last_word(rest);
    }
  }
  if (!IsTime(word)) return std::nullopt;
  spot.time = std::string(word.substr(0, 4));
  rest = TrimBlanks(rest.substr(0, rest.size() - word.size()));
  // The cut at 60 can leave a blank at the end, so the tail is trimmed once more.
  spot.comment = std::string(rest.substr(0, kMaxCommentLength));
  while (!spot.comment.empty() && IsBlank(spot.comment.back())) spot.comment.pop_back();
  return spot;
}

}  // namespace kesto::cluster
