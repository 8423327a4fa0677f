// The HamQTH and QRZ.com services against a loopback HTTPS server made in the
// test (its own certificate authority, made with openssl, handed over by
// KESTO_CALLBOOK_CA): log-in, look-up, not found, an expired session, an
// error, an answer too slow or too large, a wrong password, a certificate of
// another authority; the credentials file's modes; and no trace of the
// password in anything kesto-callbook prints.
#include "callbook/online_callbook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "callbook/callbook_setting.h"
#include "callbook/chained_callbook.h"
#include "callbook/credentials.h"
#include "callbook/tests/program_output.h"
#include "platform/devices/spawn.h"
#include "platform/tests/env_guard.h"
#include "tests/support/temp_dir.h"

extern char** environ;  // for the server's environment

namespace kesto::callbook {
namespace {

namespace fs = std::filesystem;
using platform::CallBook;
using Clock = std::chrono::steady_clock;

// TheProgramPrintsTheFieldsAndNeverThePassword searches the output for the first six characters as
// a literal of its own, so a change here needs one there too.
constexpr char kPassword[] = "s3cret-pw!";

// Runs argv to its end with its output thrown away; its exit status.
int Run(const std::vector<std::string>& argv) {
  platform::SpawnOptions options;
  options.quiet_output = true;
  pid_t pid = platform::SpawnProgram(argv, options);
  // -1 stands for a program that could not be started; the callers compare with 0 and so treat it
  // like any other failure.
  return pid < 0 ? -1 : platform::WaitForChild(pid);
}

// The test's certificate authority, a server certificate for 127.0.0.1
// signed by it, and a second authority that signed nothing of the server's.
class TestCertificates {
 public:
  explicit TestCertificates(const fs::path& dir) : dir_(dir) {
    auto p = [&](const char* name) { return (dir_ / name).string(); };
    // "-nodes" leaves the private keys unencrypted, so openssl does not stop to ask for a
    // passphrase.
    std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                   "-nodes"};
    auto req = [&](std::vector<std::string> args) {
      std::vector<std::string> argv = {"openssl", "req"};
      argv.insert(argv.end(), ec.begin(), ec.end());
      argv.insert(argv.end(), args.begin(), args.end());
      return Run(argv);
    };
    // The chain stops at the first failure. The third request has no "-x509" and so yields a
    // signing request, which the test's authority signs below.
    ok_ = req({"-x509", "-keyout", p("ca.key"), "-out", p("ca.pem"), "-days", "2", "-subj",
               "/CN=KESTO test CA"}) == 0 &&
          req({"-x509", "-keyout", p("other.key"), "-out", p("other.pem"), "-days", "2", "-subj",
               "/CN=Another CA"}) == 0 &&
          req({"-keyout", p("server.key"), "-out", p("server.csr"), "-subj", "/CN=127.0.0.1"}) == 0;
    // TLS clients match an IP address against subjectAltName, so the common name alone would not
    // do. The temporary stream closes at the end of this statement, which completes the file
    // before openssl reads it.
    std::ofstream(p("ext.cnf")) << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
    ok_ = ok_ && Run({"openssl", "x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"),
                      "-CAkey", p("ca.key"), "-CAcreateserial", "-out", p("server.pem"), "-days",
                      "2", "-extfile", p("ext.cnf")}) == 0;
  }
  bool ok() const { return ok_; }
  std::string ca() const { return (dir_ / "ca.pem").string(); }
  std::string other_ca() const { return (dir_ / "other.pem").string(); }
  std::string cert() const { return (dir_ / "server.pem").string(); }
  std::string key() const { return (dir_ / "server.key").string(); }

 private:
  fs::path dir_;
  bool ok_ = false;
};

