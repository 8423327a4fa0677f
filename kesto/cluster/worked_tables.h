#ifndef KESTO_KESTO_CLUSTER_WORKED_TABLES_H_
#define KESTO_KESTO_CLUSTER_WORKED_TABLES_H_

// What the log says about a call on a frequency, for the cluster window and
// the add form: the DXCC country (the DXCC window's look-up with its "/"
// rules), and from tables built once per log change, the bands each country
// was worked on in each class of modes and how often and when each call was
// worked. A spot is then judged with a few hash probes, never a log scan.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kesto/awards/dxcc_file.h"
#include "kesto/awards/dxcc_search.h"
#include "kesto/awards/mode_class.h"
#include "logdata/log_file.h"
#include "logdata/mapped_log.h"

namespace kesto::cluster {

enum class Mark {
  kWorked,  // the country on this band in this class, and the station before
  kNew,     // the country never in this class of modes
  kBand,    // the country in this class, not on this band
  kCall,    // the station itself never
};

// "NEW", "BAND", "CALL" or "".
std::string_view MarkText(Mark mark);

struct CallHistory {
  std::uint32_t count = 0;
  std::int32_t last = 0;  // yyyymmdd of the latest contact, 0 when unknown
};

struct Judgement {
  int country = 0;     // 0: no country of DXCC.DAT
  std::string prefix;  // the DXCC.DAT prefix that placed it, without blanks
  int band = 0;        // BandIndex
  awards::ModeClass mode_class = awards::ModeClass::kAll;
  Mark mark = Mark::kCall;
  std::optional<CallHistory> history;
};

class WorkedTables {
 public:
  // Without a country list (nullopt) only the calls are judged.
  explicit WorkedTables(std::optional<awards::DxccFile> dxcc);
  WorkedTables(const WorkedTables&) = delete;
  WorkedTables& operator=(const WorkedTables&) = delete;

  // Brings the tables up to the log `log` (open on the file `file_name`):
  // built afresh when a contact was written over (LogFile::rewrites moved),
  // only the new records read when contacts were appended. True when the
  // tables changed.
  bool Refresh(const logdata::LogFile& log, std::string_view file_name = logdata::kLogFileName);
  // One slice of Refresh: at most `budget` records read. True when the
  // tables are up to the log; `changed` is set when they moved.
  bool Step(const logdata::LogFile& log, std::int32_t budget, bool& changed,
            std::string_view file_name = logdata::kLogFileName);

  // Counts one contact (what Refresh does for each stored one).
  void AddContact(std::string_view call, std::string_view qth, std::string_view mmddyy, double khz,
                  std::int16_t mode);

  // The mark of `call` heard on `khz` on the date `yymmdd`.
  Judgement Judge(std::string_view call, double khz, std::string_view yymmdd) const;

  // The country of a call on a date (0: none); its name case-kept.
  int CountryOf(std::string_view call, std::string_view yymmdd) const;
  std::string CountryName(int country) const;

  std::int32_t records_read() const { return records_read_; }
  std::size_t distinct_calls() const { return calls_.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  void Clear();
  void ReadRecords(std::string_view file_name, std::int32_t from, std::int32_t to);
  void CountStored(const logdata::LogRecord& stored);

  std::optional<awards::DxccFile> dxcc_;
  std::unique_ptr<awards::DxccSearch> search_;
  // Per country: a band mask (bit = band index) for all modes, voice, CW and
  // digital, the ModeClass numbers 1-3 and 0 for all.
  std::vector<std::array<std::uint16_t, 4>> worked_;
  std::unordered_map<std::string, CallHistory, TextHash, std::equal_to<>> calls_;
  std::unique_ptr<logdata::MappedLog> mapped_;  // while a build goes on
  bool built_ = false;
  std::uint64_t rewrites_ = 0;
  std::int32_t records_read_ = 0;  // records 2..records_read_ are counted
};

// The contact date "mmddyy" (or a legacy "mm/dd/yy") as "yymmdd"; "" when
// it holds no six digits.
std::string ContactYymmdd(std::string_view mmddyy);

}  // namespace kesto::cluster

#endif  // KESTO_KESTO_CLUSTER_WORKED_TABLES_H_
