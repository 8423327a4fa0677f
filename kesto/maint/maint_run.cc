#include "kesto/maint/maint_run.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "index/index_builder.h"
#include "index/log_keys.h"
#include "kesto/maint/key_index_builder.h"
#include "kesto/maint/prefix_text.h"
#include "kesto/maint/resequenced.h"
#include "kesto/maint/sort_line.h"
#include "logbook/qsl_delta.h"
#include "logbook/qsl_stats_file.h"
#include "logdata/log_companion.h"
#include "logdata/log_file.h"
#include "logdata/log_replacement.h"
#include "logdata/mapped_log.h"
#include "logdata/numbers.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/devices/child_program.h"
#include "platform/devices/in_parallel.h"
#include "platform/devices/ordered_blocks.h"
#include "platform/files/background_work_file.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/log_lock.h"

namespace kesto::maint {
namespace {

namespace field = logdata::field;
using logdata::LogRecord;

constexpr std::string_view kScratch = "SCRATCH";

constexpr std::string_view kTitle = "Log File Maintenance";
// Progress lines are redrawn every so many records: a screen update per
// record would cost more than the record.
constexpr std::int32_t kProgressStep = 8192;
// Passes 1 and 2 make their lines in blocks of this many.
constexpr std::size_t kBlockLines = 8192;

// Threads for the passes and the index's sort: all but one of the
// machine's, at most six.
std::size_t Workers() {
  const unsigned cores = platform::UsableProcessors();
  return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, 6);
}

// Items 0 .. count - 1 in blocks of kBlockLines: make(first, end, block) on
// the workers, join(first, end, block) here in item order; join leaves the
// block ready for the next make.
template <typename Block, typename Make, typename Join>
void InOrderedBlocks(std::size_t count, Make make, Join join) {
  const std::size_t blocks = (count + kBlockLines - 1) / kBlockLines;
  const auto first = [](std::size_t b) { return b * kBlockLines; };
  const auto end = [count](std::size_t b) { return std::min(count, (b + 1) * kBlockLines); };
  platform::MakeInOrder<Block>(
      blocks, static_cast<unsigned>(Workers()),
      [&](std::size_t b, Block& block) { make(first(b), end(b), block); },
      [&](std::size_t b, Block& block) {
        join(first(b), end(b), block);
        return true;
      });
}

using logdata::StoredText;

std::optional<std::int64_t> SizeOf(std::string_view name) {
  std::optional<std::string> path = platform::FindFile(name);
  struct stat st;
  if (!path || stat(path->c_str(), &st) != 0) return std::nullopt;
  return st.st_size;
}

std::optional<std::int64_t> SystemFreeBytes() {
  struct statvfs vfs;
  if (statvfs(".", &vfs) != 0) return std::nullopt;
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

class Run {
 public:
  Run(MaintProgress& progress, const MaintSettings& settings)
      : progress_(progress), settings_(settings) {}
  ~Run() = default;

  MaintOutcome Go() {
    std::optional<std::string> klaven =
        settings_.klaven ? settings_.klaven : platform::FindKlaven();
    if (!klaven) return Fail("KLAVEN not found", "");
    // The log stays locked for the whole run: KESTO holds the lock from its
    // start; a caller that holds none gets one here.
    platform::LogLock own_lock;
    if (platform::LogLock::Active() == nullptr &&
        own_lock.Take() == platform::LogLock::Status::kInUse) {
      return Fail(own_lock.InUseMessage(), kTitle);
    }
    std::string error;
    // A replacement a kill interrupted is finished before anything is read.
    if (logdata::FinishLogReplacement(&error) == logdata::FinishResult::kDamaged) {
      return Fail(error, kTitle);
    }
    RemoveWorkFiles();
    // Pass 1's workers bring in the pages of their own records.
    if (!log_.Open(logdata::kLogFileName, &error, logdata::MappedLog::Fill::kOnRead)) {
      return Fail(error, kTitle);
    }
    // The companion's entries follow their contacts to their new numbers; a
    // damaged one would lose what follows the damage, so the run refuses.
    if (!companion_.Load(error)) return Fail(error + ". Nothing was changed.", kTitle);
    if (std::optional<std::string> why = NoRoom()) return Fail(*why, kTitle);
    prefixes_ = PrefixText::Load();

    bool ok = PassOne(&error) && Sort(*klaven, &error) && PassTwo(&error) && PassThree(&error);
    // An index still being written when a pass failed is waited for.
    keys_.reset();
    if (!ok) companion_file_.reset();  // removed with the other work files
    std::string companion_error;
    if (!CompanionDone(&companion_error) && ok) {
      error = companion_error;
      ok = false;
    }
    log_.Close();
    if (ok && !logdata::ReplaceLogFiles(&error, companion_.exists())) {
      if (platform::FileExists(logdata::kIntentFileName)) {
        // Renames were begun: what is left is due in the intent file and
        // finished at the next start. Nothing may be removed now.
        MaintOutcome outcome = Fail("The new log files could not all be put in place (" + error +
                                        "). KESTO finishes this when it starts again.",
                                    kTitle);
        outcome.pending = true;
        return outcome;
      }
      ok = false;
    }
    if (!ok) {
      RemoveWorkFiles();
      return Fail(error + ". The log is unchanged.", kTitle);
    }
    platform::DeleteFile(kScratch);
    MaintOutcome outcome;
    outcome.replaced = true;
    outcome.records = new_count_;
    outcome.purged = purged_;
    return outcome;
  }

 private:
  MaintOutcome Fail(std::string message, std::string_view title) {
    for (int line : {kProgressPassLine, kProgressDetailLine, kProgressCountLine}) {
      progress_.Clear(line);
    }
    MaintOutcome outcome;
    outcome.message = std::move(message);
    outcome.title = std::string(title);
    return outcome;
  }

  // The work files need about the room of the log and its indexes again.
  std::optional<std::string> NoRoom() {
    std::int64_t need = static_cast<std::int64_t>(log_.count()) * logdata::kRecordLength;
    for (std::string_view name : {"KESTO.IDX", "QSL.IDX", "KESTO.ADX"})
      need += SizeOf(name).value_or(0);
    need += 2 * static_cast<std::int64_t>(log_.count()) * (kSortLineLength + 2);  // klaven's copy
    need += 64 * 1024;
    std::optional<std::int64_t> free =
        settings_.free_bytes ? settings_.free_bytes() : SystemFreeBytes();
    if (!free || *free >= need) return std::nullopt;
    return "Not enough free disk space for maintenance: it needs about " +
           std::to_string((need + 1023) / 1024) + " KB and " + std::to_string(*free / 1024) +
           " KB are free. Nothing was changed.";
  }

  // Pass 1's lines of a block of records, made on a worker thread.
  struct SortLines {
    std::string text;
    std::int64_t lines = 0;
    std::int32_t purged = 0;
  };

  void MakeSortLines(std::int32_t first, std::int32_t end, SortLines& out) const {
    for (std::int32_t r = first; r < end; ++r) {
      LogRecord record = log_.Record(r);
      if (HasLegacyStamp(record)) record = logdata::UnpackRecord(record).disk;
      if (logdata::IsDeleted(record)) {
        ++out.purged;
        continue;
      }
      std::string_view call = StoredText(record, field::Call).substr(0, 6);
      if (call.find_first_not_of(' ') == std::string_view::npos) continue;
      out.text += SortLine(StoredText(record, field::Date), StoredText(record, field::Time), r);
      out.text += "\r\n";
      ++out.lines;
    }
  }

  bool PassOne(std::string* error) {
    progress_.Show(kProgressPassLine, "Reading your log data");
    platform::WorkFile scratch(kScratch);
    scratch.Append(ControlSortLine() + "\r\n");
    lines_ = 1;
    // Records 2 on, as items from 0.
    const auto record = [](std::size_t item) { return static_cast<std::int32_t>(item + 2); };
    InOrderedBlocks<SortLines>(
        static_cast<std::size_t>(std::max(0, log_.count() - 1)),
        [&](std::size_t first, std::size_t end, SortLines& out) {
          MakeSortLines(record(first), record(end), out);
        },
        [&](std::size_t, std::size_t, SortLines& out) {
          scratch.Append(out.text);
          lines_ += out.lines;
          purged_ += out.purged;
          out.text.clear();
          out.lines = 0;
          out.purged = 0;
        });
    return scratch.Finish(false, error);
  }

  bool Sort(const std::string& klaven, std::string* error) {
    progress_.Clear(kProgressPassLine);
    progress_.Show(kProgressDetailLine, "Sorting log file pointers");
    std::string scratch = platform::NameForWrite(kScratch);
    int status = platform::RunChild({klaven, scratch, scratch});
    if (status != 0) {
      *error = status < 0 ? "KLAVEN could not be started: " + std::string(std::strerror(errno))
                          : "KLAVEN failed with exit status " + std::to_string(status);
      return false;
    }
    return ReadSorted(error);
  }

  // The sorted lines must be the lines written, in order: otherwise the new
  // log would lose or repeat contacts.
  bool ReadSorted(std::string* error) {
    std::ifstream in(platform::NameForWrite(kScratch), std::ios::binary | std::ios::ate);
    std::string text;
    if (in) {
      text.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
      in.seekg(0);
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      text.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    }
    order_.clear();
    order_.reserve(static_cast<size_t>(lines_));
    std::vector<bool> seen(static_cast<size_t>(log_.count()) + 1);
    std::string_view rest(text), previous;
    while (!rest.empty()) {
      size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::optional<std::int32_t> number = SortLineRecord(line);
      if (!number || *number < 1 || *number > log_.count() || seen[*number] || line < previous ||
          (order_.empty() && *number != 1)) {
        *error = "KLAVEN left SCRATCH damaged or unsorted (line " +
                 std::to_string(order_.size() + 1) + ")";
        return false;
      }
      seen[*number] = true;
      order_.push_back(*number);
      previous = line;
    }
    if (static_cast<std::int64_t>(order_.size()) != lines_) {
      *error = "KLAVEN left " + std::to_string(order_.size()) + " lines in SCRATCH instead of " +
               std::to_string(lines_);
      return false;
    }
    return true;
  }

  // What the statistics take of one contact: counted as a new one with its
  // QSL bits through the add form's update, with US or DX by the DXCC
  // prefixes and the frequency not rounded. The call is kept only when the
  // contact goes into QSL.IDX (which is only added to).
  struct Counted {
    std::string call;
    logbook::QslCounting counting;
    std::uint8_t bits = 0;
  };

  Counted CountingOf(const LogRecord& stored) const {
    Counted c;
    const std::string call = logdata::GetText(stored, field::Call);
    const double khz = logdata::NumericValue(logdata::GetText(stored, field::Freq));
    c.bits = logdata::GetByte(stored, field::QSL);
    c.counting = {!prefixes_.IsDx(call), khz, khz};
    if (logbook::RequestOpen(c.bits) || logbook::CardAwaited(c.bits)) c.call = call;
    return c;
  }

  // Pass 2's lines of a block, made on a worker thread: the new records,
  // their keys, their companion entries.
  struct NewRecords {
    std::vector<std::uint8_t> bytes;
    KeyIndexBuilder keys;
    std::string companion;  // the entries carried, under the new numbers
    std::vector<Counted> counted;  // the contacts' (record 1 has none)
  };

  void MakeNewRecords(std::size_t first, std::size_t end, NewRecords& block) const {
    block.bytes.resize((end - first) * logdata::kRecordLength);
    for (std::size_t i = first; i < end; ++i) {
      std::int32_t old = order_[i];
      LogRecord record = log_.Record(old);
      if (old != 1) {
        const LogRecord stored = record;
        record = Resequenced(record);
        block.keys.Add(record, static_cast<std::int32_t>(i + 1));
        block.counted.push_back(CountingOf(record));
        std::string_view fields;
        std::uint16_t count = 0;
        if (companion_.exists() && companion_.FindRaw(old, stored, fields, count)) {
          logdata::AppendCompanionEntryRaw(block.companion, static_cast<std::int32_t>(i + 1),
                                           logdata::StampOf(record), fields, count);
        }
      }
      std::copy(record.begin(), record.end(),
                block.bytes.begin() + static_cast<std::ptrdiff_t>((i - first) * record.size()));
    }
  }

  // The blocks are joined in order here: written to KESTO.DDD, their keys
  // and companion entries taken, and the statistics of their contacts
  // counted (from the very records KESTO.DDD receives) in record order.
  bool PassTwo(std::string* error) {
    progress_.Clear(kProgressDetailLine);
    progress_.Show(kProgressPassLine, "Generating re-sequenced log file");
    platform::WorkFile ddd("KESTO.DDD");
    ddd.WriteBackAsWritten();
    keys_ = std::make_unique<KeyIndexBuilder>();
    counters_ = {};
    // The companion goes to the disk on its own thread as its blocks come:
    // it is often larger than the log.
    if (companion_.exists()) {
      companion_file_.emplace(logdata::kCompanionWorkName);
      companion_file_->Append(logdata::CompanionHeader());
    }
    InOrderedBlocks<NewRecords>(
        order_.size(),
        [&](std::size_t first, std::size_t end, NewRecords& block) {
          MakeNewRecords(first, end, block);
        },
        [&](std::size_t first, std::size_t end, NewRecords& block) {
          for (std::size_t i = first; i < end; ++i) {
            if (i % kProgressStep == 0) {
              progress_.Show(kProgressDetailLine, std::to_string(order_[i]));
            }
          }
          ddd.Append(block.bytes.data(), block.bytes.size());
          std::int32_t r = static_cast<std::int32_t>(std::max<std::size_t>(first, 1) + 1);
          for (const Counted& c : block.counted) {
            logbook::CountRebuiltContact(counters_, requests_, c.call, c.counting, c.bits, r++);
          }
          block.counted.clear();
          keys_->Append(std::move(block.keys));
          if (companion_file_) companion_file_->Append(std::move(block.companion));
          block.companion.clear();
        });
    new_count_ = static_cast<std::int32_t>(order_.size());
    // The new index is written on its own thread meanwhile.
    keys_->StartWrite(platform::NameForWrite("SCRATCH.IDX"), static_cast<int>(Workers()));
    return ddd.Finish(true, error);
  }

  // What is left once the index is written: QSL.IDX and the statistics.
  bool PassThree(std::string* error) {
    progress_.Clear(kProgressDetailLine);
    progress_.Clear(kProgressPassLine);
    progress_.Show(kProgressPassLine, "Generating new index pointers");
    if (new_count_ >= 2) {
      progress_.Show(kProgressCountLine,
                     std::to_string(new_count_) + " of " + std::to_string(new_count_));
    }
    // QSL.IDX is written while the log index is still being written.
    if (!requests_.WriteFile(platform::NameForWrite("QSL.DDD"), error)) {
      *error = "cannot write the new index: " + *error;
      return false;
    }
    if (!keys_->Finish(error)) return false;
    platform::WorkFile stats("KESTOQSL.DDD");
    auto bytes = logbook::EncodeQslCounters(counters_);
    stats.Append(bytes.data(), bytes.size());
    return stats.Finish(true, error);
  }

  // Waits for the companion's writer and fsyncs; false with *error when a
  // write failed.
  bool CompanionDone(std::string* error) {
    if (!companion_file_) return true;
    const bool written = companion_file_->Finish(true, error);
    companion_file_.reset();
    return written;
  }


  MaintProgress& progress_;
  const MaintSettings& settings_;
  logdata::MappedLog log_;
  PrefixText prefixes_;
  std::int64_t lines_ = 0;
  std::vector<std::int32_t> order_;
  std::unique_ptr<KeyIndexBuilder> keys_;
  // The new QSL.IDX and KESTO.QSL, counted in pass 2.
  index::IndexBuilder requests_{false};
  logbook::QslCounters counters_{};
  logdata::Companion companion_;
  std::optional<platform::BackgroundWorkFile> companion_file_;
  std::int32_t new_count_ = 0;
  std::int32_t purged_ = 0;
};

}  // namespace

void RemoveWorkFiles() {
  for (std::string_view name : {kScratch, std::string_view("KESTO.DDD"),
                                std::string_view("SCRATCH.IDX"), std::string_view("QSL.DDD"),
                                std::string_view("KESTOQSL.DDD"), logdata::kCompanionWorkName}) {
    // One that a live run holds is not a leftover.
    platform::RemoveStaleWorkFile(name);
  }
}

MaintOutcome RunMaintenance(MaintProgress& progress, const MaintSettings& settings) {
  return Run(progress, settings).Go();
}

}  // namespace kesto::maint