// The stand-in service (tests/xml_server.py) on a loopback port; it ends when
// its standard input closes, at the latest after two minutes.
class XmlServer {
 public:
  // Returns once the server has printed its port or failed to. Every failure leaves port() at 0 or
  // makes it so, which SetUp checks.
  XmlServer(const TestCertificates& certs) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the write end of its own standard input: it would then never see the
    // end of input, and Stop would wait for it in vain.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = std::string(KESTO_CALLBOOK_TEST_DIR) + "/xml_server.py";
    std::vector<std::string> argv = {"python3", script, certs.cert(), certs.key()};
    // These pointers lead into the strings of argv, which must stay unchanged until the spawn; the
    // list ends with a null pointer.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // With -1 both the wait for the port below and the wait for the child in Stop are skipped.
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // Once the parent's copy of the write end is closed, a server that dies early gives an end of
    // file here instead of a wait for the timeout.
    close(out[1]);
    stdin_ = in[1];
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // The port line may come in pieces, so reading goes on until a newline. Each wait lasts at
    // most ten seconds.
    while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 10000) == 1) {
      char buffer[64];
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, n);
    }
    close(out[0]);
    // atoi stops at the newline, so "49321\n" gives 49321; an empty line gives 0, the sign of a
    // failed start.
    port_ = std::atoi(line.c_str());
  }
  ~XmlServer() { Stop(); }
  // Closing the pipe is what tells the server to end, so it has to come before the wait. Both
  // members are reset so that the destructor can call this again after a test has stopped the
  // server itself.
  void Stop() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) platform::WaitForChild(pid_);
    pid_ = -1;
  }
  int port() const { return port_; }
  std::string Base(const std::string& service) const {
    return "https://127.0.0.1:" + std::to_string(port_) +
           (service == "hamqth" ? "/hamqth/xml.php" : "/qrz/xml/current/");
  }
  // The number of log-ins the server has seen.
  int Logins(const std::string& ca) const {
    // Asks the server over a client of its own, so the server must still be running and `ca` must
    // be the authority that signed its certificate.
    HttpsClient client(ca);
    auto answer = client.Get("https://127.0.0.1:" + std::to_string(port_) + "/stats",
                             Clock::now() + std::chrono::seconds(5));
    // Reads the number after the "="; without one, npos + 1 wraps to 0 and the parse starts at the
    // beginning. -1 means no answer, which no expected count equals.
    return answer ? std::atoi(answer->c_str() + answer->find('=') + 1) : -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

// Pairs a protocol with the field values its answers must produce, so that each test body can
// serve both services.
struct Service {
  const char* name;
  std::unique_ptr<OnlineProtocol> (*make)();
  // The fields of K1ABC as the server gives them, in code page 437.
  const char* given;
  const char* surname;
  const char* street;
  const char* city;
  const char* state;
  const char* zip;
};

// The test parameter is an index into this table, so a new row also needs its index in
// INSTANTIATE_TEST_SUITE_P. The names become part of the test names, where googletest takes only
// letters, digits and underscores.
const Service kServices[] = {
    {"hamqth", MakeHamQthProtocol, "Petr", "Hlozek", "17. listopadu 1065", "Neratovice", "",
     "27711"},
    {"qrz", MakeQrzProtocol, "FRED L", "LLOYD", "8711 E PINNACLE PEAK RD 193", "SCOTTSDALE", "AZ",
     "85255"},
};

// A field ends at its first zero byte or at its full width, so a value that fills the field needs
// no terminator.
std::string Text(const CallBook::Reply& reply, std::size_t offset, std::size_t width) {
  std::string text;
  for (std::size_t i = offset; i < offset + width && reply[i] != 0; ++i) text += char(reply[i]);
  return text;
}

// The certificates are made once for the suite because they do not change. Each test gets a server
// of its own, so the log-in counts start afresh.
class OnlineCallBookTest : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test_support::TempDir("kesto-online", test_support::TempDir::Enter::kNo);
    certs_ = new TestCertificates(dir_->path());
  }
  static void TearDownTestSuite() {
    delete certs_;
    delete dir_;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // certificates and on a server with a port.
    ASSERT_TRUE(certs_->ok()) << "openssl could not make the test certificates";
    server_.emplace(*certs_);
    ASSERT_GT(server_->port(), 0) << "the loopback server did not start";
  }
  const Service& service() const { return kServices[GetParam()]; }
  // An empty `ca` stands for the authority that signed the server's certificate. Each call makes a
  // new book, without a session or kept answers.
  std::unique_ptr<OnlineCallBook> Book(const std::string& password = kPassword,
                                       const std::string& ca = "") {
    Credentials account;
    account.user = "tester";
    account.password = password;
    return std::make_unique<OnlineCallBook>(
        service().make(), account, server_->Base(service().name), ca.empty() ? certs_->ca() : ca);
  }

  static test_support::TempDir* dir_;
  static TestCertificates* certs_;
  std::optional<XmlServer> server_;
};
test_support::TempDir* OnlineCallBookTest::dir_ = nullptr;
TestCertificates* OnlineCallBookTest::certs_ = nullptr;

