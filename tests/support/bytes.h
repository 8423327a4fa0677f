#ifndef KESTO_TESTS_SUPPORT_BYTES_H_
#define KESTO_TESTS_SUPPORT_BYTES_H_

// Whole files read and written as bytes, for byte-layout checks.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::test_support {

// The file's bytes ("" or empty for a file that cannot be read).
std::string ReadBytes(const std::filesystem::path& file);
std::vector<std::uint8_t> ReadByteVector(const std::filesystem::path& file);

// Writes the file anew with exactly these bytes.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace kesto::test_support

#endif  // KESTO_TESTS_SUPPORT_BYTES_H_
