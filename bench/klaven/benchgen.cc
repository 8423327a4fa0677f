// Writes benchmark inputs for klaven on standard output:
//   klaven_benchgen digits COUNT [SEED]   lines of 18 random digits
//   klaven_benchgen heading COUNT [SEED]  52-byte CR LF lines shaped like the
//                                         antenna heading table
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Rows collect in out and are written once it passes 1 MiB; what remains at the end is left there
// for main to write.
void Digits(long count, std::mt19937_64& rng, std::string& out) {
  char line[19];
  line[18] = '\n';
  for (long i = 0; i < count; ++i) {
    // Two draws fill one row, nine digits each, lowest digit first: v = 1234 gives 432100000.
    uint64_t v = rng();
    uint64_t w = rng();
    for (int d = 0; d < 9; ++d) {
      line[d] = static_cast<char>('0' + v % 10);
      v /= 10;
      line[9 + d] = static_cast<char>('0' + w % 10);
      w /= 10;
    }
    // The length is explicit because line has no terminating NUL.
    out.append(line, 19);
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
}

// Prefix (4, left), location (30, name case), forward and reverse bearing
// (3 each, left), miles (5, right), kilometres (5, left), CR LF.
void Heading(long count, std::mt19937_64& rng, std::string& out) {
  const char* words[] = {"Alaska", "Island", "North", "South", "Republic", "Of", "Saint",
                         "New",    "Guinea", "Cape",  "Verde", "United",   "Kingdom", "Canada",
                         "Ontario", "Quebec", "Bay",   "Land",  "East",     "West"};
  std::vector<std::string> prefixes;
  for (char a = 'A'; a <= 'Z'; ++a) {
    for (char d = '0'; d <= '9'; ++d) {
      prefixes.push_back(std::string(1, a) + d);
      // d picks both the second letter and the digit, so A with 3 gives A3 and AD3.
      prefixes.push_back(std::string(1, a) + static_cast<char>('A' + (d - '0')) + d);
    }
  }
  char line[64];
  for (long i = 0; i < count; ++i) {
    const std::string& p = prefixes[rng() % prefixes.size()];
    std::string loc;
    while (loc.size() < 30) {
      loc += words[rng() % 20];
      loc += ' ';
    }
    // The loop can overshoot, so the cut to the column width may split a word.
    loc.resize(30);
    unsigned fwd = static_cast<unsigned>(rng() % 360);
    unsigned rev = (fwd + 180) % 360;
    unsigned miles = static_cast<unsigned>(rng() % 12500);
    // Adding 0.5 rounds to nearest: 100 miles gives 161. The largest, 12499, gives 20111, which
    // still fits five columns.
    unsigned km = static_cast<unsigned>(miles * 1.609 + 0.5);
    // The widths add up to 50, plus CR LF makes the 52 bytes appended below; a value wider than
    // its column would break that.
    std::snprintf(line, sizeof line, "%-4.4s%-30.30s%-3u%-3u%5u%-5u\r\n", p.c_str(), loc.c_str(),
                  fwd, rev, miles, km);
    out.append(line, 52);
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: klaven_benchgen digits|heading COUNT [SEED]\n");
    return 1;
  }
  long count = std::atol(argv[2]);
  // The seed defaults to 1, so repeated runs produce identical input.
  std::mt19937_64 rng(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1);
  std::string out;
  if (std::strcmp(argv[1], "digits") == 0) {
    Digits(count, rng, out);
  } else if (std::strcmp(argv[1], "heading") == 0) {
    Heading(count, rng, out);
  } else {
    std::fprintf(stderr, "unknown kind %s\n", argv[1]);
    return 1;
  }
  // Writes the tail that never reached the flush threshold, which for small counts is the entire
  // output.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
