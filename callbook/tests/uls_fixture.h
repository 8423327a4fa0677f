#ifndef KESTO_CALLBOOK_TESTS_ULS_FIXTURE_H_
#define KESTO_CALLBOOK_TESTS_ULS_FIXTURE_H_

// A small set of the FCC's amateur licence files, written in the published
// record layouts (EN 30 fields, HD 59, AM 18), and the zip it is packed in,
// for the tests of the offline call book and of the forms that read it.

#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "callbook/uls_import.h"

namespace kesto::callbook::testing {

// One record: `count` fields, those given by position (from 1) set.
inline std::string UlsLine(const std::string& type, int count,
                           const std::map<int, std::string>& fields) {
  std::string line = type;
  for (int i = 2; i <= count; ++i) {
    line += '|';
    auto it = fields.find(i);
    if (it != fields.end()) line += it->second;
  }
  return line + "\r\n";
}

inline std::string En(const std::string& usi, const std::string& call, const std::string& name,
                      const std::string& first, const std::string& last, const std::string& street,
                      const std::string& city, const std::string& state, const std::string& zip) {
  return UlsLine("EN", 30,
                 {{2, usi},
                  {3, ""},
                  {5, call},
                  {6, "L"},
                  {7, "L00" + usi},
                  {8, name},
                  {9, first},
                  {11, last},
                  {16, street},
                  {17, city},
                  {18, state},
                  {19, zip},
                  {23, "00" + usi},
                  {24, "I"},
                  {26, ""},
                  {27, ""}});
}

inline std::string Hd(const std::string& usi, const std::string& call, const std::string& status) {
  return UlsLine("HD", 59,
                 {{2, usi},
                  {5, call},
                  {6, status},
                  {7, "HA"},
                  {8, "01/15/2020"},
                  {9, "01/15/2030"},
                  {10, status == "C" ? "03/01/2024" : ""}});
}

inline std::string Am(const std::string& usi, const std::string& call, const std::string& cls) {
  return UlsLine("AM", 18, {{2, usi}, {5, call}, {6, cls}, {13, "N"}, {14, "N"}});
}

// The weekly set: five stations, one of them cancelled, one without a
// street, names in Latin-1 and in UTF-8, and one EN line cut short (line 6).
struct UlsSet {
  std::string en, hd, am;
};

inline UlsSet SampleSet() {
  UlsSet s;
  s.en += En("1001", "K1ABC", "Smith, John A", "John", "Smith", "12 Elm St", "Newington", "CT",
             "061111234");
  s.en += En("1002", "W1OLD", "Gone, Old", "Old", "Gone", "1 Past Rd", "Hartford", "CT", "06101");
  s.en += En("1003", "N2NOS", "Jones, Mary", "Mary", "Jones", "", "Albany", "NY", "12203");
  // Latin-1: José Muñoz of Española.
  s.en += En("1004", "KA9LAT", "Mu\xF1oz, Jos\xE9", "Jos\xE9", "Mu\xF1oz", "7 Calle Real",
             "Espa\xF1ola", "NM", "87532");
  s.en += En("1005", "AB1CLB", "Newington Amateur Radio League", "", "", "225 Main St", "Newington",
             "CT", "06111");
  s.en += "EN|1006|||K7CUT|L|L001006|Cut, Short|Short\r\n";  // too few fields
  // UTF-8: Łukasz Wójcik.
  s.en += En("1007", "K7UTF", "W\u00f3jcik, \u0141ukasz", "\u0141ukasz", "W\u00f3jcik",
             "9 Desert Way", "Tucson", "AZ", "85701");
  s.hd += Hd("1001", "K1ABC", "A") + Hd("1002", "W1OLD", "C") + Hd("1003", "N2NOS", "A") +
          Hd("1004", "KA9LAT", "A") + Hd("1005", "AB1CLB", "A") + Hd("1006", "K7CUT", "A") +
          Hd("1007", "K7UTF", "A");
  s.am += Am("1001", "K1ABC", "E") + Am("1002", "W1OLD", "G") + Am("1003", "N2NOS", "G") +
          Am("1004", "KA9LAT", "T") + Am("1005", "AB1CLB", "") + Am("1007", "K7UTF", "A");
  return s;
}

// Writes the members into a new zip at `path`.
inline void WriteZip(const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& members) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot make " + path);
  for (const auto& [name, content] : members) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      throw std::runtime_error("cannot add " + name);
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path);
  }
}

inline void WriteSampleZip(const std::string& path) {
  UlsSet s = SampleSet();
  WriteZip(path, {{"EN.dat", s.en},
                  {"HD.dat", s.hd},
                  {"AM.dat", s.am},
                  {"counts", "File Creation Date: Sun Dec 27 2026\r\n"}});
}

// Writes the sample zip as `zip_path` and imports it into a book at
// `book_path`; "" on success, else the reason.
inline std::string ImportSampleBook(const std::string& zip_path, const std::string& book_path) {
  WriteSampleZip(zip_path);
  std::string error;
  auto source = UlsSource::Open(zip_path, &error);
  ImportReport report;
  if (!source || !ImportUls(*source, book_path, report, &error)) return error;
  return "";
}

}  // namespace kesto::callbook::testing

#endif  // KESTO_CALLBOOK_TESTS_ULS_FIXTURE_H_
