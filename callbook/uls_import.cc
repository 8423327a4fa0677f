/*
 * Builds or updates the offline book from a set of licence files. The HD and AM lines are read
 * first into two sorted tables, status and class by identifier, because an EN line carries
 * neither; the EN lines are then streamed, looked up in those tables and written. Both entry
 * points work through a BookWriter and end with Commit, so a run that fails earlier returns
 * without committing. Malformed lines are counted in the report and do not stop a run.
 */
#include "callbook/uls_import.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "callbook/book_entry.h"
#include "callbook/book_file.h"
#include "callbook/text_cp437.h"
#include "callbook/uls_records.h"

namespace kesto::callbook {
namespace {

constexpr std::string_view kEntities = "EN.dat";
constexpr std::string_view kHeaders = "HD.dat";
constexpr std::string_view kAmateurs = "AM.dat";

// A sorted table from unique system identifier to one byte.
class UsiTable {
 public:
  // Only appends. Find searches by halves and needs the rows sorted, so Seal must come between the
  // last Add and the first Find.
  void Add(std::uint32_t usi, char value) { rows_.emplace_back(usi, value); }
  // Sorts; of equal identifiers the last added wins.
  void Seal() {
    // The sort must be stable: equal identifiers keep the order in which they were added, and the
    // loop below lets the later one overwrite. Rows (7, A) and (7, C) leave (7, C).
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::uint32_t, char>> unique;
    unique.reserve(rows_.size());
    for (const auto& row : rows_) {
      if (!unique.empty() && unique.back().first == row.first) {
        unique.back() = row;
      } else {
        unique.push_back(row);
      }
    }
    rows_ = std::move(unique);
    rows_.shrink_to_fit();
  }
  // Null means that the identifier has no row. The pointer leads into the table and holds only
  // until the table is next changed.
  const char* Find(std::uint32_t usi) const {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), usi,
                               [](const auto& row, std::uint32_t u) { return row.first < u; });
    return it != rows_.end() && it->first == usi ? &it->second : nullptr;
  }
  const std::vector<std::pair<std::uint32_t, char>>& rows() const { return rows_; }

 private:
  std::vector<std::pair<std::uint32_t, char>> rows_;
};

void NoteMalformed(ImportReport& report, std::string_view member, std::int64_t number,
                   const std::string& why) {
  // The count goes on after the list of problems is full, so it can exceed the number of messages.
  ++report.malformed_lines;
  if (report.problems.size() < ImportReport::kMaxProblemsListed) {
    report.problems.push_back(std::string(member) + " line " + std::to_string(number) + ": " + why);
  }
}

bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Reads every line of `member` with `parse`, handing each good record to
// `use`; a malformed line is noted and skipped.
template <typename Record, typename Use>
bool ReadMember(UlsSource& source, std::string_view member,
                std::string (*parse)(std::string_view, Record&), ImportReport& report,
                std::string* error, Use use) {
  // The visitor returns nothing and so cannot stop the reading; a `use` that has failed must
  // ignore the records that follow. False comes only from the source, not from malformed lines.
  return source.ForEachLine(
      member,
      [&](std::string_view line, std::int64_t number) {
        if (Blank(line)) return;
        Record record;
        std::string why = parse(line, record);
        if (!why.empty()) {
          NoteMalformed(report, member, number, why);
          return;
        }
        use(record);
      },
      error);
}

BookEntry EntryOf(const EnRecord& en) {
  BookEntry e;
  e.surname = ToCp437(en.last_name);
  e.given_name = ToCp437(en.first_name);
  // Clubs have no personal names, so the entity name takes the surname's place. One personal name
  // is enough to keep it out.
  if (e.surname.empty() && e.given_name.empty()) e.surname = ToCp437(en.entity_name);
  e.street = ToCp437(en.street);
  // The PO box only stands in for a street that is empty after conversion; when both are given,
  // the street wins.
  if (e.street.empty() && !en.po_box.empty()) e.street = "PO Box " + ToCp437(en.po_box);
  e.city = ToCp437(en.city);
  e.state = ToCp437(en.state);
  e.zip = ToCp437(en.zip.substr(0, 5));  // ZIP+4 as the five-digit ZIP
  return e;
}

// The licensee's own entity; other entity types (contacts, transferees)
// describe someone else.
bool IsLicensee(const EnRecord& en) { return en.entity_type.empty() || en.entity_type == "L"; }

std::string ClassText(char c) { return c == ' ' ? "" : std::string(1, c); }

