#ifndef KESTO_CALLBOOK_ULS_RECORDS_H_
#define KESTO_CALLBOOK_ULS_RECORDS_H_

// The lines of the FCC's licence files (Universal Licensing System, public
// access files): one record a line, fields separated by "|", the first field
// the record type. Only the fields the call book needs are read; a line must
// hold at least up to the last of them (later layouts add fields at the end).

#include <cstdint>
#include <string>
#include <string_view>

namespace kesto::callbook {

// EN: the entity (the licensee's name and address).
struct EnRecord {
  std::uint32_t usi = 0;  // unique system identifier: ties EN, HD and AM together
  std::string_view call;
  std::string_view entity_type;  // "L" for the licensee
  std::string_view entity_name;  // a club's or a person's full name
  std::string_view first_name;
  std::string_view last_name;
  std::string_view street;
  std::string_view city;
  std::string_view state;
  std::string_view zip;
  std::string_view po_box;
};

// HD: the licence header, for its status.
struct HdRecord {
  std::uint32_t usi = 0;
  std::string_view call;
  char status = ' ';  // 'A' active; C, E, T, X, ... not
};

// AM: the amateur record, for the operator class.
struct AmRecord {
  std::uint32_t usi = 0;
  std::string_view call;
  char operator_class = ' ';  // E, A, G, T, N, P, ... or ' ' for none (clubs)
};

// Each parser reads one line (without its line end; a CR before it is
// dropped) and returns "" on success, else what is wrong with it. The views
// point into `line`.
std::string ParseEn(std::string_view line, EnRecord& out);
std::string ParseHd(std::string_view line, HdRecord& out);
std::string ParseAm(std::string_view line, AmRecord& out);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_ULS_RECORDS_H_
