// Every write, fsync and rename of the label file failing in turn: LABELS is
// always the old file or the whole new one.
#include <gtest/gtest.h>

#include "kesto/labels/label_output.h"
#include "tests/support/fault_runs.h"
#include "tests/support/temp_dir.h"

namespace kesto::labels {
namespace {

class LabelFaultTest : public test_support::TempDirTest {};

TEST_F(LabelFaultTest, TheLabelFileIsTheOldOrTheWholeNewOne) {
  test_support::ExpectOldOrNewFile(
      [] {
        std::unique_ptr<LabelOutput> output = LabelOutput::ToDisk();
        for (int i = 0; i < 3000; ++i) {
          output->Write("W1AW   " + std::to_string(i) + " 14070 CW 599\r\n\r\n\r\n");
        }
        return output->Finish() ? 0 : 1;
      },
      "LABELS");
}

}  // namespace
}  // namespace kesto::labels
