/*
 * Builds, checks and appends the checksummed entries that hold a contact's extra fields. On the
 * writing side OpenEntry, the field bytes and CloseEntry build entries in a string, which
 * AppendToCompanion puts after the last good entry of the file. On the reading side
 * CompanionScanner checks an entry completely before yielding it, and Companion maps the file,
 * scans it once and keeps the offset of the latest entry per record, so lookups decode without
 * checking again. ClearCompanionFrom and CarryCompanionFields join both sides: load, build new
 * entries, append. Stored entries are not edited; a later one replaces an earlier one by its
 * position.
 */
#include "logdata/log_companion.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"

namespace kesto::logdata {
namespace {

constexpr std::string_view kMagic = "KESTOADX";
constexpr std::uint32_t kVersion = 1;
// StampOf and FindRaw must read the same place, bytes 186 to 197 of the record; entries already
// stored stop matching if it moves.
constexpr std::size_t kStampOffset = 186;
constexpr std::size_t kEntryFixed = 4 + 12 + 2;  // record, stamp, count
constexpr std::size_t kMinEntry = kMinCompanionEntry;
static_assert(kMinEntry == kEntryFixed + 4);  // and the checksum

// Put together from single bytes, so it needs no alignment. The casts come before the shifts
// because a byte promoted to int and shifted by 24 could reach the sign bit.
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Low byte first: 22 is appended as the bytes 22, 0, 0, 0.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i) & 0xFF);
}

// The table of the reflected polynomial 0x82F63B78, for processors without
// the CRC32 instruction.
struct CrcTable {
  std::array<std::uint32_t, 256> t{};
  CrcTable() {
    // Each slot holds what eight shift steps make of one byte value. For 0x80, seven steps only
    // shift it down to 1; the eighth shifts that bit out and leaves 0x82F63B78.
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0x82F63B78u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
  }
};

