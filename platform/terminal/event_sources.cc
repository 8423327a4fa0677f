/*
 * Waits with poll on input descriptors and registered event sources together, and calls a source's
 * handler when its descriptor is ready or its delay has run out. Each round collects descriptors
 * and deadlines, polls, notes a ready input, then serves descriptors and after them timeouts.
 * Handlers may change the registry, so a source is looked up there again before its handler is
 * called. The registry holds plain pointers and does not own them.
 */
#include "platform/terminal/event_sources.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace kesto::platform {
namespace {

std::vector<EventSource*>& Registry() {
  static std::vector<EventSource*> sources;
  return sources;
}

std::uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The smaller of two timeouts, -1 meaning none.
int Earlier(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

void AddEventSource(EventSource* source) {
  auto& r = Registry();
  if (source && std::find(r.begin(), r.end(), source) == r.end()) r.push_back(source);
}

void RemoveEventSource(EventSource* source) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), source), r.end());
}

const std::vector<EventSource*>& EventSources() { return Registry(); }

bool WaitForInputOrSources(const std::vector<int>& input_fds, int timeout_ms, int& ready_input,
                           int* served) {
  ready_input = -1;
  int handled = 0;
  const std::uint64_t start = NowMs();
  for (;;) {
    // A handler may add or remove sources: work on a copy each round.
    const std::vector<EventSource*> sources = Registry();
    std::vector<pollfd> fds;
    fds.reserve(input_fds.size() + 2 * sources.size());
    for (int fd : input_fds) fds.push_back({fd, POLLIN, 0});
    std::vector<EventSource*> owners;  // one per pollfd past the inputs
    std::vector<std::uint64_t> due(sources.size(), 0);  // 0: no timeout asked
    const std::uint64_t round_start = NowMs();
    int wait = timeout_ms;
    if (wait >= 0) {
      const std::uint64_t spent = NowMs() - start;
      // What is left of the caller's timeout, counted from the first round: of 500 ms with 120
      // spent, 380 remain. Once it is used up, 0 makes poll return at once.
      wait = spent >= static_cast<std::uint64_t>(wait) ? 0 : wait - static_cast<int>(spent);
    }
    for (std::size_t k = 0; k < sources.size(); ++k) {
      EventSource* s = sources[k];
      const int delay = s->NextDelayMs();
      if (delay >= 0) due[k] = round_start + static_cast<std::uint64_t>(delay);
      if (s->fd() >= 0) {
        fds.push_back({s->fd(), POLLIN, 0});
        // A source with two descriptors is entered twice, so that owners[i - inputs] matches
        // fds[i]; both vectors must grow together.
        owners.push_back(s);
      }
      if (s->write_fd() >= 0) {
        fds.push_back({s->write_fd(), POLLOUT, 0});
        owners.push_back(s);
      }
      wait = Earlier(wait, delay);
    }
    int ready = ::poll(fds.data(), fds.size(), wait);
    // An interrupting signal does not end the wait here: the descriptor loops are skipped, but
    // timeouts that are due are still served.
    if (ready < 0 && errno != EINTR) break;
    const std::size_t inputs = input_fds.size();
    for (std::size_t i = 0; ready > 0 && i < inputs; ++i) {
      // Hang-up and error count as ready too, so the caller learns of them by reading. The first
      // such descriptor in input_fds order is reported.
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        ready_input = fds[i].fd;
        break;
      }
    }
    for (std::size_t i = inputs; ready > 0 && i < fds.size(); ++i) {
      EventSource* s = owners[i - inputs];
      // A handler that ran before may have removed this source.
      if (std::find(Registry().begin(), Registry().end(), s) == Registry().end()) continue;
      if (!fds[i].revents) continue;
      if (fds[i].events == POLLOUT)
        s->OnWritable();
      else
        s->OnReadable();
      ++handled;
    }
    const std::uint64_t now = NowMs();
    for (std::size_t k = 0; k < sources.size(); ++k) {
      EventSource* s = sources[k];
      if (std::find(Registry().begin(), Registry().end(), s) == Registry().end()) continue;
      if (due[k] != 0 && due[k] <= now) {
        s->OnTimeout();
        ++handled;
      }
    }
    if (served) *served = handled;
    if (ready_input >= 0) return true;
    if (handled > 0) return false;
    if (timeout_ms >= 0 && NowMs() - start >= static_cast<std::uint64_t>(timeout_ms)) return false;
    if (ready == 0 && timeout_ms < 0 && wait < 0) continue;  // nothing to wait for but input
  }
  if (served) *served = handled;
  return false;
}

int PumpEventSources(int timeout_ms) {
  // Without sources a negative timeout would leave poll waiting on nothing, so this returns at
  // once.
  if (Registry().empty()) return 0;
  int ready_input = -1;
  int served = 0;
  WaitForInputOrSources({}, timeout_ms, ready_input, &served);
  return served;
}

}  // namespace kesto::platform
