/*
 * Separates telnet commands from text, one received byte at a time. Feed runs the state machine,
 * and the bytes it finds to be text go to Data, which gathers them in line_ and hands the line
 * over at LF. The state, the verb and the line begun all outlive the call, so a command or a line
 * may be split between calls at any byte.
 */
#include "kesto/cluster/telnet_lines.h"

#include "kesto/cluster/spot_line.h"

namespace kesto::cluster {
namespace {

constexpr std::uint8_t kIac = 255;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kSe = 240;

}  // namespace

void TelnetLines::Data(std::uint8_t byte, const LineHandler& on_line) {
  if (byte == '\n') {
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // The view points into line_, which is cleared right after, so a handler must copy what it
    // keeps.
    on_line(line_);
    line_.clear();
    cutting_ = false;
    return;
  }
  if (byte == 0 || cutting_) return;
  if (line_.size() >= kMaxLineBytes) {
    cutting_ = true;
    return;
  }
  line_ += static_cast<char>(byte);
}

void TelnetLines::Feed(std::string_view bytes, std::string& replies, const LineHandler& on_line) {
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    switch (state_) {
      case State::kData:
        if (byte == kIac) {
          state_ = State::kCommand;
        } else {
          Data(byte, on_line);
        }
        break;
      case State::kCommand:
        state_ = State::kData;
        if (byte == kIac) {
          Data(byte, on_line);  // an escaped 255 is a data byte
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::kOption;
        } else if (byte == kSb) {
          state_ = State::kSub;
          sub_bytes_ = 0;
        }
        break;  // NOP, GA and the rest carry nothing for a line reader
      case State::kOption:
        state_ = State::kData;
        // IAC WILL 1 is answered IAC DONT 1, and the same offer again gets no answer.
        if (verb_ == kWill && !refused_will_[byte]) {
          refused_will_[byte] = true;
          replies += {static_cast<char>(kIac), static_cast<char>(kDont), static_cast<char>(byte)};
        } else if (verb_ == kDo && !refused_do_[byte]) {
          refused_do_[byte] = true;
          replies += {static_cast<char>(kIac), static_cast<char>(kWont), static_cast<char>(byte)};
        }
        break;  // WONT and DONT agree with what is already so
      case State::kSub:
        if (byte == kIac) {
          state_ = State::kSubCommand;
        } else if (++sub_bytes_ > kMaxLineBytes) {
          state_ = State::kData;
        }
        break;
      case State::kSubCommand:
        // Only SE ends it; a doubled 255 is part of its contents.
        state_ = byte == kSe ? State::kData : State::kSub;
        break;
    }
  }
}

}  // namespace kesto::cluster
