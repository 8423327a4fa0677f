#include "kesto-adif/log_import.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "adif/adi_pieces.h"
#include "adif/adi_reader.h"
#include "adif/contact_adif.h"
#include "index/idx.h"
#include "index/index_builder.h"
#include "index/log_index.h"
#include "index/log_keys.h"
#include "kesto-adif/log_files.h"
#include "kesto-adif/replacement_set.h"
#include "logbook/log_file_names.h"
#include "logbook/logbook.h"
#include "logbook/new_contacts_qsl.h"
#include "logdata/control_record.h"
#include "logdata/log_companion.h"
#include "logdata/log_file.h"
#include "logdata/log_replacement.h"
#include "logdata/record_codec.h"
#include "logdata/text_helpers.h"
#include "platform/devices/in_parallel.h"
#include "platform/devices/ordered_blocks.h"
#include "platform/files/file_names.h"
#include "platform/files/file_replacement.h"
#include "platform/files/log_lock.h"

namespace kesto::adif {
namespace {

namespace f = logdata::field;

// What makes two contacts the same: call, date, time to the minute, band.
struct ContactKey {
  std::array<char, 24> bytes{};
  bool operator==(const ContactKey&) const = default;
};

// `text` cut or padded with zeros to `width`, upper-cased when `upper`.
void Put(ContactKey& key, std::size_t& at, std::string_view text, std::size_t width,
         bool upper = false) {
  for (std::size_t i = 0; i < width; ++i)
    key.bytes[at + i] = i >= text.size() ? 0 : upper ? logdata::UpperCaseChar(text[i]) : text[i];
  at += width;
}

// A text field without the blanks around it, of either form.
std::string_view Trimmed(const logdata::LogRecord& r, logdata::TextField field) {
  return logdata::TrimLeft(logdata::TrimRight(logdata::StoredText(r, field)));
}

// `r` in memory or disk form, Date and Time already in their stored shape.
ContactKey KeyOf(const logdata::LogRecord& r) {
  ContactKey key;
  std::size_t at = 0;
  Put(key, at, Trimmed(r, f::Call), 13, /*upper=*/true);
  Put(key, at, Trimmed(r, f::Date), 6);
  Put(key, at, Trimmed(r, f::Time).substr(0, 4), 4);
  key.bytes[at] =
      static_cast<char>(BandOfStoredFreq(logdata::TrimRight(logdata::StoredText(r, f::Freq))));
  return key;
}

std::string Where(const ImportOptions& options, long line, std::size_t offset) {
  return options.file_name + ": line " + std::to_string(line) + ", byte " + std::to_string(offset) +
         ": ";
}

std::string Upper(std::string_view name) { return logdata::UpperCase(name); }

// The files the import writes, checked before anything is written.
std::string MissingFile(bool dry_run) {
  if (!platform::FindFile("KESTO.IDX"))
    return "there is no log index (KESTO.IDX) here; run vandrell in this directory to make it";
  if (!dry_run && !platform::FindFile(logbook::kQslIndexFileName))
    return "there is no QSL index (QSL.IDX) here; run vandrell in this directory to make it";
  return "";
}

// KESTO.IDX with the keys of `taken` (numbered from `first`) added, as
// SCRATCH.IDX, built whole (index::IndexBuilder): the keys already there keep
// their order, and each new key goes before the equal ones already there,
// as the add form's IdxAdd would put it. The builder puts the later added
// first among equal keys, so the present keys go in from the last to the
// first, then the new ones in contact order.
bool BuildIndexWith(const std::vector<logdata::LogRecord>& taken, std::int32_t first,
                    std::string& error) {
  struct Key {
    std::string text;
    std::int32_t record;
  };
  std::vector<Key> existing;
  index::IndexBuffers b;
  index::OpenKestoIdx(b);
  for (std::int32_t n = index::FirstKey(b); n != -1; n = index::NextKey(b)) {
    existing.push_back({index::IdxCurrentKey(b.slot), n});
  }
  index::CloseIndex(b);
  index::IndexBuilder built(true);
  for (auto k = existing.rbegin(); k != existing.rend(); ++k) built.Add(k->text, k->record);
  existing = {};
  // The new contacts' keys are made in blocks on the machine's threads and
  // joined in contact order, so the builder sees them as added one by one.
  const unsigned threads = std::clamp(platform::UsableProcessors(), 1u, 6u);
  struct Block {
    std::optional<index::IndexBuilder> keys;
    std::int32_t refused = 0;  // the first contact whose key was refused
  };
  constexpr std::size_t kContactsPerBlock = 65536;
  const std::size_t blocks = (taken.size() + kContactsPerBlock - 1) / kContactsPerBlock;
  const bool keyed = platform::MakeInOrder<Block>(
      blocks, threads,
      [&](std::size_t b, Block& block) {
        block.keys.emplace(true);
        block.refused = 0;
        const std::size_t end = std::min(taken.size(), (b + 1) * kContactsPerBlock);
        for (std::size_t i = b * kContactsPerBlock; i < end && block.refused == 0; ++i) {
          const std::int32_t n = first + static_cast<std::int32_t>(i);
          const index::LogKeys keys = index::AddFormKeys(taken[i]);
          bool added = block.keys->Add(keys.call, n);
          if (keys.name) added = block.keys->Add(*keys.name, n) && added;
          if (keys.qth) added = block.keys->Add(*keys.qth, n) && added;
          if (!added) block.refused = n;
        }
      },
      [&](std::size_t, Block& block) {
        if (block.refused != 0) {
          error = "the log index cannot take the key of contact " + std::to_string(block.refused);
          return false;
        }
        built.Append(std::move(*block.keys));
        return true;
      });
  if (!keyed) return false;
  if (!built.WriteFile(platform::NameForWrite("SCRATCH.IDX"), &error, true,
                      static_cast<int>(threads))) {
    error = "cannot write the new log index: " + error;
    return false;
  }
  return true;
}

// Work on a thread of its own, waited for by Wait() or at the end of the
// scope.
class Beside {
 public:
  explicit Beside(std::function<void()> work) : thread_(std::move(work)) {}
  ~Beside() { Wait(); }
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The four files of the log with the contacts `taken` added (their disk
// form `packed`), made beside the old ones as the maintenance run's work
// files and put in their place together. KESTO.DAT is written while
// `gathering` makes `taken`, the QSL statistics counted while the log index
// is built.
bool ReplaceWithAdded(logbook::Logbook& book, const StoredLog& log,
                      const std::vector<logdata::LogRecord>& taken, Beside& gathering,
                      const std::vector<std::span<const logdata::LogRecord>>& packed,
                      const std::vector<std::string_view>& companion_entries, std::string& error) {
  const std::int32_t first = log.RecordCount() + 1;
  const auto fail = RemoveReplacementWorkFiles;
  // The companion: its valid entries, then the new ones.
  logdata::Companion companion;
  if (!companion.Load(error)) return fail();
  const bool with_companion =
      companion.exists() || std::any_of(companion_entries.begin(), companion_entries.end(),
                                        [](std::string_view part) { return !part.empty(); });
  if (with_companion && !WriteCompanionWork(companion, companion_entries, error)) return fail();
  // KESTO.DAT goes to the disk while the indexes are made; it is fsynced
  // once they are written.
  std::optional<platform::WorkFile> dat(std::in_place, logdata::kReplacementPairs[0].work);
  dat->WriteBackAsWritten();
  dat->Append(log.Bytes(), static_cast<std::size_t>(log.RecordCount()) * logdata::kRecordLength);
  for (std::span<const logdata::LogRecord> run : packed) dat->Append(run.data(), run.size_bytes());
  if (!dat->Finish(false, &error)) return fail();
  gathering.Wait();
  logbook::NewContactsQsl statistics;
  Beside counting([&] { statistics.Count(taken, first); });
  if (!BuildIndexWith(taken, first, error)) return fail();
  counting.Wait();
  if (!statistics.WriteWorkFiles(error)) return fail();
  if (!dat->Finish(true, &error)) return fail();
  dat.reset();
  return PutWorkFilesInPlace(book, with_companion, error);
}

// The checking runs on the threads the machine has, up to twelve (past that
// the memory is the limit; the writing after it is one thread's), in pieces
// of no less than 1 MB.
constexpr std::size_t kLeastPiece = 1 << 20;
unsigned DefaultThreads() { return std::clamp(platform::UsableProcessors(), 1u, 12u); }

std::uint64_t HashOf(const ContactKey& key) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a, its high bits mixed down
  for (char c : key.bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h ^ (h >> 29);
}

// What the check found of a record that is not plain: a fault, or what the
// summary counts.
struct Note {
  ImportedContact contact;  // without its record
  std::string skipped;      // "CALL DATE" of a record skipped for its date
};

// One record of the file as the check found it.
struct Checked {
  ContactKey key;
  std::uint64_t hash = 0;
  std::size_t offset = 0;
  long line = 0;              // in its piece, from 1
  std::size_t fields_at = 0;  // its companion fields in the piece's `fields`
  std::size_t fields_size = 0;
  int field_count = 0;
  std::int32_t note = -1;  // its entry in the piece's `notes`, or none
  bool faulty = false;     // it cannot be taken (the note says why)
  bool duplicate = false;  // of a contact in the log or earlier in the file
};

// What the summary says of one piece, its lines counted in the file.
struct Tally {
  long read = 0, added = 0, duplicates = 0, companion_fields = 0;
  std::map<std::string, long> dropped, modes_in_comment;
  std::map<std::string, ImportSummary::Problem> problems, warnings;
  std::vector<std::string> skipped_dates;
};

// The records of one piece of the file.
struct Piece {
  std::vector<Checked> checked;
  // The records that can be taken (those not faulty), in both forms; none
  // on a dry run.
  std::vector<logdata::LogRecord> memory, packed;
  std::string fields;  // the companion fields of all of them
  std::vector<Note> notes;
  std::optional<AdiError> error;  // where the reader failed
  Tally tally;
  std::string entries;  // the companion entries of the contacts added
};

bool Skipped(const Note& note, const ImportOptions& options) {
  return note.contact.skippable && !options.strict;
}

// Checks the records of `reader` into `piece` (made anew); false at a
// record that refuses the file.
bool CheckPiece(AdiReader& reader, const std::string& station, const ImportOptions& options,
                std::size_t expected, Piece& piece) {
  piece = Piece{};
  piece.checked.reserve(expected);
  if (!options.dry_run) {
    piece.memory.reserve(expected);
    piece.packed.reserve(expected);
  }
  AdiRecord record;
  while (reader.Next(record)) {
    ImportedContact c = ContactOfAdif(record, station);
    Checked k;
    k.offset = record.offset;
    k.line = record.line;
    const auto note = [&](std::string skipped = {}) {
      k.note = static_cast<std::int32_t>(piece.notes.size());
      c.memory = {};
      piece.notes.push_back({std::move(c), std::move(skipped)});
    };
    if (!c.fault.empty()) {
      k.faulty = true;
      std::string skipped;
      if (c.skippable && !options.strict) {
        const AdiField* call = record.Find("CALL");
        const AdiField* date = record.Find("QSO_DATE");
        if (date == nullptr) date = record.Find("APP_KESTO_DATE");
        skipped = std::string(call ? call->value.substr(0, 20) : "") + " " +
                  std::string(date ? date->value.substr(0, 20) : "");
      }
      note(std::move(skipped));
      piece.checked.push_back(k);
      if (!Skipped(piece.notes.back(), options)) return false;
      continue;
    }
    k.key = KeyOf(c.memory);
    k.hash = HashOf(k.key);
    const logdata::LogRecord packed = logdata::PackRecord(c.memory);
    k.fields_at = piece.fields.size();
    k.field_count = AppendFieldsWithoutPlaceTo(record, c, packed, station, piece.fields);
    k.fields_size = piece.fields.size() - k.fields_at;
    if (k.fields_size + logdata::kMinCompanionEntry > logdata::kMaxCompanionEntry ||
        k.field_count > 65535) {
      c.fault =
          "the fields with no place in the record take more than the 1 MB that KESTO.ADX "
          "keeps of a contact";
      k.faulty = true;
      note();
      piece.checked.push_back(k);
      return false;
    }
    if (!options.dry_run) {
      piece.memory.push_back(c.memory);
      piece.packed.push_back(packed);
    }
    if (!c.dropped.empty() || !c.problems.empty() || !c.warnings.empty() ||
        !c.mode_in_comment.empty())
      note();
    piece.checked.push_back(k);
  }
  if (const AdiError* e = reader.error()) piece.error = *e;
  return true;
}

// The keys seen, by hash: open addressing, grown at half full.
class KeySet {
 public:
  // Room for `expected` keys without growing.
  explicit KeySet(std::size_t expected) {
    std::size_t size = 64;
    while (size < expected * 2) size *= 2;
    slots_.resize(size);
  }
  // False when an equal key is in already.
  bool Insert(const ContactKey* key, std::uint64_t hash) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.key == nullptr) {
        s = {hash, key};
        ++count_;
        return true;
      }
      if (s.hash == hash && *s.key == *key) return false;
    }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const ContactKey* key = nullptr;
  };
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    count_ = 0;
    for (const Slot& s : old)
      if (s.key != nullptr) Insert(s.key, s.hash);
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Marks the records of `pieces` equal to a live contact of `log` or to a
// record before them. Each thread looks after the keys of its share of the
// hashes, so an equal key is always seen by the same thread, in file order.
void MarkDuplicates(const StoredLog& log, std::vector<Piece>& pieces, unsigned threads) {
  struct Live {
    ContactKey key;
    std::uint64_t hash;
  };
  const std::size_t contacts = static_cast<std::size_t>(log.RecordCount() - 1);
  std::vector<std::vector<Live>> live((contacts + 65535) / 65536);
  platform::InParallel(live.size(), threads, [&](std::size_t part) {
    logdata::LogRecord scratch;
    const std::int32_t from = 2 + static_cast<std::int32_t>(part * 65536);
    const std::int32_t to = std::min(log.RecordCount(), from + 65535);
    for (std::int32_t n = from; n <= to; ++n) {
      if (log.Deleted(n)) continue;
      const ContactKey key = KeyOf(log.Contact(n, scratch));
      live[part].push_back({key, HashOf(key)});
    }
  });
  const std::size_t shares = std::max(1u, threads);
  std::size_t expected = 0;  // keys in all, about evenly shared
  for (const std::vector<Live>& part : live) expected += part.size();
  for (const Piece& piece : pieces) expected += piece.checked.size();
  platform::InParallel(shares, threads, [&](std::size_t share) {
    const auto mine = [&](std::uint64_t hash) { return (hash >> 40) % shares == share; };
    KeySet seen(expected / shares + expected / (shares * 8) + 16);
    for (const std::vector<Live>& part : live)
      for (const Live& l : part)
        if (mine(l.hash)) seen.Insert(&l.key, l.hash);
    for (Piece& piece : pieces)
      for (Checked& k : piece.checked)
        if (!k.faulty && mine(k.hash)) k.duplicate = !seen.Insert(&k.key, k.hash);
  });
}

void Count(std::map<std::string, ImportSummary::Problem>& into, const std::string& what,
           long line) {
  ImportSummary::Problem& entry = into[what];
  if (entry.count++ == 0) entry.first_line = line;
}

void Merge(ImportSummary::Problem& into, const ImportSummary::Problem& piece) {
  if (into.count == 0) into.first_line = piece.first_line;
  into.count += piece.count;
}

// The summary's share of each piece, and the companion entries of the
// contacts added, numbered from `first`.
void TallyPieces(std::vector<Piece>& pieces, const std::vector<AdiPiece>& spans, std::int32_t first,
                 const ImportOptions& options, unsigned threads) {
  std::vector<std::int32_t> firsts;
  for (const Piece& piece : pieces) {
    firsts.push_back(first);
    for (const Checked& k : piece.checked) first += !k.faulty && !k.duplicate;
  }
  platform::InParallel(pieces.size(), threads, [&](std::size_t i) {
    Piece& piece = pieces[i];
    Tally& t = piece.tally;
    const long line_base = spans[i].first_line - 1;
    std::int32_t number = firsts[i];
    std::size_t m = 0;
    for (const Checked& k : piece.checked) {
      ++t.read;
      const Note* note = k.note >= 0 ? &piece.notes[static_cast<std::size_t>(k.note)] : nullptr;
      if (k.faulty) {  // skipped for its date
        t.skipped_dates.push_back("line " + std::to_string(k.line + line_base) + ": " +
                                  note->skipped);
        continue;
      }
      const std::size_t at = m++;
      if (k.duplicate) {
        ++t.duplicates;
        continue;
      }
      ++t.added;
      if (note != nullptr) {
        const ImportedContact& c = note->contact;
        for (std::string_view name : c.dropped) ++t.dropped[Upper(name)];
        if (!c.mode_in_comment.empty()) ++t.modes_in_comment[c.mode_in_comment];
        for (const std::string& p : c.problems) Count(t.problems, p, k.line + line_base);
        for (const std::string& w : c.warnings) Count(t.warnings, w, k.line + line_base);
      }
      t.companion_fields += k.field_count;
      if (k.field_count > 0 && !options.dry_run)
        logdata::AppendCompanionEntryRaw(
            piece.entries, number, logdata::StampOf(piece.packed[at]),
            std::string_view(piece.fields).substr(k.fields_at, k.fields_size),
            static_cast<std::uint16_t>(k.field_count));
      ++number;
    }
  });
}

// The disk form of the contacts added (not faulty, not duplicates), as runs
// of the pieces' records.
std::vector<std::span<const logdata::LogRecord>> PackedRuns(const std::vector<Piece>& pieces) {
  std::vector<std::span<const logdata::LogRecord>> runs;
  for (const Piece& piece : pieces) {
    std::size_t m = 0, run = 0;
    for (const Checked& k : piece.checked) {
      if (k.faulty) continue;
      if (k.duplicate) {
        if (m > run) runs.emplace_back(piece.packed.data() + run, m - run);
        run = m + 1;
      }
      ++m;
    }
    if (m > run) runs.emplace_back(piece.packed.data() + run, m - run);
  }
  return runs;
}

// The memory form of the contacts added (not faulty, not duplicates), in
// order, copied on `threads` threads into `taken`, which has room for every
// record that can be taken; the pieces keep only their disk form.
void GatherTaken(std::vector<Piece>& pieces, unsigned threads,
                 std::vector<logdata::LogRecord>& taken) {
  std::vector<std::size_t> at{0};  // where each piece's go
  for (const Piece& piece : pieces) {
    std::size_t added = 0;
    for (const Checked& k : piece.checked) added += !k.faulty && !k.duplicate;
    at.push_back(at.back() + added);
  }
  platform::InParallel(pieces.size(), threads, [&](std::size_t i) {
    Piece& piece = pieces[i];
    std::size_t m = 0, to = at[i];
    for (const Checked& k : piece.checked) {
      if (k.faulty) continue;
      if (!k.duplicate) taken[to++] = piece.memory[m];
      ++m;
    }
    piece.memory = {};
  });
  taken.resize(at.back());
}

}  // namespace

ImportSummary ImportLog(std::string_view data, const ImportOptions& options) {
  ImportSummary summary;
  // One writer per log: the lock is held from before the duplicate check to
  // the last write, so no contact can come in between. A dry run writes
  // nothing and reads as any reader may.
  platform::LogLock lock;
  if (!options.dry_run) {
    switch (lock.Take()) {
      case platform::LogLock::Status::kHeld:
        break;
      case platform::LogLock::Status::kInUse:
        summary.fault = lock.InUseMessage();
        return summary;
      case platform::LogLock::Status::kNoLog:
        break;  // StoredLog says so below
    }
  }
  if (!FinishInterruptedReplacement(lock, summary.fault)) return summary;
  StoredLog log;
  if (!log.Open(summary.fault)) return summary;
  if (summary.fault = MissingFile(options.dry_run); !summary.fault.empty()) return summary;
  // The writer of the log: its open finishes (or undoes) an add that a kill
  // interrupted, before the duplicates are looked for.
  logbook::Logbook book;
  if (!options.dry_run) {
    logbook::OpenResult opened = book.OpenFiles();
    if (!opened.ok()) {
      summary.fault = opened.message;
      return summary;
    }
    summary.notices = std::move(opened.notices);
    if (!summary.notices.empty() && !log.Open(summary.fault)) return summary;
  }
  const logdata::LogRecord control = log.Record(1);
  const std::string station = logdata::UserCallBlank(control)
                                  ? std::string()
                                  : logdata::TrimBoth(logdata::UserCallText(control));

  // Check: every record, before anything is written, in pieces read on
  // several threads; the contacts to add are kept in memory and disk form
  // for the writing below.
  const unsigned threads = options.threads > 0 ? options.threads : DefaultThreads();
  const std::size_t piece_bytes =
      options.piece_bytes > 0 ? options.piece_bytes
                              : std::max<std::size_t>(kLeastPiece, data.size() / (threads * 8));
  std::vector<Piece> pieces(data.size() / std::max<std::size_t>(1, piece_bytes) + 1);
  // Records in a piece, at most (an ADI record of a contact is seldom under
  // 100 bytes): room that is never touched costs nothing.
  const std::size_t expected = std::min(piece_bytes, data.size()) / 100 + 16;
  const std::vector<AdiPiece> spans =
      ReadAdiInPieces(data, piece_bytes, threads, [&](std::size_t i, AdiReader& reader) {
        return CheckPiece(reader, station, options, expected, pieces[i]);
      });
  pieces.resize(spans.size());
  // The memory form of the contacts to add: room for every record that can
  // be taken, zeroed while the faults and the duplicates are looked for, then
  // filled while the summary is made and KESTO.DAT written.
  std::vector<logdata::LogRecord> taken;
  std::optional<Beside> room, gathering;
  if (!options.dry_run) {
    std::size_t takeable = 0;
    for (const Piece& piece : pieces) takeable += piece.memory.size();
    room.emplace([&taken, takeable] { taken.resize(takeable); });
  }
  // The first fault in the file refuses it.
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Piece& piece = pieces[i];
    const long line_base = spans[i].first_line - 1;
    if (!piece.checked.empty() && piece.checked.back().faulty) {
      const Checked& k = piece.checked.back();
      const Note& note = piece.notes[static_cast<std::size_t>(k.note)];
      if (!Skipped(note, options)) {
        summary.fault = Where(options, k.line + line_base, k.offset) + note.contact.fault;
        return summary;
      }
    }
    if (piece.error) {
      summary.fault =
          Where(options, piece.error->line + line_base, piece.error->offset) + piece.error->message;
      return summary;
    }
  }
  MarkDuplicates(log, pieces, threads);
  if (room) {
    gathering.emplace([&] {
      room->Wait();
      GatherTaken(pieces, threads, taken);
    });
  }
  TallyPieces(pieces, spans, log.RecordCount() + 1, options, threads);
  for (Piece& piece : pieces) {
    Tally& t = piece.tally;
    summary.read += t.read;
    summary.added += t.added;
    summary.duplicates += t.duplicates;
    summary.companion_fields += t.companion_fields;
    for (const auto& [name, count] : t.dropped) summary.dropped[name] += count;
    for (const auto& [mode, count] : t.modes_in_comment) summary.modes_in_comment[mode] += count;
    for (const auto& [what, p] : t.problems) Merge(summary.problems[what], p);
    for (const auto& [what, p] : t.warnings) Merge(summary.warnings[what], p);
    for (std::string& line : t.skipped_dates) summary.skipped_dates.push_back(std::move(line));
    t = Tally{};
  }
  if (options.dry_run || summary.added == 0) return summary;
  // The companion entries of the contacts added, as the pieces made them.
  std::vector<std::string_view> companion_entries;
  for (Piece& piece : pieces) {
    companion_entries.push_back(piece.entries);
    piece.fields = {};
  }
  // The disk form of the contacts to add, as runs of the pieces' records.
  const std::vector<std::span<const logdata::LogRecord>> packed = PackedRuns(pieces);
  // Write. A few contacts go in through the logbook as one add, so that after
  // a kill the next open completes the contacts written (and an import of
  // the same file again adds the rest). Many go in as one: the four files of the log are made
  // anew beside the old ones and replaced together (logdata/log_replacement.h),
  // so a kill leaves the old log or the new one.
  summary.first_record = log.RecordCount() + 1;
  const std::int32_t existing = log.RecordCount() - 1;
  if (static_cast<std::int64_t>(summary.added) * 16 < existing) {
    gathering->Wait();
    // The companion is checked before a contact goes in: a damaged one is
    // refused while the log is still as it was.
    logdata::Companion companion;
    if (!companion.Load(summary.fault)) return summary;
    // The companion's entries are part of the add: all of it or none.
    std::string entries;
    for (std::string_view part : companion_entries) entries += part;
    if (book.AddContacts(taken, entries) == 0) {
      summary.fault = book.last_error();
      summary.write_failed = true;
    }
    return summary;
  }
  // The one step reads and makes the files itself.
  book.CloseFiles();
  ReplaceWithAdded(book, log, taken, *gathering, packed, companion_entries, summary.fault);
  return summary;
}