// Takes and returns the running register as it is; the inversions at both ends are left to Crc32c.
std::uint32_t Crc32cBytes(std::uint32_t c, const std::uint8_t* p, std::size_t size) {
  static const CrcTable table;
  for (; size > 0; --size) c = table.t[(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c;
}

#if defined(__x86_64__)
// The attribute allows the instruction in this function alone, so it may be called only after the
// processor check in Crc32c.
__attribute__((target("sse4.2"))) std::uint32_t Crc32cInstruction(std::uint32_t c,
                                                                  const std::uint8_t* p,
                                                                  std::size_t size) {
  std::uint64_t c64 = c;
  // Words first, then single bytes: 20 bytes take two word steps and four byte steps. memcpy reads
  // a word at any alignment, and x86's low-byte-first order makes one word step equal to eight
  // byte steps.
  for (; size >= 8; size -= 8, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    c64 = __builtin_ia32_crc32di(c64, word);
  }
  c = static_cast<std::uint32_t>(c64);
  for (; size > 0; --size) c = __builtin_ia32_crc32qi(c, *p++);
  return c;
}
#endif

// The size test comes first to keep Get32 inside the image. The header's last 4 bytes are not
// compared.
bool HeaderOk(std::string_view image) {
  if (image.size() < kCompanionHeaderSize || image.substr(0, 8) != kMagic) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(image.data());
  return Get32(p + 8) == kVersion;
}

// Returns -1 in two cases: `path` is left alone when no file is found and set when the open fails.
// Callers pass an empty path and tell the cases apart by it.
int OpenRead(std::string_view name, std::string& path) {
  std::optional<std::string> found = platform::FindFile(name);
  if (!found) return -1;
  path = *found;
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// One write may take fewer bytes than asked, so the rest is offered again; a call interrupted by a
// signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so one is supplied for the message Failed makes.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A torn append leaves only a prefix of its entries, so nothing whole can
// follow the torn one; a whole entry further on means the bytes at `from`
// are damage, not a kill's leftovers.
bool WholeEntryFollows(const std::uint8_t* base, std::size_t size, std::size_t from) {
  // Tries each later byte offset, since a wrong size gives no hint where the next entry starts.
  // The bound leaves room for the smallest entry, 26 bytes with its size word.
  for (std::size_t p = from + 1; p + 4 + kMinEntry <= size; ++p) {
    const std::uint32_t s = Get32(base + p);
    // Must precede the checksum: it keeps the reads below inside the buffer.
    if (s < kMinEntry || s > kMaxCompanionEntry || s > size - p - 4) continue;
    if (Crc32c(base + p + 4, s - 4) == Get32(base + p + s)) return true;
  }
  return false;
}

// Reads errno, so it has to run before ::close or another call can change it.
std::string Failed(std::string_view what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

}  // namespace

// The register starts as all ones and is inverted at the end. Both variants give the same value,
// so a file written on one processor checks on another; empty data gives 0.
std::uint32_t Crc32c(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
#if defined(__x86_64__)
  static const bool instruction = __builtin_cpu_supports("sse4.2");
  if (instruction) return ~Crc32cInstruction(0xFFFFFFFFu, p, size);
#endif
  return ~Crc32cBytes(0xFFFFFFFFu, p, size);
}

CompanionStamp StampOf(const LogRecord& stored) {
  CompanionStamp stamp;
  std::memcpy(stamp.data(), stored.data() + kStampOffset, stamp.size());
  return stamp;
}

bool IsCompanionName(std::string_view name) {
  if (name.empty() || name.size() > kMaxCompanionName) return false;
  // Bytes from 0x80 up fail either way: as negative values in the first test where char is signed,
  // in the second where it is not.
  for (char c : name) {
    if (c <= ' ' || c > '~' || (c >= 'a' && c <= 'z') || c == ':' || c == '<' || c == '>' ||
        c == ',')
      return false;
  }
  return true;
}

std::string CompanionHeader() {
  std::string out(kMagic);
  Put32(out, kVersion);
  Put32(out, 0);
  return out;
}

namespace {

// Opens an entry at the end of `out`; CloseEntry sets its size and checksum.
std::size_t OpenEntry(std::string& out, std::int32_t record, const CompanionStamp& stamp,
                      std::size_t count) {
  // An offset and not a pointer, because appending can move the string's storage.
  const std::size_t start = out.size();
  // Zero holds the place of the size until CloseEntry knows it.
  Put32(out, 0);
  Put32(out, static_cast<std::uint32_t>(record));
  out.append(reinterpret_cast<const char*>(stamp.data()), stamp.size());
  out += static_cast<char>(count & 0xFF);
  out += static_cast<char>(count >> 8 & 0xFF);
  return start;
}

// The checksum covers what follows the size word, not the size itself. Without fields that is 18
// bytes; with the checksum added the entry is 26 bytes long and its size is 26 - 4 = 22,
// kMinEntry.
void CloseEntry(std::string& out, std::size_t start) {
  const std::uint32_t crc = Crc32c(out.data() + start + 4, out.size() - start - 4);
  Put32(out, crc);
  const std::uint32_t size = static_cast<std::uint32_t>(out.size() - start - 4);
  for (int i = 0; i < 4; ++i) out[start + i] = static_cast<char>(size >> (8 * i) & 0xFF);
}

}  // namespace

// A 4-byte name with a 6-byte value takes 1 + 4 + 4 + 6 = 15 bytes. The name's length has to fit
// one byte, which the limit in IsCompanionName ensures.
void AppendCompanionFields(std::string& out, const CompanionFields& fields) {
  for (const CompanionField& f : fields) {
    out += static_cast<char>(f.name.size());
    out += f.name;
    Put32(out, static_cast<std::uint32_t>(f.value.size()));
    out += f.value;
  }
}

void AppendCompanionEntry(std::string& out, std::int32_t record, const CompanionStamp& stamp,
                          const CompanionFields& fields) {
  const std::size_t start = OpenEntry(out, record, stamp, fields.size());
  AppendCompanionFields(out, fields);
  CloseEntry(out, start);
}

// `count` must be the number of fields in `fields`, as the scanner refuses bytes left over.
// `fields` must not view `out`, whose storage OpenEntry can move.
void AppendCompanionEntryRaw(std::string& out, std::int32_t record, const CompanionStamp& stamp,
                             std::string_view fields, std::uint16_t count) {
  const std::size_t start = OpenEntry(out, record, stamp, count);
  out += fields;
  CloseEntry(out, start);
}

// Keeps only a view: the image must outlive the scanner and the entries it yields. After a wrong
// header pos_ stays 0.
CompanionScanner::CompanionScanner(std::string_view image) : image_(image) {
  if (!HeaderOk(image)) {
    fault_ = "byte 0: not a companion file of this version (\"KESTOADX\" 1)";
    return;
  }
  pos_ = kCompanionHeaderSize;
}

// pos_ moves only past an entry that passed every check, so valid_end() is the end of the last
// good one. When this returns false, `entry` may be partly filled and is not to be used.
bool CompanionScanner::Next(Entry& entry) {
  if (!fault_.empty() || torn_ || pos_ >= image_.size()) return false;
  const auto* base = reinterpret_cast<const std::uint8_t*>(image_.data());
  const std::size_t left = image_.size() - pos_;
  const auto fail = [&](const std::string& why) {
    fault_ = "byte " + std::to_string(pos_) + ": " + why;
    return false;
  };
  if (left < 4) {
    torn_ = true;
    return false;
  }
  const std::uint32_t size = Get32(base + pos_);
  const bool sane = size >= kMinEntry && size <= kMaxCompanionEntry;
  if ((size == 0 || (sane && size > left - 4))) {
    // Zeros where the size goes, or a size past the end: what a kill in the
    // middle of an append leaves, unless something whole follows.
    if (WholeEntryFollows(base, image_.size(), pos_))
      return fail("an entry size of " + std::to_string(size) + " with entries after it");
    torn_ = true;
    return false;
  }
  // A nonzero size outside the limits counts as damage even at the end of the file, unlike a size
  // that merely runs past it.
  if (!sane) return fail("an entry size of " + std::to_string(size));
  const std::uint8_t* p = base + pos_ + 4;
  // Only an entry that ends exactly at the image's end can be an append cut short; a wrong
  // checksum with bytes after it is damage.
  const bool last = size == left - 4;
  if (Crc32c(p, size - 4) != Get32(p + size - 4)) {
    if (last) {
      torn_ = true;
      return false;
    }
    return fail("the entry's checksum is wrong");
  }
  entry.offset = pos_;
  entry.record = static_cast<std::int32_t>(Get32(p));
  std::memcpy(entry.stamp.data(), p + 4, entry.stamp.size());
  // p is past the size word: record at 0, stamp at 4, count at 16, fields at 18.
  entry.count = static_cast<std::uint16_t>(p[16] | p[17] << 8);
  entry.fields =
      std::string_view(reinterpret_cast<const char*>(p + kEntryFixed), size - kEntryFixed - 4);
  // Companion::Load sizes its array by this number, so the upper limit also bounds that memory.
  if (entry.record < 2 || entry.record > kMaxCompanionRecord)
    return fail("record number " + std::to_string(entry.record));
  // The fields must fill the entry exactly, with names as stored.
  std::string_view rest = entry.fields;
  for (std::uint16_t i = 0; i < entry.count; ++i) {
    if (rest.empty()) return fail("field " + std::to_string(i + 1) + " runs past the entry");
    const std::size_t n = static_cast<unsigned char>(rest[0]);
    if (rest.size() < 1 + n + 4 || !IsCompanionName(rest.substr(1, n)))
      return fail("field " + std::to_string(i + 1) + " has no valid name");
    const std::uint32_t v = Get32(reinterpret_cast<const std::uint8_t*>(rest.data()) + 1 + n);
    // The test before ensures the subtraction cannot wrap below zero; adding v to a position is
    // avoided.
    if (v > rest.size() - 1 - n - 4)
      return fail("field " + std::to_string(i + 1) + " runs past the entry");
    rest.remove_prefix(1 + n + 4 + v);
  }
  if (!rest.empty()) return fail("bytes after the entry's last field");
  pos_ += 4 + size;
  return true;
}

// Does no bounds checks of its own, so the entry must have passed Next. The views last only as
// long as the image or mapping.
CompanionFields FieldsOf(const CompanionScanner::Entry& entry) {
  CompanionFields fields;
  fields.reserve(entry.count);
  std::string_view rest = entry.fields;
  for (std::uint16_t i = 0; i < entry.count; ++i) {
    const std::size_t n = static_cast<unsigned char>(rest[0]);
    const std::uint32_t v = Get32(reinterpret_cast<const std::uint8_t*>(rest.data()) + 1 + n);
    fields.push_back({rest.substr(1, n), rest.substr(1 + n + 4, v)});
    rest.remove_prefix(1 + n + 4 + v);
  }
  return fields;
}

Companion::~Companion() { Unmap(); }

// Leaves an empty state, so calling it again does nothing. Views handed out by Find and FindRaw
// end here.
void Companion::Unmap() {
  if (data_ != nullptr && size_ > 0) ::munmap(const_cast<std::uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

bool Companion::Load(std::string& error) {
  Unmap();
  exists_ = damaged_ = false;
  valid_end_ = entries_ = 0;
  latest_.clear();
  std::string path;
  const int fd = OpenRead(kCompanionFileName, path);
  if (fd < 0) {
    // No path means no file was found, which is an empty companion and not an error.
    if (path.empty()) return true;
    error = Failed("cannot open", path);
    return false;
  }
  exists_ = true;
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = Failed("cannot read", path);
    ::close(fd);
    return false;
  }
  size_ = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of 0, so an empty file keeps data_ null.
  if (size_ > 0) {
    void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      size_ = 0;
      error = Failed("cannot read", path);
      ::close(fd);
      return false;
    }
    data_ = static_cast<const std::uint8_t*>(map);
  }
  ::close(fd);
  // A kill while the file was being made can leave part of its header.
  if (size_ < kCompanionHeaderSize &&
      CompanionHeader().compare(0, size_, reinterpret_cast<const char*>(data_), size_) == 0)
    return true;
  CompanionScanner scanner(std::string_view(reinterpret_cast<const char*>(data_), size_));
  CompanionScanner::Entry e;
  while (scanner.Next(e)) {
    const auto r = static_cast<std::size_t>(e.record);
    // Growing by half spares a reallocation per entry when numbers rise: with 100 slots, record
    // 100 makes max(101, 166) = 166. New slots are 0, meaning no entry.
    if (r >= latest_.size()) latest_.resize(std::max(r + 1, latest_.size() * 3 / 2 + 16), 0);
    // The first entry, at offset 16, is kept as 17, leaving 0 free for none. A later entry for the
    // same record overwrites the slot.
    latest_[r] = e.offset + 1;
    ++entries_;
  }
  // Set before the damage test, so valid_bytes() covers the good entries even when this returns
  // false.
  valid_end_ = scanner.valid_end();
  if (scanner.damaged()) {
    damaged_ = true;
    error = path + " is damaged at " + scanner.fault();
    return false;
  }
  return true;
}

bool Companion::FindRaw(std::int32_t record, const LogRecord& stored, std::string_view& fields,
                        std::uint16_t& count) const {
  if (record < 0 || static_cast<std::size_t>(record) >= latest_.size()) return false;
  const std::uint64_t at = latest_[static_cast<std::size_t>(record)];
  if (at == 0) return false;
  const std::uint8_t* p = data_ + at - 1;
  // Offsets here count from the size word: stamp at 8, count at 20, fields at 22.
  if (std::memcmp(p + 8, stored.data() + kStampOffset, 12) != 0) return false;
  const std::uint32_t size = Get32(p);
  count = static_cast<std::uint16_t>(p[20] | p[21] << 8);
  fields =
      std::string_view(reinterpret_cast<const char*>(p + 4 + kEntryFixed), size - kEntryFixed - 4);
  // An entry without fields is a clearing and reads like no entry.
  return count > 0;
}

CompanionFields Companion::Find(std::int32_t record, const LogRecord& stored) const {
  CompanionScanner::Entry e;
  if (!FindRaw(record, stored, e.fields, e.count)) return {};
  return FieldsOf(e);
}

bool AppendToCompanion(std::string_view entries, std::string& error) {
  std::string path;
  // Opened only to learn the name of an existing file; a new name is made when there is none.
  int fd = OpenRead(kCompanionFileName, path);
  if (fd >= 0) ::close(fd);
  if (path.empty()) path = platform::NameForWrite(kCompanionFileName);
  fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Failed("cannot open", path);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error = Failed("cannot read", path);
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  std::size_t end = 0;
  if (size < kCompanionHeaderSize) {
    // New, or a kill cut its header short: nothing in it yet.
    std::string header = CompanionHeader();
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, header)) {
      error = Failed("cannot write", path);
      ::close(fd);
      return false;
    }
    end = kCompanionHeaderSize;
  } else {
    // Walk the sizes to the last entry; only it can be torn.
    std::string head(kCompanionHeaderSize, '\0');
    if (::pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) ||
        !HeaderOk(head)) {
      error = path + " is not a companion file of this version";
      ::close(fd);
      return false;
    }
    end = kCompanionHeaderSize;
    // 0 means no entry was passed, since the header occupies that offset.
    std::size_t last = 0;
    std::uint8_t word[4];
    bool damaged = false;
    while (end + 4 <= size && ::pread(fd, word, 4, static_cast<off_t>(end)) == 4) {
      const std::uint32_t s = Get32(word);
      // The same split as in CompanionScanner::Next. A failed read of the rest counts as damage,
      // so nothing is cut on its account.
      if (s == 0 || (s >= kMinEntry && s <= kMaxCompanionEntry && s > size - end - 4)) {
        std::string rest(size - end, '\0');
        damaged =
            ::pread(fd, rest.data(), rest.size(), static_cast<off_t>(end)) !=
                static_cast<ssize_t>(rest.size()) ||
            WholeEntryFollows(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size(), 0);
        break;
      }
      if (s < kMinEntry || s > kMaxCompanionEntry) {
        damaged = true;
        break;
      }
      last = end;
      end += 4 + s;
    }
    if (damaged) {
      error = path + " is damaged at byte " + std::to_string(end) + "; see idxtool check " +
              std::string(kCompanionFileName);
      ::close(fd);
      return false;
    }
    // The sizes add up to the file's end, so the last entry's checksum decides. A wrong one moves
    // `end` back to that entry's start, and it is cut off below.
    if (end == size && last != 0) {
      std::string bytes(end - last, '\0');
      if (::pread(fd, bytes.data(), bytes.size(), static_cast<off_t>(last)) !=
              static_cast<ssize_t>(bytes.size()) ||
          Crc32c(bytes.data() + 4, bytes.size() - 8) !=
              Get32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size() - 4))
        end = last;
    }
    // The cut must come before the append: a whole entry after a torn one would read as damage.
    if (end != size && ::ftruncate(fd, static_cast<off_t>(end)) != 0) {
      error = Failed("cannot cut the torn end of", path);
      ::close(fd);
      return false;
    }
  }
  const bool ok = ::lseek(fd, static_cast<off_t>(end), SEEK_SET) >= 0 && WriteAll(fd, entries);
  if (!ok) {
    // Built before the ftruncate below can change errno.
    error = Failed("cannot write", path);
    // A partial entry is cut off again: the file stays as it was.
    if (::ftruncate(fd, static_cast<off_t>(end)) != 0) {
    }
  }
  ::close(fd);
  return ok;
}