bool NeedMembers(UlsSource& source, std::initializer_list<std::string_view> members,
                 std::string* error) {
  for (std::string_view m : members) {
    if (!source.Has(m)) {
      *error = std::string(m) + " is missing: not a set of licence files";
      return false;
    }
  }
  return true;
}

// The licence status of every HD line and the class of every AM line (AM.dat
// may be missing: clubs' and old sets' classes stay blank).
bool ReadStatusesAndClasses(UlsSource& source, ImportReport& report, std::string* error,
                            UsiTable& statuses, UsiTable& classes) {
  // Checked before anything is read or written, so an incomplete set is refused without touching
  // the book.
  if (!NeedMembers(source, {kEntities, kHeaders}, error)) return false;
  bool ok = ReadMember<HdRecord>(source, kHeaders, ParseHd, report, error,
                                 [&](const HdRecord& hd) { statuses.Add(hd.usi, hd.status); });
  if (!ok) return false;
  statuses.Seal();
  if (source.Has(kAmateurs)) {
    ok = ReadMember<AmRecord>(source, kAmateurs, ParseAm, report, error,
                              [&](const AmRecord& am) { classes.Add(am.usi, am.operator_class); });
    if (!ok) return false;
  }
  classes.Seal();
  return true;
}

}  // namespace

// Makes a book from a full set. Only licensees whose HD status is A are put in; an entity without
// any HD line is left out like a cancelled one, since nothing shows it to be active.
bool ImportUls(UlsSource& source, const std::string& book_path, ImportReport& report,
               std::string* error) {
  UsiTable active, classes;
  if (!ReadStatusesAndClasses(source, report, error, active, classes)) return false;
  std::unique_ptr<BookWriter> book = BookWriter::Begin(book_path, BookWriter::Start::kEmpty, error);
  if (!book) return false;
  // Goes false at the first failed Put. The remaining EN lines are still read but no longer
  // written, and the writer's error is reported after the loop.
  bool written = true;
  bool ok =
      ReadMember<EnRecord>(source, kEntities, ParseEn, report, error, [&](const EnRecord& en) {
        const char* status = active.Find(en.usi);
        if (!written || !IsLicensee(en) || status == nullptr || *status != 'A') return;
        BookEntry entry = EntryOf(en);
        const char* c = classes.Find(en.usi);
        entry.operator_class = ClassText(c ? *c : ' ');
        written = book->Put(en.usi, en.call, entry);
        ++report.stations_written;
      });
  if (!ok) return false;
  if (!written) {
    *error = book->error();
    return false;
  }
  return book->Commit(error);
}

// Applies a partial set to a copy of the old book. Here a missing HD line means no news of the
// status, not an inactive licence, so null and "not A" are treated differently.
bool UpdateUls(UlsSource& source, const std::string& book_path, ImportReport& report,
               std::string* error) {
  UsiTable statuses, classes;
  if (!ReadStatusesAndClasses(source, report, error, statuses, classes)) return false;
  std::unique_ptr<BookWriter> book =
      BookWriter::Begin(book_path, BookWriter::Start::kCopyOfOld, error);
  if (!book) return false;
  bool written = true;
  for (const auto& [usi, status] : statuses.rows()) {
    // Contains comes before Remove, so that only stations really in the book count as removed.
    if (status != 'A' && written && book->Contains(usi)) {
      written = book->Remove(usi);
      ++report.stations_removed;
    }
  }
  bool ok =
      ReadMember<EnRecord>(source, kEntities, ParseEn, report, error, [&](const EnRecord& en) {
        if (!written || !IsLicensee(en)) return;
        const char* status = statuses.Find(en.usi);
        if (status != nullptr && *status != 'A') return;
        BookEntry entry = EntryOf(en);
        // A station already in the book gets its new address and keeps its class, as the set may
        // have no AM line for it. A new one needs an HD line with status A, since otherwise
        // nothing shows that it is active.
        if (book->Contains(en.usi)) {
          written = book->UpdateAddress(en.usi, en.call, entry);
        } else if (status != nullptr) {
          const char* c = classes.Find(en.usi);
          entry.operator_class = ClassText(c ? *c : ' ');
          written = book->Put(en.usi, en.call, entry);
        } else {
          return;  // an entity of a licence the book does not hold
        }
        ++report.stations_written;
      });
  if (!ok) return false;
  // Runs after the entities and covers stations whose only news is an AM line. For those just put
  // it writes the same class again.
  for (const auto& [usi, c] : classes.rows()) {
    if (written && book->Contains(usi)) written = book->UpdateClass(usi, ClassText(c));
  }
  if (!written) {
    *error = book->error();
    return false;
  }
  return book->Commit(error);
}

}  // namespace kesto::callbook