TEST_P(OnlineCallBookTest, LooksUpAndKeepsTheAnswersForTheRun) {
  auto book = Book();
  CallBook::Reply reply;
  ASSERT_TRUE(book->Lookup("k1abc", reply)) << book->last_problem();
  // The first byte is 0 for found and 1 for not found. The fields follow at fixed places: the
  // surname takes 21 bytes from 49 and so ends where the given name starts, at 70; the street
  // takes 36 from 84 and ends at 120.
  EXPECT_EQ(reply[0], 0);
  EXPECT_EQ(Text(reply, 70, 12), service().given);
  EXPECT_EQ(Text(reply, 49, 21), service().surname);
  EXPECT_EQ(Text(reply, 84, 36), service().street);
  EXPECT_EQ(Text(reply, 120, 21), service().city);
  EXPECT_EQ(Text(reply, 141, 3), service().state);
  EXPECT_EQ(Text(reply, 144, 6), service().zip);
  EXPECT_FALSE(book->Lookup("NOBODY", reply));
  EXPECT_EQ(reply[0], 1);
  EXPECT_EQ(book->last_problem(), "");
  // Has to be asked before the server is stopped, since the count comes from the server.
  EXPECT_EQ(server_->Logins(certs_->ca()), 1) << "one session for both look-ups";
  // With the server gone, only kept answers can satisfy the look-ups below.
  server_->Stop();
  CallBook::Reply again;
  // The first look-up gave this call in lower case, so the kept answer must be found whatever the
  // case.
  ASSERT_TRUE(book->Lookup("K1ABC", again)) << "the answer is kept for the run";
  EXPECT_EQ(Text(again, 49, 21), service().surname);
  EXPECT_FALSE(book->Lookup("NOBODY", again));
  EXPECT_EQ(book->last_problem(), "") << "not found is an answer kept too";
}

TEST_P(OnlineCallBookTest, AnExpiredSessionIsRenewed) {
  auto book = Book();
  CallBook::Reply reply;
  // Opens the session first, so that the next look-up meets an expired one rather than none.
  ASSERT_TRUE(book->Lookup("K1ABC", reply));
  ASSERT_TRUE(book->Lookup("EXPIRE", reply)) << book->last_problem();
  EXPECT_EQ(Text(reply, 49, 21), service().surname);
  // One log-in for the first look-up and one for the renewal; the caller sees only the answer.
  EXPECT_EQ(server_->Logins(certs_->ca()), 2);
}

TEST_P(OnlineCallBookTest, ErrorsSlowAndHugeAnswersGiveNothingInTime) {
  auto book = Book();
  CallBook::Reply reply;
  EXPECT_FALSE(book->Lookup("BROKEN", reply));
  EXPECT_EQ(book->last_problem(), "the service answered with an error");
  auto start = Clock::now();
  EXPECT_FALSE(book->Lookup("SLOW", reply));
  auto took = Clock::now() - start;
  EXPECT_EQ(book->last_problem(), "no answer in time");
  // Book passes no budget, so kBudget's 1500 ms holds. At least 1400 shows that the look-up did
  // wait, and less than 2000 that it gave up close to the budget.
  EXPECT_GE(took, std::chrono::milliseconds(1400));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  EXPECT_FALSE(book->Lookup("HUGE", reply));
  EXPECT_EQ(book->last_problem(), "the answer was too large");
  EXPECT_EQ(reply[0], 1);
  EXPECT_TRUE(book->Lookup("K1ABC", reply)) << "the book works on after them";
}

