#ifndef KESTO_PLATFORM_EVENT_SOURCES_H_
#define KESTO_PLATFORM_EVENT_SOURCES_H_

// Work that arrives from outside besides the keyboard (contacts from WSJT-X,
// cluster spots): each source has a descriptor that the terminal's event wait
// watches together with its input, and a handler that runs on the forms'
// thread when the descriptor is readable or the source's own delay is up. So
// no thread ever touches a form or the log, and a form on top keeps the
// sources served whatever it is.

#include <cstdint>
#include <vector>

namespace kesto::platform {

class EventSource {
 public:
  virtual ~EventSource() = default;
  // The descriptor to watch for reading, -1 while there is none (e.g.
  // between two connection attempts).
  virtual int fd() const = 0;
  // Called when fd() is readable (or has hung up). Must not block.
  virtual void OnReadable() = 0;
  // Milliseconds until the source wants OnTimeout (a reconnection, a
  // connection still in progress), -1 for never.
  virtual int NextDelayMs() const { return -1; }
  virtual void OnTimeout() {}
  // The descriptor to watch for writing (a connect in progress), -1 none.
  virtual int write_fd() const { return -1; }
  virtual void OnWritable() {}
};

// Registers `source` (not owned) until RemoveEventSource; registering twice
// is harmless.
void AddEventSource(EventSource* source);
void RemoveEventSource(EventSource* source);
const std::vector<EventSource*>& EventSources();

// Waits at most `timeout_ms` (-1: no limit) for `input_fds` (may be empty) or
// any source, serving every source that is ready (or whose delay is up).
// Returns true when one of `input_fds` is readable, with `ready_input` set to
// it; false when the time ran out or only sources were served (so the caller
// returns to its loop, which redraws). `served` counts the handlers run.
bool WaitForInputOrSources(const std::vector<int>& input_fds, int timeout_ms, int& ready_input,
                           int* served = nullptr);

// Serves every source that is ready now, waiting at most `timeout_ms` for
// the first; returns how many handlers ran. The headless terminal calls it
// between script steps; tests call it to let a datagram arrive.
int PumpEventSources(int timeout_ms = 0);

}  // namespace kesto::platform

#endif  // KESTO_PLATFORM_EVENT_SOURCES_H_
