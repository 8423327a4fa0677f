/*
 * Turns an add intent into its fixed 540-byte record and back. Both directions use the same
 * offsets and the same check sum over the bytes before kSumOffset, so a change of layout must be
 * made in both. The decoder tests length, tag, sum and state before it fills in an intent, and
 * then whether the numbers agree with each other.
 */
#include "logbook/add_intent.h"

#include <algorithm>
#include <cstring>

#include "logdata/log_record.h"

namespace kesto::logbook {
namespace {

constexpr char kTag[8] = {'K', 'E', 'S', 'T', 'O', 'A', 'D', 'D'};
constexpr std::size_t kSumOffset = 536;

std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// The lowest byte goes first: 0x0102 with size 2 is stored as 02 01.
void PutLe(std::uint8_t* at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLe(const std::uint8_t* at, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return value;
}

}  // namespace

std::array<std::uint8_t, kAddIntentLength> EncodeAddIntent(const AddIntent& intent) {
  // The zero fill matters: bytes 9 to 11 are not written again, and the decoder refuses a record
  // in which they are not zero.
  std::array<std::uint8_t, kAddIntentLength> bytes{};
  std::memcpy(bytes.data(), kTag, sizeof kTag);
  bytes[8] = static_cast<std::uint8_t>(intent.state);
  PutLe(&bytes[12], static_cast<std::uint32_t>(intent.first_record), 4);
  PutLe(&bytes[16], static_cast<std::uint64_t>(intent.log_length), 8);
  const auto counters = EncodeQslCounters(intent.counters);
  std::copy(counters.begin(), counters.end(), bytes.begin() + 24);
  PutLe(&bytes[kSumOffset], Fnv1a(std::span(bytes).first(kSumOffset)), 4);
  return bytes;
}

std::optional<AddIntent> DecodeAddIntent(std::span<const std::uint8_t> bytes, std::string* why) {
  auto damaged = [why](const char* text) -> std::optional<AddIntent> {
    if (why != nullptr) *why = text;
    return std::nullopt;
  };
  if (bytes.empty()) return AddIntent{};
  if (bytes.size() != kAddIntentLength) return damaged("it is not 540 bytes long");
  if (!std::equal(std::begin(kTag), std::end(kTag), bytes.begin()))
    return damaged("it does not begin with KESTOADD");
  if (GetLe(&bytes[kSumOffset], 4) != Fnv1a(bytes.first(kSumOffset)))
    return damaged("its check sum is wrong");
  // Tested before the cast below, so the enum takes no value outside its three.
  if (bytes[8] > 2 || bytes[9] != 0 || bytes[10] != 0 || bytes[11] != 0)
    return damaged("its state is unknown");
  AddIntent intent;
  intent.state = static_cast<AddIntent::State>(bytes[8]);
  intent.first_record = static_cast<std::int32_t>(GetLe(&bytes[12], 4));
  intent.log_length = static_cast<std::int64_t>(GetLe(&bytes[16], 8));
  const auto rl = static_cast<std::int64_t>(logdata::kRecordLength);
  // A log of 1000 bytes is five records of 200, so the add must start at record 6. A done intent
  // is exempt: a default one holds zeros here and would fail.
  if (intent.state != AddIntent::State::kDone &&
      (intent.log_length < rl || intent.log_length % rl != 0 ||
       intent.first_record != intent.log_length / rl + 1))
    return damaged("its first record does not follow the log's length");
  std::array<std::uint8_t, kQslStatsRecordLength> counters{};
  std::copy_n(bytes.begin() + 24, counters.size(), counters.begin());
  intent.counters = DecodeQslCounters(counters);
  return intent;
}

}  // namespace kesto::logbook