TEST_P(OnlineCallBookTest, AWrongPasswordIsNotTriedAgain) {
  auto book = Book("wrong");
  CallBook::Reply reply;
  EXPECT_FALSE(book->Lookup("K1ABC", reply));
  EXPECT_EQ(book->last_problem(), "log-in refused");
  // A different call, so that an answer kept for the first cannot explain the result.
  EXPECT_FALSE(book->Lookup("W1AW", reply));
  // A refused log-in is not in the server's count, so 0 means that no session was opened.
  EXPECT_EQ(server_->Logins(certs_->ca()), 0);
}

TEST_P(OnlineCallBookTest, ACertificateOfAnotherAuthorityIsRefused) {
  auto book = Book(kPassword, certs_->other_ca());
  CallBook::Reply reply;
  EXPECT_FALSE(book->Lookup("K1ABC", reply));
  EXPECT_EQ(book->last_problem(), "the server's certificate was not accepted");
  // Despite its name, this book gets a CA file path that does not exist. The look-up must fail and
  // give some reason; its wording is left open.
  auto system_store = std::make_unique<OnlineCallBook>(
      service().make(), Credentials{}, server_->Base(service().name), "/nonexistent/ca.pem");
  EXPECT_FALSE(system_store->Lookup("K1ABC", reply));
  EXPECT_NE(system_store->last_problem(), "");
}

TEST_P(OnlineCallBookTest, AListOfBooksSharesOneBudget) {
  std::vector<std::unique_ptr<CallBook>> books;
  books.push_back(Book());
  books.push_back(Book());
  ChainedCallBook chain(std::move(books));
  CallBook::Reply reply;
  auto start = Clock::now();
  EXPECT_FALSE(chain.Lookup("SLOW", reply));
  // Two books with 1500 ms each would need about 3000 ms in turn; staying below 2000 shows that
  // they share one deadline.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  EXPECT_EQ(reply[0], 1);
  EXPECT_TRUE(chain.Lookup("K1ABC", reply));
  EXPECT_EQ(Text(reply, 49, 21), service().surname);
}

// kesto-callbook lookup through KESTO_CALLBOOK, with the account in a file of
// the test's HOME: what it prints, and never the password.
TEST_P(OnlineCallBookTest, TheProgramPrintsTheFieldsAndNeverThePassword) {
  test_support::TempDir home("kesto-home", test_support::TempDir::Enter::kNo);
  fs::create_directories(home.path() / ".config/kesto");
  std::string file = (home.path() / ".config/kesto/callbook").string();
  std::string name = service().name;
  // The empty XDG_CONFIG_HOME keeps a value from the tester's own environment from leading the
  // program away from this HOME. Capture puts these entries ahead of the inherited ones.
  std::vector<std::string> env = {"HOME=" + home.path().string(),
                                  "XDG_CONFIG_HOME=",
                                  "KESTO_CALLBOOK=" + name,
                                  "KESTO_CALLBOOK_CA=" + certs_->ca(),
                                  "KESTO_CALLBOOK_HAMQTH_URL=" + server_->Base("hamqth"),
                                  "KESTO_CALLBOOK_QRZ_URL=" + server_->Base("qrz")};
  std::string program = std::string(KESTO_BIN_DIR) + "/kesto-callbook";
  auto lookup = [&](const std::string& call, int* status) {
    return testing::Capture({program, "lookup", call}, env, status);
  };
  struct Case {
    std::string account;  // the file's line
    mode_t mode;
    std::string call;
    int status;
    std::string shows;
  };
  // Status 0 is found, 1 a service that was asked without success, 2 a book that could not be set
  // up. Modes 0600 and 0400 pass, while a read bit for the group (0640) or for others (0604) turns
  // the service off. The wrong password contains the right one, so the search for a trace of it
  // works in that case too.
  const Case cases[] = {
      {name + " tester " + kPassword, 0600, "K1ABC", 0,
       std::string("Surname:    ") + service().surname},
      {name + " tester " + kPassword, 0400, "NOBODY", 1, "NOBODY: not found"},
      {name + " tester " + kPassword, 0600, "BROKEN", 1, "the service answered with an error"},
      {name + " tester wrong-" + kPassword, 0600, "K1ABC", 1, "log-in refused"},
      {name + " tester " + kPassword, 0640, "K1ABC", 2, "(chmod 600); " + name + " is off"},
      {name + " tester " + kPassword, 0604, "K1ABC", 2, "(chmod 600)"},
      {"other tester " + std::string(kPassword), 0600, "K1ABC", 2, "no line for " + name},
  };
  for (const Case& c : cases) {
    // The file of the case before may be read-only (0400), and opening it again for writing would
    // fail for an ordinary user; a new file avoids that.
    fs::remove(file);
    std::ofstream(file) << "# my accounts\n" << c.account << "\n";
    // The stream above is already closed, so even a mode without write permission does not get in
    // the way of the content.
    chmod(file.c_str(), c.mode);
    int status = -1;
    std::string out = lookup(c.call, &status);
    EXPECT_EQ(status, c.status) << c.account << " " << c.call << "\n" << out;
    EXPECT_NE(out.find(c.shows), std::string::npos) << out;
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
  }
  fs::remove(file);
  // The link leads to a file that exists, so a missing target cannot be the reason for status 2.
  fs::create_symlink(dir_->path() / "ca.pem", file);
  int status = -1;
  std::string out = lookup("K1ABC", &status);
  EXPECT_EQ(status, 2);
  EXPECT_NE(out.find("callbook: "), std::string::npos) << out;
}

