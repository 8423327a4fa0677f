#include "kesto/entry/contact_keys.h"

#include <cctype>

#include "index/idx.h"

namespace kesto::entry {
namespace {

std::string FamilyKey(char mark, const logdata::LogRecord& contact, logdata::TextField field) {
  std::string text(logdata::RawText(contact, field).substr(0, 9));
  // The memory form has no NUL, but a caller's disk image may: stop there.
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return mark + text;
}

}  // namespace

std::vector<std::string> ContactKeys(const logdata::LogRecord& contact) {
  std::vector<std::string> keys;
  keys.push_back(logdata::GetText(contact, logdata::field::Call));
  if (contact[logdata::field::Name.offset] != ' ')
    keys.push_back(FamilyKey('!', contact, logdata::field::Name));
  if (contact[logdata::field::Qth.offset] != ' ')
    keys.push_back(FamilyKey('#', contact, logdata::field::Qth));
  return keys;
}

void AddContactKeys(const logdata::LogRecord& contact, std::int32_t record_number) {
  for (const std::string& key : ContactKeys(contact))
    index::IdxAdd(key.c_str(), record_number, kLogIndexSlot);
}

}  // namespace kesto::entry
