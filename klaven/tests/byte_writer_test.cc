#include "klaven/byte_writer.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kesto::klaven {
namespace {

// Every write but the last is whole pieces, whatever sizes come in: a
// packet socket keeps each write a message of its own, so their sizes show.
TEST(ByteWriterTest, WritesWholePiecesOnly) {
  constexpr size_t kPiece = 64;
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
  std::mt19937 rng(4);
  std::string expected;
  {
    ByteWriter out(fds[0], kPiece, 8, "I/O error on output file");
    for (int i = 0; i < 300; ++i) {
      // Records, plain bytes, bytes made in place, and pieces longer than
      // a whole one (taken past the buffer), all with their copy's slack.
      std::string text(rng() % 3 == 0 ? rng() % 200 : rng() % 20, static_cast<char>('a' + i % 26));
      const std::string held = text + "\n" + std::string(kCopySlack, '\0');
      auto bytes = reinterpret_cast<const uint8_t*>(held.data());
      switch (i % 3) {
        case 0: {
          const bool crlf = rng() % 2 == 0;
          out.PutRecord(bytes, text.size(), crlf);
          expected += text + (crlf ? "\r\n" : "\n");
          break;
        }
        case 1:
          out.Put(bytes, text.size());
          expected += text;
          break;
        default:
          if (text.size() > kPiece) text.resize(kPiece);
          std::memcpy(out.Room(text.size()), text.data(), text.size());
          out.Advance(text.size());
          expected += text;
      }
      ASSERT_EQ(out.position(), expected.size());
    }
    out.Flush();
  }
  close(fds[0]);
  std::string got;
  std::vector<size_t> sizes;
  char message[4096];
  for (;;) {
    const ssize_t n = recv(fds[1], message, sizeof message, 0);
    ASSERT_GE(n, 0);
    if (n == 0) break;
    sizes.push_back(static_cast<size_t>(n));
    got.append(message, static_cast<size_t>(n));
  }
  close(fds[1]);
  EXPECT_EQ(got, expected);
  ASSERT_FALSE(sizes.empty());
  for (size_t i = 0; i + 1 < sizes.size(); ++i) {
    EXPECT_TRUE(sizes[i] > 0 && sizes[i] % kPiece == 0) << "write " << i << ": " << sizes[i];
  }
}

}  // namespace
}  // namespace kesto::klaven