// The values are indexes into kServices, and the generator names each run after its service.
INSTANTIATE_TEST_SUITE_P(Services, OnlineCallBookTest, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(kServices[info.param].name); });

TEST(CredentialsTest, TheLineOfTheServiceWithThePasswordToTheLineEnd) {
  test_support::TempDir dir;
  // The password runs to the end of the line: its inner blanks stay, while the blank and the
  // carriage return at the end are dropped. The doubled blanks between the fields count as one
  // separator.
  std::ofstream("callbook") << "# comment\nhamqth  ok2cqr  pass word with blanks \r\n"
                               "qrz aa7bq qrzpass\n";
  chmod("callbook", 0600);
  std::string error;
  auto hamqth = ReadCredentials("callbook", "hamqth", &error);
  ASSERT_TRUE(hamqth) << error;
  EXPECT_EQ(hamqth->user, "ok2cqr");
  EXPECT_EQ(hamqth->password, "pass word with blanks");
  EXPECT_EQ(ReadCredentials("callbook", "qrz", &error)->password, "qrzpass");
  // Here the file is there but has no line for the service; the next call has no file at all. Both
  // give no credentials.
  EXPECT_FALSE(ReadCredentials("callbook", "other", &error));
  EXPECT_FALSE(ReadCredentials("absent", "qrz", &error));
  EXPECT_NE(error.find("No such file"), std::string::npos);
}

TEST(CallBookSettingTest, UnknownEntriesAndBooksThatDoNotOpenAreLeftOut) {
  platform::testing::EnvGuard home("HOME");
  platform::testing::EnvGuard xdg("XDG_CONFIG_HOME");
  test_support::TempDir dir;
  // The new directory holds no credentials file, so hamqth is certain to be turned off whatever
  // the tester has set up at home.
  home.Set(dir.path().string());
  xdg.Unset();
  // The blanks around the entries are ignored, and the problems come in the order of the list. As
  // none of the three yields a book, the choice is null rather than an empty list.
  CallBookChoice choice = ChooseCallBook("uls:/nonexistent/book, telnet ,hamqth");
  EXPECT_EQ(choice.book, nullptr);
  ASSERT_EQ(choice.problems.size(), 3u);
  EXPECT_NE(choice.problems[0].find("/nonexistent/book"), std::string::npos);
  EXPECT_EQ(choice.problems[1],
            "KESTO_CALLBOOK: unknown call book \"telnet\" (uls:PATH, hamqth or qrz)");
  EXPECT_NE(choice.problems[2].find("hamqth is off"), std::string::npos);
  platform::testing::EnvGuard url("KESTO_CALLBOOK_QRZ_URL");
  url.Set("http://127.0.0.1:1/");
  choice = ChooseCallBook("qrz");
  // HOME still has no credentials file, yet the address is the only problem reported.
  EXPECT_EQ(choice.problems, std::vector<std::string>{
                                 "KESTO_CALLBOOK_QRZ_URL must be an https:// address; qrz is off"});
}

}  // namespace
}  // namespace kesto::callbook
