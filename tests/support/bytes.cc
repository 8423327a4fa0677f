/*
 * Moves whole files through binary streams, so that no line-end translation alters a byte; the
 * vector forms go through the string forms.
 */
#include "tests/support/bytes.h"

#include <fstream>
#include <iterator>

namespace kesto::test_support {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // On a stream that did not open, the first read is already at the end, so the result is empty.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> ReadByteVector(const std::filesystem::path& file) {
  std::string bytes = ReadBytes(file);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  WriteBytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kesto::test_support
