/*
 * Runs the window that tallies the log against the country file. Create builds two sets of
 * controls that take turns on the screen: the list of countries and the panel for a shared prefix.
 * The first focus on the list leads to Start, which asks for the mode class and calls LoadCounts,
 * where a scan of the log places and counts the contacts before the rows are listed. ChooseCountry
 * can halt that scan to wait for a key. ShowPrefixes and Print work afterwards from the filled
 * list.
 */
#include "kesto/awards/dxcc.h"

#include "kesto/awards/award_listing.h"
#include "kesto/awards/log_scan.h"
#include "kesto/awards/mode.h"
#include "logdata/record_codec.h"
#include "logdata/report_text.h"
#include "logdata/text_helpers.h"
#include "platform/forms/dialogs.h"
#include "platform/files/file_names.h"
#include "platform/terminal/input_event.h"
#include "platform/devices/sound.h"
#include "platform/forms/ui.h"

namespace kesto::awards {
namespace {

constexpr std::string_view kDxccFileName = "DXCC.DAT";
// A message box shows this many lines; a longer prefix message goes out in
// several boxes rather than losing its end.
constexpr std::size_t kMessageLines = 18;

// A key code outside 0 to 255 is cut to a char and can look like a letter: 321 becomes 65, "A".
// The caller therefore has to test the key itself as well as the result.
char Upper(int key) {
  return key >= 0 && key < 256 ? logdata::UpperCaseChar(static_cast<char>(key))
                               : static_cast<char>(key);
}

// Zero bytes at the end go as well as blanks, while those inside the text stay. A text of nothing
// else comes back empty.
std::string TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

using platform::Bounds;

DXCC::DXCC(session::Session& session) : Form("DXCC"), session_(session) {
  SetGeometry(0, 0, 25, 80);
}

void DXCC::Create() {
  Label1 = &Add<platform::Label>("Label1", Bounds{0, 1, 1, 74}, kDxccHeading);
  listDXCC = &Add<platform::ListBox>("listDXCC", Bounds{1, 1, 17, 74});
  Add<platform::Label>("Label2", Bounds{19, 1, 1, 8}, "Format:");
  Add<platform::Label>("Label3", Bounds{19, 9, 1, 8}, "QSO/QSL");
  textStatus =
      &Add<platform::TextBox>("textStatus", Bounds{19, 18, 1, 58}, "Select mode of operation");
  textStatus->SetLocked(true);
  textStatus->SetTabStop(false);
  buttonDONE = &Add<platform::Button>("buttonDONE", Bounds{21, 20, 1, 10}, "&Done");
  buttonPRINT = &Add<platform::Button>("buttonPRINT", Bounds{21, 46, 1, 11}, "&Print");
  // Info and DupList take the same rows as listDXCC and lie side by side within them, so only one
  // of the two sets may be visible at a time.
  Info = &Add<platform::TextArea>("Info", Bounds{1, 1, 17, 38});
  DupList = &Add<platform::ListBox>("DupList", Bounds{1, 40, 17, 36});
  DupLabel1 =
      &Add<platform::Label>("DupLabel1", Bounds{0, 1, 1, 74},
                            "Contact information                     Duplicate country prefix");
  DupLabel2 = &Add<platform::Label>("DupLabel2", Bounds{18, 1, 1, 37},
                                    "Select country with letter on left.");
  DupLabel3 = &Add<platform::Label>("DupLabel3", Bounds{18, 38, 1, 40},
                                    "Or press <Esc> to bypass the log entry.");
  ShowChoicePanel(false);

  listDXCC->on_got_focus = [this] { Start(); };
  listDXCC->on_double_click = [this] { ShowPrefixes(); };
  // Whatever the key, the prefixes of the selected row are shown, and the caller gets 0 back in
  // place of the key.
  listDXCC->on_key_press = [this](int& key) {
    key = 0;
    ShowPrefixes();
  };
  // Closing unloads the window: the next opening loads, chooses and counts afresh.
  buttonDONE->on_click = [this] { Unload(); };
  buttonPRINT->on_click = [this] { Print(); };
  SetCancelButton(buttonDONE);
}

// Clearing the flag lets the next focus on the list run Start again. The plain caption stands
// until Start knows the mode class.
void DXCC::Load() {
  loaded_counts_ = false;
  SetCaption("DXCC");
}

// Swaps the two sets of controls that share the middle of the window. The status line and the
// buttons belong to neither set and stay as they are.
void DXCC::ShowChoicePanel(bool shown) {
  Label1->SetVisible(!shown);
  listDXCC->SetVisible(!shown);
  for (platform::Control* c :
       std::initializer_list<platform::Control*>{Info, DupList, DupLabel1, DupLabel2, DupLabel3})
    c->SetVisible(shown);
}

// A cancelled mode choice and a failed LoadCounts both unload the window, so it does not stay open
// without counts. LoadCounts has shown its own message by then.
void DXCC::Start() {
  if (loaded_counts_) return;
  loaded_counts_ = true;  // later focus changes (the end of a choice) do nothing
  const ModeClass mode_class = ChooseModeClass(session_);
  if (mode_class == ModeClass::kCancelled) {
    Unload();
    return;
  }
  SetCaption(AwardTitle("DXCC", mode_class));
  if (!LoadCounts(mode_class)) {
    Unload();
    return;
  }
  listDXCC->SetFocus();  // a choice panel took it away
}

bool DXCC::LoadCounts(ModeClass mode_class) {
  if (!platform::FileExists(kDxccFileName)) {
    platform::MessageBox("The DXCC.DAT file is missing", platform::kMbOk, "DXCC");
    return false;
  }
  textStatus->SetText("Loading DXCC control tables");
  Refresh();
  std::string error;
  file_ = DxccFile::Load(kDxccFileName, &error);
  if (!file_) {
    platform::MessageBox("The DXCC.DAT file cannot be used: " + error, platform::kMbOk, "DXCC");
    return false;
  }
  tally_ = std::make_unique<DxccTally>(*file_);
  // A damaged companion still gives its entries before the damage.
  companion_.Load(error);
  // The scan runs to its end inside this call. Its first callback reports progress in the status
  // line, the second places a contact and counts it. Refresh lets the new text show while the
  // count is still going on.
  LogScan(session_.log)
      .Run(
          mode_class,
          [this](std::int32_t n, std::int32_t total) {
            textStatus->SetText("Reading log entry " + std::to_string(n) + " of " +
                                std::to_string(total));
            Refresh();
          },
          [this](const ScannedContact& contact) {
            std::string_view entity;
            const logdata::CompanionFields fields =
                companion_.Find(contact.number, *contact.stored);
            // Without a break the last country field wins, and with none entity stays empty. It is
            // a view that does not own its text, so keep fields in scope until Place has used it.
            for (const logdata::CompanionField& f : fields)
              if (f.name == kCompanionCountryField) entity = f.value;
            const DxccPlacement placement = tally_->Place(contact, entity);
            // Country 0 means that no country was found. The contact goes to the tally as unplaced
            // and is counted under no country.
            if (placement.country == 0) {
              tally_->AddUnplaced(placement);
              return;
            }
            int country = placement.country;
            // The operator is asked only when the contact's name did not settle the country and
            // the placement offers choices. ChooseCountry relies on this test, as it needs at
            // least one choice.
            if (!placement.by_name && !placement.choices.empty()) {
              country = ChooseCountry(contact, placement);
            }
            tally_->Count(country, contact);
          });

  textStatus->SetText("Building screen output");
  Refresh();
  listDXCC->Clear();
  // row_countries_ grows in step with the list, so one index serves both, and ShowPrefixes depends
  // on that. Clear and refill the two together.
  row_countries_.clear();
  for (const DxccRow& row : tally_->Rows()) {
    listDXCC->AddItem(row.text);
    row_countries_.push_back(row.country);
  }
  listDXCC->SetListIndex(0);
  textStatus->SetText("<Esc> when done, <Enter> to see prefix");
  return true;
}

// Shows the contact beside the lettered countries and keeps reading keys here until a listed
// letter or Esc comes. Apart from the returned country, a choice is also stored, in the contact's
// Qth or in the companion, before the scan goes on.
int DXCC::ChooseCountry(const ScannedContact& contact, const DxccPlacement& placement) {
  namespace f = logdata::field;
  const logdata::LogRecord memory = logdata::UnpackRecord(*contact.stored).memory;
  const std::string_view date = logdata::RawText(memory, f::Date);
  const std::string_view time = logdata::RawText(memory, f::Time);
  std::string info;
  info += "Call: " + std::string(contact.call) + "\r\n\r\n";
  info += "Name: " + TrimRight(logdata::RawText(memory, f::Name)) + "\r\n\r\n";
  // The digits are shown in the order they are stored: "031524" becomes 03/15/24, and below it the
  // time "1845" becomes 18:45.
  info += "Date: " + std::string(date.substr(0, 2)) + "/" + std::string(date.substr(2, 2)) + "/" +
          std::string(date.substr(4, 2)) + "\r\n\r\n";
  info +=
      "Time: " + std::string(time.substr(0, 2)) + ":" + std::string(time.substr(2, 2)) + "\r\n\r\n";
  info += "Frequency: " + TrimRight(logdata::RawText(memory, f::Freq)) + "\r\n\r\n";
  const std::int16_t mode = logdata::GetInt(memory, f::Mode);
  info += "RST(sent): " + logdata::ReportText(logdata::GetInt(memory, f::SntRST), mode) +
          "\r\n\r\n";
  info += "RST(rcvd): " + logdata::ReportText(logdata::GetInt(memory, f::RcvRST), mode);
  Info->SetText(info);

  DupList->Clear();
  // This line takes item 0 of the list, which moves the lettered choices to item 1 and up.
  DupList->AddItem("   Prefix = " +
                   std::string(placement.candidate.begin(), placement.candidate.end()));
  for (std::size_t i = 0; i < placement.choices.size(); ++i) {
    const char letter = static_cast<char>('A' + i);
    DupList->AddItem(std::string(1, letter) + ". " + file_->CountryName(placement.choices[i]));
  }
  ShowChoicePanel(true);
  DupList->SetFocus();  // the hidden list gave it up; keys go to the panel meanwhile

  int country = placement.country;
  // The last letter on offer: three choices give "A" + 3 - 1, that is "C".
  const char last = static_cast<char>('A' + placement.choices.size() - 1);
  for (;;) {
    const int key = platform::WaitForKey();
    if (key == platform::key::kEscape) break;
    const char letter = Upper(key);
    if (key < 256 && letter >= 'A' && letter <= last) {
      // Item and choice differ by one because of the prefix line: "B" gives item 2 and choices[1].
      // The substr(3) below cuts "B. " off the item to leave the bare country name.
      const int item = letter - 'A' + 1;
      DupList->SetListIndex(item);
      const std::string name = DupList->List(item).substr(3);
      country = placement.choices[item - 1];
      // A Qth holding the operator's text keeps it: the choice goes into
      // the companion instead (and, should that fail, counts this time only).
      if (!contact.qth.empty()) {
        KeepCountryInCompanion(contact, file_->TrimmedName(country));
      } else {
        session_.logbook.WriteCountryQth(contact.number, *contact.stored,
                                         DxccTally::WithCountryQth(*contact.stored, name));
      }
      DupList->AddItem(DupList->List(item) + std::to_string(country));
      break;
    }
    // Another key only sounds the two tones, and the wait goes on.
    platform::PlayTone(800, 2);
    platform::PlayTone(600, 2);
  }
  // Only the visibility is put back here. The focus returns to the list in Start, once the whole
  // log has been counted.
  ShowChoicePanel(false);
  return country;
}

bool DXCC::KeepCountryInCompanion(const ScannedContact& contact, std::string_view country) {
  // Starts from the contact's present fields, because the whole list is handed over for keeping: a
  // list with the country alone would leave out the others. An earlier country is taken out first,
  // so that just one remains.
  logdata::CompanionFields fields = companion_.Find(contact.number, *contact.stored);
  std::erase_if(fields, [](const logdata::CompanionField& f) {
    return f.name == kCompanionCountryField;
  });
  fields.push_back({kCompanionCountryField, country});
  std::string error;
  return session_.logbook.KeepCompanionFields(contact.number, fields, &error);
}

void DXCC::ShowPrefixes() {
  const int row = listDXCC->list_index();
  // There may be no tally yet, no selected row, or a row that stands for no country; none of these
  // opens a box.
  if (!tally_ || row < 0 || row >= static_cast<int>(row_countries_.size())) return;
  const int country = row_countries_[row];
  if (country == 0) return;
  const std::vector<std::string> lines = tally_->PrefixLines(country);
  const std::string title = TrimRight(logdata::NAMECAS2(file_->TrimmedName(country)));
  // Forty lines go out as boxes of 18, 18 and 4. The test for first == 0 lets a country without
  // lines still show one empty box.
  for (std::size_t first = 0; first < lines.size() || first == 0; first += kMessageLines) {
    std::string text;
    for (std::size_t i = first; i < lines.size() && i < first + kMessageLines; ++i) {
      if (!text.empty()) text += "\r\n";
      text += lines[i];
    }
    platform::MessageBox(text, platform::kMbOk, title);
  }
}

// Takes the rows back from the list, so the printout matches the window without a new count. The
// same message covers a printer that cannot be opened and output that was not delivered.
void DXCC::Print() {
  std::vector<std::string> rows;
  for (int i = 0; i < listDXCC->ListCount(); ++i) rows.push_back(listDXCC->List(i));
  const std::string bytes = ListingBytes("     " + std::string(kDxccHeading),
                                         "     " + std::string(71, '='), std::string(6, ' '), rows);
  if (!PrintListing(bytes)) {
    platform::MessageBox("Open failure of your printer", platform::kMbOk, "Print DXCC listing");
  }
  listDXCC->SetFocus();
}

}  // namespace kesto::awards