bool ClearCompanionFrom(std::int32_t first, std::string& error) {
  if (!platform::FindFile(kCompanionFileName)) return true;
  Companion companion;
  if (!companion.Load(error)) return false;
  std::string entries;
  // Starts at 2 because the scanner takes a lower number as damage. The zero stamp does no harm:
  // with no fields, FindRaw returns false whether or not it matches.
  for (std::int32_t n = std::max(first, 2); n <= companion.LastRecord(); ++n)
    if (companion.HasEntry(n)) AppendCompanionEntry(entries, n, CompanionStamp{}, {});
  return entries.empty() || AppendToCompanion(entries, error);
}

bool CarryCompanionFields(std::int32_t record, const LogRecord& old_stored,
                          const LogRecord& new_stored, std::string& error) {
  // With an unchanged stamp the stored entry still matches, so nothing is appended.
  if (StampOf(old_stored) == StampOf(new_stored) || !platform::FindFile(kCompanionFileName))
    return true;
  Companion companion;
  if (!companion.Load(error)) return false;
  std::string_view fields;
  std::uint16_t count = 0;
  if (!companion.FindRaw(record, old_stored, fields, count)) return true;
  std::string entry;
  // `fields` views the mapping held by `companion`; the bytes are copied into `entry` before the
  // file is written.
  AppendCompanionEntryRaw(entry, record, StampOf(new_stored), fields, count);
  return AppendToCompanion(entry, error);
}

bool WriteCompanionWorkFile(std::span<const std::string_view> parts, std::string& error) {
  platform::WorkFile work(kCompanionWorkName);
  // The parts are joined in the order given, so the header has to come first.
  for (std::string_view part : parts) work.Append(part);
  return work.Finish(true, &error);
}

}  // namespace kesto::logdata
