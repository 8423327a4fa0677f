/*
 * Runs one contact form in four modes: adding, editing, viewing and recovering. Load takes the
 * mode from the session's form_state, and Close puts the result into the same field. The boxes
 * work on the log's current record: most copy their text into it as they lose the focus, and
 * CopyFormToRecord writes the final stored shapes before a save. Finish repeats the box checks,
 * then asks whether to save. Loaded and proposed texts are remembered, so that what the operator
 * typed can be told from what the program filled in.
 */
#include "kesto/entry/recshow.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "index/idx.h"
#include "index/log_keys.h"
#include "kesto/entry/entry_rules.h"
#include "kesto/entry/recsave.h"
#include "kesto/entry/rig_proposal.h"
#include "logbook/logbook.h"
#include "logdata/date_entry.h"
#include "logdata/mode_codes.h"
#include "logdata/numbers.h"
#include "logdata/report_text.h"
#include "logdata/text_helpers.h"
#include "platform/devices/callbook.h"
#include "platform/devices/clock.h"
#include "platform/terminal/cp437_letters.h"
#include "platform/forms/dialogs.h"
#include "platform/terminal/fatal.h"
#include "platform/devices/rig.h"
#include "platform/devices/sound.h"

namespace kesto::entry {
namespace {

namespace fs = session::form_state;
namespace f = logdata::field;
using logdata::LogRecord;
using platform::Bounds;

// The count it is compared with lives in the session, so it outlasts a single form.
constexpr int kViewTicksToClose = 6;

std::string Upper(const std::string& text) { return logdata::UpperCase(text); }

std::string TrimRight(std::string_view text) { return std::string(logdata::TrimRight(text)); }

const char* CaptionOf(int mode) {
  switch (mode) {
    case fs::kEdit:
      return "Browse view with Edit and Delete";
    case fs::kView:
      return "View log entries";
    case fs::kRecovery:
      return "Log record recover";
    default:
      return "Add log record";
  }
}

}  // namespace

RecShow::RecShow(session::Session& session) : Form("RecShow"), session_(session) {
  SetCaption("Add log record");
  SetGeometry(1, 2, 23, 76);
}

platform::TextBox& RecShow::Box(const char* name, Bounds bounds, int max_length) {
  auto& box = Add<platform::TextBox>(name, bounds);
  box.SetMaxLength(max_length);
  return box;
}

void RecShow::Create() {
  using platform::Label;
  // Labels take no focus, so adding each beside its box keeps the tab order
  // of the boxes.
  Add<Label>("Label1", Bounds{1, 2, 1, 9}, "Call");
  Callsign = &Box("Callsign", Bounds{1, 12, 1, 15}, 13);
  Add<Label>("Label2", Bounds{1, 32, 1, 8}, "Name");
  UserName = &Box("UserName", Bounds{1, 40, 1, 12}, 10);
  Add<Label>("Label3", Bounds{3, 2, 1, 9}, "Location");
  Qth = &Box("Qth", Bounds{3, 12, 1, 43}, 41);
  Add<Label>("Label4", Bounds{5, 2, 1, 9}, "Date");
  QSODate = &Box("QSODate", Bounds{5, 12, 1, 12}, 10);
  Add<Label>("Label5", Bounds{5, 26, 1, 5}, "Time");
  QSOTime = &Box("QSOTime", Bounds{5, 32, 1, 7}, 5);
  Add<Label>("Label6", Bounds{5, 42, 1, 10}, "Frequency");
  QSOFreq = &Box("QSOFreq", Bounds{5, 53, 1, 12}, 10);
  Add<Label>("Label7", Bounds{7, 2, 1, 9}, "Mode");
  QSOMode = &Box("QSOMode", Bounds{7, 12, 1, 10}, 8);
  Add<Label>("Label8", Bounds{7, 26, 1, 9}, "Rcvd RST");
  RcvdRST = &Box("RcvdRST", Bounds{7, 36, 1, 6}, 5);
  Add<Label>("Label9", Bounds{7, 45, 1, 9}, "Xmit RST");
  XmitRST = &Box("XmitRST", Bounds{7, 55, 1, 6}, 5);
  Add<Label>("Label10", Bounds{9, 2, 1, 9}, "Selcal");
  SelCal = &Box("SelCal", Bounds{9, 12, 1, 7}, 5);
  Add<Label>("Label11", Bounds{9, 22, 1, 12}, "QSL control");
  QSL = &Box("QSL", Bounds{9, 35, 1, 37}, 0);
  Add<Label>("Label12", Bounds{11, 2, 1, 9}, "Comment");
  Cmnt = &Box("Cmnt", Bounds{11, 12, 1, 60}, 101);
  Add<Label>("Label13", Bounds{13, 2, 1, 10}, "[ Help ]");
  Help = &Add<platform::TextArea>("Help", Bounds{14, 2, 3, 70});
  Command1 = &Add<platform::Button>("Command1", Bounds{18, 20, 1, 12}, "&Done");
  Command2 = &Add<platform::Button>("Command2", Bounds{18, 40, 1, 12}, "Cancel");
  Label14 = &Add<Label>("Label14", Bounds{20, 2, 1, 72},
                        "When done, press Alt-D or click done button. Press <Esc> to cancel. ");
  Timer1 = &Add<platform::Timer>("Timer1", 1000);

  // In recovery mode the question comes up as soon as the first box gets the focus. The answer
  // itself becomes the form state, which Recovery::Search compares with Yes.
  Callsign->on_got_focus = [this] {
    if (mode_ == fs::kView) ShowHelp(kViewHelp);
    if (mode_ != fs::kRecovery) return;
    int answer =
        platform::MessageBox("Recover this record", platform::kMbYesNo, "Log record recovery");
    Close(static_cast<std::int16_t>(answer));
  };
  Callsign->on_lost_focus = [this] { CallsignLostFocus(); };
  UserName->on_lost_focus = [this] { NameLostFocus(UserName, true); };
  Qth->on_lost_focus = [this] { NameLostFocus(Qth, false); };
  QSODate->on_got_focus = [this] { ShowHelp(kDateHelp); };
  QSODate->on_lost_focus = [this] { DateLostFocus(); };
  QSOTime->on_got_focus = [this] { ShowHelp(kTimeHelp); };
  QSOTime->on_lost_focus = [this] { TimeLostFocus(); };
  QSOMode->on_got_focus = [this] { ShowHelp(kModeHelp); };
  QSOMode->on_lost_focus = [this] { ModeLostFocus(); };
  // The rig is asked again at each visit to this box, so a retuned radio is picked up while the
  // proposal stands untouched.
  QSOFreq->on_got_focus = [this] {
    ShowHelp(kFreqHelp);
    if (mode_ == fs::kAdd) ProposeFromRig();
  };
  QSOFreq->on_lost_focus = [this] { FrequencyLostFocus(); };
  Cmnt->on_lost_focus = [this] {
    logdata::SetText(Current(), f::Cmnt, logdata::TrimBoth(Cmnt->text()));
  };
  // The mode is read from the record, where ModeLostFocus has put it, and not from the mode box.
  SelCal->on_got_focus = [this] {
    std::int16_t mode = logdata::GetInt(Current(), f::Mode);
    if (mode == logdata::kModeArq || mode == logdata::kModeAmtor) ShowHelp(kSelCalHelp);
  };
  SelCal->on_lost_focus = [this] {
    SelCal->SetText(TrimRight(Upper(SelCal->text())));
    ShowHelp("");
  };
  QSL->on_got_focus = [this] { ShowHelp(kQslHelp); };
  QSL->on_lost_focus = [this] { ShowHelp(""); };
  QSL->on_key_press = [this](int& key) { QslKey(key); };
  // Reaching Done by Tab is enough to finish, as the work hangs on the focus and not on a click.
  Command1->on_got_focus = [this] { Finish(); };
  Command2->on_click = [this] { CancelPressed(); };
  Timer1->on_timer = [this] { Tick(); };
}

void RecShow::Load() {
  // The mode is copied because form_state is overwritten by the RecSave question while this form
  // is still open.
  mode_ = session_.form_state;
  LogRecord& current = Current();
  qsl_bits_ = logdata::GetByte(current, f::QSL);
  SetCancelButton(Command2);
  Timer1->SetTimerEnabled(mode_ == fs::kView);
  Help->SetEnabled(false);
  ShowHelp(" ");
  SetCaption(CaptionOf(mode_));
  if (mode_ == fs::kAdd) {
    // The frequency and mode of the contact before are proposed.
    Propose(QSOFreq, logdata::GetText(current, f::Freq));
    // The text is taken back from the box, so later comparisons are made with what the box really
    // shows.
    loaded_freq_ = QSOFreq->text();
    if (session_.last_added_mode) Propose(QSOMode, ModeBoxText(*session_.last_added_mode));
    // The record still holds the contact before, whose QSL bits must not pass to the new one.
    logdata::SetByte(current, f::QSL, 0);
    qsl_bits_ = 0;
    // Both proposals must be noted before the rig is asked, since ProposeReading replaces a box
    // only while it still holds the noted text.
    proposed_freq_ = QSOFreq->text();
    proposed_mode_ = QSOMode->text();
    ProposeFromRig();
    // The exchange empties the session's proposed call, so it fills one form only.
    Callsign->SetText(std::exchange(session_.proposed_call, {}));
    // News (a contact logged from WSJT-X) shows on the bottom line.
    outer_status_row_ = session_.status_row;
    status_row_taken_ = true;
    // The handler points at this form, so Closed has to put the former one back before the form is
    // gone.
    session_.status_row = [this](const std::string& text) { Label14->SetText(text.substr(0, 72)); };
    return;
  }
  FillFromRecord();
}

void RecShow::Closed() {
  // Outside add mode nothing was taken over, and restoring would replace the session's handler
  // with an empty one.
  if (!status_row_taken_) return;
  session_.status_row = outer_status_row_;
  status_row_taken_ = false;
}

void RecShow::FillFromRecord() {
  const LogRecord& r = Current();
  Callsign->SetText(logdata::GetText(r, f::Call));
  UserName->SetText(logdata::GetText(r, f::Name));
  Qth->SetText(logdata::GetText(r, f::Qth));
  SelCal->SetText(logdata::GetText(r, f::SelCal));
  QSOFreq->SetText(logdata::GetText(r, f::Freq));
  loaded_freq_ = QSOFreq->text();
  Cmnt->SetText(logdata::GetText(r, f::Cmnt));
  QSOMode->SetText(logdata::ModeName(logdata::GetInt(r, f::Mode)));
  QSODate->SetText(ShownDate(logdata::GetText(r, f::Date)));
  loaded_date_ = QSODate->text();
  QSOTime->SetText(ShownTime(logdata::GetText(r, f::Time)));
  const std::int16_t mode = logdata::GetInt(r, f::Mode);
  // A report of 0 stands for none and shows as an empty box, which RstValue turns back into 0.
  auto rst = [mode](std::int16_t v) {
    return v == 0 ? std::string() : logdata::ReportText(v, mode);
  };
  XmitRST->SetText(rst(logdata::GetInt(r, f::SntRST)));
  RcvdRST->SetText(rst(logdata::GetInt(r, f::RcvRST)));
  ShowQsl();
}

void RecShow::ShowQsl() { QSL->SetText(QslText(qsl_bits_)); }

void RecShow::Close(std::int16_t form_state) {
  session_.form_state = form_state;
  Unload();
}

// Leaving the call box drives the form. An empty call cancels in any mode, a view ends here with
// kView, and an edit keeps the rest of the record. In add mode the date and time are stamped anew
// and name and location are looked up, so leaving the box again repeats both.
void RecShow::CallsignLostFocus() {
  ShowHelp("");
  Callsign->SetText(Upper(Callsign->text()));
  const std::string call = logdata::TrimBoth(Callsign->text());
  logdata::SetText(Current(), f::Call, call);
  if (call.empty()) return Close(fs::kCancelled);
  if (mode_ == fs::kView) return Close(fs::kView);
  if (mode_ != fs::kAdd) return;
  StampTime();
  // The look-up leaves its result in the record's Name and Qth, so it must run before they are
  // read below.
  LookUpEarlierContact(call);
  LogRecord& current = Current();
  std::string name = logdata::NAMECAS2(logdata::GetText(current, f::Name));
  std::string qth = logdata::NAMECAS2(logdata::GetText(current, f::Qth));
  logdata::SetText(current, f::Name, name);
  logdata::SetText(current, f::Qth, qth);
  Propose(UserName, name);
  Propose(Qth, qth);
  if (session_.call_note) Label14->SetText(session_.call_note(call, QSOFreq->text()).substr(0, 72));
}

void RecShow::StampTime() {
  UtcStamp stamp = StampUtc(session_.Clock().NowUtc());
  QSODate->SetText(stamp.date);
  QSOTime->SetText(stamp.time);
  ShowHelp(" ");
}

void RecShow::LookUpEarlierContact(const std::string& call) {
  logdata::LogFile& log = session_.log;
  // ReadRecord unpacks into the current record; only Name and Qth of the
  // contact found are to reach the contact being entered.
  const LogRecord entering = log.current();
  // Reads record `n` and compares its call over the length of the one searched for. The texts are
  // filled in even when the call differs, and the record being entered is put back on either
  // result.
  auto matches = [&](std::int32_t n, std::string& name, std::string& qth) {
    // This also stops the -1 that the index gives when there is no next key.
    if (n < 2 || n > log.RecordCount()) return false;
    log.ReadRecord(n);
    bool hit = logdata::RawText(log.current(), f::Call).substr(0, call.size()) == call;
    name = logdata::GetText(log.current(), f::Name);
    qth = logdata::GetText(log.current(), f::Qth);
    log.current() = entering;
    return hit;
  };
  std::string name, qth;
  bool found = false;
  // The whole call, then maintenance's key of a long one.
  for (const std::string& key : index::CallLookupKeys(call)) {
    std::int32_t n = index::IdxFind(key.c_str(), index::kKestoIdxSlot);
    // A first record that does not match is followed by one try at the next key.
    found = n > 0 &&
            (matches(n, name, qth) || matches(index::IdxNext(index::kKestoIdxSlot), name, qth));
    if (found) break;
  }
  if (!found) {
    // A record that failed the comparison may have left its texts here, and they must not reach
    // the new contact.
    name.clear();
    qth.clear();
    // The callbook is asked with at most seven characters of the call, and its name is cut to the
    // ten that the name box takes.
    if (auto entry = platform::LookUpCall(session_.CallBook(), call.substr(0, 7))) {
      name = entry->given_name.substr(0, 10);
      qth = entry->city + ", " + TrimRight(entry->state);
    }
  }
  // When nothing was found, empty texts are written, which clears the name and location of the
  // contact before.
  logdata::SetText(log.current(), f::Name, name);
  logdata::SetText(log.current(), f::Qth, qth);
}

void RecShow::NameLostFocus(platform::TextBox* box, bool is_name) {
  std::string text = logdata::TrimBoth(box->text());
  if (!text.empty()) {
    text = logdata::NAMECAS2(text);
    box->SetText(text);
  }
  logdata::SetText(Current(), is_name ? f::Name : f::Qth, text);
}

std::string RecShow::StoredFrequency() const {
  // A frequency shown as it was read (a stored text the reading rule may have
  // changed, or the one carried over) is stored as it is; only what the
  // operator typed is read by the entry rules.
  if (QSOFreq->text() == loaded_freq_) return logdata::TrimBoth(QSOFreq->text());
  return FrequencyEntry(QSOFreq->text());
}

// A refused entry: the alarm, the message, and the box again with its text
// selected, so typing replaces it.
void RecShow::Refuse(platform::TextBox* box, const char* message, const char* title) {
  platform::TwoToneAlarm();
  platform::MessageBox(message, platform::kMbOk, title);
  box->SetFocus();
  box->SetSelection(0, static_cast<int>(box->text().size()));
}

// Returns whether the entry was accepted. The focus handler ignores the result, but Finish needs
// it to stop at a refused date.
bool RecShow::DateLostFocus() {
  std::string text = logdata::TrimBoth(QSODate->text());
  if (!AcceptDate(text)) {
    Refuse(QSODate,
           logdata::TypedYearOutOfRange(text)
               ? "Invalid date entered! The log holds the years 1980-2079."
               : "Invalid date entered!",
           "Date field");
    return false;
  }
  // A stored date shown as it was read is never refused for the clock's sake.
  if (text != loaded_date_ && IsFutureDate(text, platform::GetClock().NowUtc())) {
    Refuse(QSODate, "The date is in the future", "Date field");
    return false;
  }
  // The box text itself stays until the form is copied into the record.
  logdata::SetText(Current(), f::Date, text);
  ShowHelp("");
  return true;
}

bool RecShow::TimeLostFocus() {
  if (!AcceptTime(QSOTime->text())) {
    Refuse(QSOTime, "Invalid time entered!", "Time field");
    return false;
  }
  logdata::SetText(Current(), f::Time, logdata::TrimBoth(QSOTime->text()));
  ShowHelp(" ");
  return true;
}

bool RecShow::FrequencyLostFocus() {
  // Text that was loaded or proposed skips the check, so an old record is not refused for a
  // frequency the operator never touched.
  if (QSOFreq->text() != loaded_freq_ && QSOFreq->text() != proposed_freq_ &&
      !AcceptFrequency(QSOFreq->text())) {
    Refuse(QSOFreq, "Invalid frequency entered!", "Frequency field");
    return false;
  }
  // The converted text goes back into the box, so "14.074" is seen as "14074.00". Running this
  // again from Finish changes nothing more, since that text lies in a band as kHz and has its
  // point.
  QSOFreq->SetText(StoredFrequency());
  logdata::SetText(Current(), f::Freq, QSOFreq->text());
  ShowHelp("");
  return true;
}

bool RecShow::ModeLostFocus() {
  std::string text = Upper(logdata::TrimBoth(QSOMode->text()));
  if (!IsModeListEntry(text)) {
    platform::TwoToneAlarm();
    platform::MessageBox("Mode of operation required", platform::kMbOk, "Mode");
    QSOMode->SetText("");
    QSOMode->SetFocus();
    return false;
  }
  QSOMode->SetText(text);
  ShowHelp(" ");
  // The code is stored at once, because the SelCal box and Finish read the mode from the record.
  logdata::SetInt(Current(), f::Mode, logdata::ModeCode(text));
  return true;
}

void RecShow::QslKey(int& key) {
  // The letter table takes one byte, so key values outside 0 to 255 bypass it. Either case of a
  // letter sets the same bit.
  const int k =
      key >= 0 && key < 256 ? platform::Cp437ToUpper(static_cast<std::uint8_t>(key)) : key;
  std::uint8_t bit = k == 'H'   ? logdata::kQslHeWants
                     : k == 'Y' ? logdata::kQslYouWant
                     : k == 'R' ? logdata::kQslReceived
                     : k == 'S' ? logdata::kQslSent
                                : 0;
  // The key is used up here, so the box shows the text made from the bits and not the typed
  // letter.
  key = 0;
  if (bit == 0) {
    platform::Beep();
    return;
  }
  // Each letter toggles its bit: S once sets "Sent QSL", and S again removes it.
  qsl_bits_ ^= bit;
  logdata::SetByte(Current(), f::QSL, qsl_bits_);
  ShowQsl();
  ShowHelp(kQslHelp);
}

void RecShow::Finish() {
  // Done checks every box with a rule, in tab order, as if the operator had
  // left it: a contact is never saved past a refused entry.
  if ((mode_ == fs::kAdd || mode_ == fs::kEdit) && !logdata::TrimBoth(Callsign->text()).empty()) {
    // The first refusal ends the chain, so the operator gets one message at a time and the focus
    // stays on the box at fault.
    if (!DateLostFocus() || !TimeLostFocus() || !FrequencyLostFocus() || !ModeLostFocus()) return;
  }
  // In add and edit mode ModeLostFocus has just stored this value, so it matches the mode box.
  std::int16_t mode = logdata::GetInt(Current(), f::Mode);
  std::string selcal = logdata::TrimBoth(SelCal->text());
  if ((mode == logdata::kModeArq || mode == logdata::kModeAmtor) && selcal.empty()) {
    platform::TwoToneAlarm();
    platform::MessageBox("SELCAL required for AMTOR mode", platform::kMbOk, "");
    QSOMode->SetFocus();
    return;
  }
  logdata::SetText(Current(), f::SelCal, selcal);
  if (logdata::TrimBoth(Callsign->text()).empty()) return Close(fs::kCancelled);
  switch (mode_) {
    case fs::kAdd: {
      int answer = platform::MessageBox("Save this record to log file", platform::kMbYesNoCancel,
                                        "Add log record?");
      // Cancel ends with kCancelled, while No drops the contact but still ends with kAdd, the same
      // result as a save.
      if (answer == platform::kAnswerCancel) return Close(fs::kCancelled);
      if (answer == platform::kAnswerYes) {
        SaveNewContact();
        // This comes after the save, which has copied the mode box into the record.
        session_.last_added_mode = logdata::GetInt(Current(), f::Mode);
      }
      return Close(fs::kAdd);
    }
    case fs::kEdit:
      return FinishEdit();
    default:
      return Close(mode_);
  }
}

// Reads the boxes afresh instead of relying on what the focus handlers left. They store date and
// time as typed, so "03-07-24" and "09:30" are in the record until this turns them into "030724"
// and "0930". Only the record in memory changes.
void RecShow::CopyFormToRecord() {
  LogRecord& r = Current();
  logdata::SetText(r, f::Call, Upper(logdata::TrimBoth(Callsign->text())));
  logdata::SetText(r, f::Name, logdata::TrimBoth(UserName->text()));
  logdata::SetText(r, f::Qth, logdata::TrimBoth(Qth->text()));
  logdata::SetText(r, f::Freq, StoredFrequency());
  logdata::SetText(r, f::SelCal, logdata::TrimBoth(SelCal->text()));
  logdata::SetText(r, f::Cmnt, logdata::TrimBoth(Cmnt->text()));
  logdata::SetText(r, f::Date, StoredDate(logdata::TrimBoth(QSODate->text())));
  logdata::SetText(r, f::Time, StoredTime(logdata::TrimBoth(QSOTime->text())));
  logdata::SetInt(r, f::Mode, logdata::ModeCode(logdata::TrimBoth(QSOMode->text())));
  logdata::SetInt(r, f::SntRST, RstValue(XmitRST->text()));
  logdata::SetInt(r, f::RcvRST, RstValue(RcvdRST->text()));
  logdata::SetByte(r, f::QSL, qsl_bits_);
}

void RecShow::SaveNewContact() {
  CopyFormToRecord();
  LogRecord& r = Current();
  // The mark is set after the form is copied and before the contact is added, so it is stored with
  // it.
  logdata::SetByte(r, f::DelMark, logdata::kDelMarkNew);
  // A result of 0 means that the write failed, and the program then ends with the logbook's error
  // text.
  if (session_.logbook.AddContact(r) == 0) {
    // Nothing of the contact was kept; the contacts before it stay.
    platform::FatalExit(std::string(platform::ProgramName()) + ": " +
                            session_.logbook.last_error() + "; the contact was not saved",
                        logbook::kExitWriteFailed);
  }
  std::int16_t mode = logdata::GetInt(r, f::Mode);
  // ProposeFromRig hands this mode to RigModeCode with the next rig reading; voice and CW contacts
  // leave it as it was.
  if (logdata::ModeKindOf(mode) == logdata::ModeKind::kDigital) session_.last_digital_mode = mode;
}

void RecShow::ProposeFromRig() {
  platform::Rig& rig = session_.Rig();
  if (!rig.Configured()) {
    // Without a rig, the radio as WSJT-X last reported it.
    if (const auto& radio = session_.reported_radio; radio && radio->dial_hz > 0) {
      std::int16_t code = logdata::ModeCode(radio->mode);
      // An unknown mode name is passed on as no mode, so the frequency is still proposed and the
      // mode box is left alone.
      ProposeReading(radio->dial_hz,
                     code == logdata::kNoMode ? std::nullopt : std::optional<std::int16_t>(code));
    }
    return;
  }
  std::optional<platform::RigReading> reading = rig.Read();
  if (!reading) {
    // The note is given once per session, not at each visit to the frequency box.
    if (!session_.rig_silence_noted) {
      session_.rig_silence_noted = true;
      std::string note = "No answer from the rig at " + rig.Describe() + ".";
      Label14->SetText(note.substr(0, 72));
    }
    return;
  }
  ProposeReading(reading->frequency_hz, RigModeCode(reading->mode, session_.last_digital_mode));
}

// Each box is judged by itself: a typed frequency is kept while an untouched mode box still
// follows the radio. The noted proposal moves along with the box, so the next reading can replace
// it again.
void RecShow::ProposeReading(std::int64_t hz, std::optional<std::int16_t> code) {
  if (QSOFreq->text() == proposed_freq_) {
    proposed_freq_ = RigFrequencyText(hz);
    Propose(QSOFreq, proposed_freq_);
  }
  if (code && QSOMode->text() == proposed_mode_) {
    proposed_mode_ = ModeBoxText(*code);
    Propose(QSOMode, proposed_mode_);
  }
}

void RecShow::Propose(platform::TextBox* box, const std::string& text) {
  box->SetText(text);
  // The proposal is left selected, so the first typed character replaces it.
  box->SetSelection(0, static_cast<int>(text.size()));
}

bool RecShow::AnythingTyped() const {
  // Date and time are left out because StampTime fills them. A name or location that the look-up
  // filled in does count.
  for (const platform::TextBox* box : {Callsign, UserName, Qth, RcvdRST, XmitRST, SelCal, Cmnt})
    if (!logdata::TrimBoth(box->text()).empty()) return true;
  return qsl_bits_ != 0 || QSOFreq->text() != proposed_freq_ || QSOMode->text() != proposed_mode_;
}

void RecShow::CancelPressed() {
  // The question is asked only where a new contact would be lost; the other modes, and an
  // untouched add form, close at once.
  if (mode_ == fs::kAdd && AnythingTyped() &&
      platform::MessageBox("Discard this contact?", platform::kMbYesNo, "Add log record") !=
          platform::kAnswerYes)
    return;
  Close(fs::kCancelled);
}

void RecShow::FinishEdit() {
  // RecSave leaves its answer in form_state, which is why the switch below reads the session and
  // not a return value.
  RecSave save(session_);
  save.ShowModal();
  switch (session_.form_state) {
    case fs::kRecSaveSave:
      CopyFormToRecord();
      return Close(fs::kSave);
    case fs::kRecSaveDelete:
      CopyFormToRecord();
      // The mark is set in memory only; kEdit tells the caller of a deletion and kSave of a save.
      logdata::SetByte(Current(), f::DelMark, logdata::kDelMarkDeleted);
      return Close(fs::kEdit);
    case fs::kRecSaveRedo:
      // The form stays open with its boxes as they are, and mode_ still says edit although
      // form_state now holds the redo answer.
      Callsign->SetFocus();
      return;
    default:
      return Close(fs::kAdd);
  }
}

void RecShow::Tick() {
  ++session_.view_ticks;
  // The timer runs in view mode only, so a form being filled in is never closed by it.
  if (session_.view_ticks >= kViewTicksToClose) Close(fs::kCancelled);
}

}  // namespace kesto::entry
