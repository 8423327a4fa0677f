#ifndef KESTO_KESTO_HEADINGS_BEAM_H_
#define KESTO_KESTO_HEADINGS_BEAM_H_

#include <cstdint>
#include <memory>
#include <string>

#include "kesto/headings/heading_table_reader.h"
#include "kesto/session/session.h"
#include "platform/forms/form.h"

namespace kesto::headings {

// The heading window: 21 lines of the heading table from the prefix of the
// call the operator asks for, scrolled with Up, Down, PgUp, PgDn, Home and
// End; any other key asks for another call, until Exit in the question.
// BEAMHEAD and BEAMHEAD.IDX are open from the first focus until the window
// closes.
class Beam : public platform::Form {
 public:
  explicit Beam(session::Session& session);
  ~Beam() override;

  // --- read by tests ---
  std::int32_t position() const { return position_; }
  const std::string& search_text() const { return search_; }

 protected:
  void Create() override;
  void Load() override;
  void Closed() override;

 private:
  void FirstFocus();
  void Ask();
  void KeyDown(int& key, int modifiers);
  void KeyPress(int& key);
  void Scroll(std::int32_t step);
  void Display();
  std::string RowText(std::int32_t n) const;

  session::Session& session_;
  std::unique_ptr<HeadingTableReader> table_;
  std::int32_t position_ = 1;
  std::string search_;
};

// The main menu's heading button: with BEAMHEAD and BEAMHEAD.IDX present the
// heading window, otherwise the alarm and "You do not have the BEAMHEAD
// files!".
void ShowHeadingWindow(session::Session& session);

}  // namespace kesto::headings

#endif  // KESTO_KESTO_HEADINGS_BEAM_H_
