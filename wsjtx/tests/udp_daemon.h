#ifndef KESTO_WSJTX_TESTS_UDP_DAEMON_H_
#define KESTO_WSJTX_TESTS_UDP_DAEMON_H_

// WSJT-X's reference UDP server (`udp_daemon`, Debian package wsjtx) run
// beside a test, its output collected in a file, and a sender of datagrams
// to loopback ports and groups.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/spawn.h"

extern char** environ;

namespace kesto::wsjtx::testing {

class UdpDaemon {
 public:
  static bool Installed() { return platform::FindOnPath("udp_daemon").has_value(); }

  // Starts `udp_daemon -p PORT [-g GROUP -i lo]`, its output line-buffered
  // into `output`.
  UdpDaemon(std::uint16_t port, const std::filesystem::path& output, const std::string& group = "")
      : output_(output) {
    std::vector<std::string> args = {"stdbuf", "-oL", "udp_daemon", "-p", std::to_string(port)};
    if (!group.empty()) args.insert(args.end(), {"-g", group, "-i", "lo"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, "stdbuf", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~UdpDaemon() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  UdpDaemon(const UdpDaemon&) = delete;
  UdpDaemon& operator=(const UdpDaemon&) = delete;

  bool running() const { return pid_ > 0; }
  // Sends `heartbeat` until the daemon says it has seen its sender (it may
  // not be listening yet when it has just started); false after 5 s.
  template <typename Send>
  bool Discover(Send send) const {
    for (int i = 0; i < 100; ++i) {
      send();
      if (WaitFor("Discovered", 50)) return true;
    }
    return false;
  }
  std::string Output() const {
    std::ifstream in(output_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits up to `ms` for `text` in the output.
  bool WaitFor(const std::string& text, int ms = 5000) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
};

// Sends datagrams to a loopback address (a multicast group goes out on the
// loopback interface).
class Sender {
 public:
  Sender() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    in_addr lo{};
    lo.s_addr = htonl(INADDR_LOOPBACK);
    setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &lo, sizeof lo);
    const unsigned char loop = 1;
    setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
  }
  ~Sender() { close(fd_); }
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  bool Send(const std::vector<std::uint8_t>& bytes, std::uint16_t port,
            const char* address = "127.0.0.1") const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, address, &to.sin_addr);
    return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                  sizeof to) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int fd_ = -1;
};

// A port for this process's tests, apart from other suites running at once.
inline std::uint16_t TestPort(int offset) {
  return static_cast<std::uint16_t>(30000 + (getpid() % 2000) * 16 + offset % 16);
}

}  // namespace kesto::wsjtx::testing

#endif  // KESTO_WSJTX_TESTS_UDP_DAEMON_H_
