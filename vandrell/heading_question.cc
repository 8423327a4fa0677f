/*
 * Asks whether to compute the headings, worded by what an earlier run left, and opens the form on
 * Yes.
 */
#include "vandrell/heading_question.h"

#include "logdata/heading_table.h"
#include "platform/forms/dialogs.h"
#include "platform/files/file_names.h"
#include "vandrell/beamhead_dat.h"

namespace kesto::vandrell {

void OfferHeadingCalculation(SetupUi& ui, std::string_view user_call) {
  if (!platform::FileExists(kHeadingDataFile)) return;
  // Both files must exist: a run stopped between its renames leaves a table without an index,
  // which counts as not made.
  const bool made = platform::FileExists(logdata::kHeadingIndexFile) &&
                    platform::FileExists(logdata::kHeadingTableFile);
  const int answer =
      made ? ui.Message("Do you want to re-calculate antenna headings",
                        platform::kMbYesNo | platform::kMbDefaultSecond, "Antenna headings")
           : ui.Message("Do you want to calculate antenna headings", platform::kMbYesNo,
                        "Antenna headings");
  if (answer == platform::kAnswerYes) ui.Headcalc(user_call);
}

}  // namespace kesto::vandrell