std::string SummaryText(const ImportSummary& s, const ImportOptions& options) {
  std::string out;
  for (const std::string& notice : s.notices) out += "kesto-adif: " + notice + "\n";
  if (!s.fault.empty()) {
    out += "kesto-adif: " + s.fault + "\n";
    out += "kesto-adif: nothing was imported; the log is unchanged\n";
    return out;
  }
  out += "kesto-adif: " + options.file_name + ": " + std::to_string(s.read) + " records read\n";
  out +=
      std::string(options.dry_run ? "  would be added: " : "  added: ") + std::to_string(s.added);
  if (!options.dry_run && s.added > 0)
    out += " (records " + std::to_string(s.first_record) + " to " +
           std::to_string(s.first_record + s.added - 1) + ")";
  out += "\n  duplicates skipped: " + std::to_string(s.duplicates) + "\n";
  if (!s.skipped_dates.empty()) {
    out += "  skipped, a date the log cannot hold (1980 to 2079): " +
           std::to_string(s.skipped_dates.size()) + "\n";
    for (const std::string& line : s.skipped_dates) out += "    " + line + "\n";
  }
  if (!s.dropped.empty()) {
    out += "  fields with no place in the record, kept in KESTO.ADX:\n";
    for (const auto& [name, count] : s.dropped)
      out += "    " + name + ": " + std::to_string(count) + "\n";
  }
  if (!s.modes_in_comment.empty()) {
    out += "  modes without a code, kept at the end of the comment:\n";
    for (const auto& [mode, count] : s.modes_in_comment)
      out += "    [" + mode + "]: " + std::to_string(count) + "\n";
  }
  if (!s.problems.empty()) {
    out += "  problems:\n";
    for (const auto& [what, p] : s.problems)
      out += "    " + what + ": " + std::to_string(p.count) + " (first at line " +
             std::to_string(p.first_line) + ")\n";
  }
  if (!s.warnings.empty()) {
    out += "  warnings:\n";
    for (const auto& [what, p] : s.warnings)
      out += "    " + what + ": " + std::to_string(p.count) + " (first at line " +
             std::to_string(p.first_line) + ")\n";
  }
  if (options.dry_run) out += "  nothing written (--dry-run)\n";
  return out;
}

}  // namespace kesto::adif
