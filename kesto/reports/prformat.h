#ifndef KESTO_KESTO_REPORTS_PRFORMAT_H_
#define KESTO_KESTO_REPORTS_PRFORMAT_H_

#include <string>

#include "kesto/reports/report_definition.h"
#include "kesto/session/session.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_area.h"

namespace kesto::reports {

// The report format form: borders, lines, headings, title, page numbers and
// form feeds of a definition, with a sample of a report drawn in them. The
// options come from and go back to the read buffer's hand-over slots; they
// go back only through "&Finished".
class Prformat : public platform::Form {
 public:
  explicit Prformat(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Change(void (*change)(ReportOptions&));
  void AskTitle();
  void DrawSample();

  session::Session& session_;
  ReportOptions options_;
  platform::TextArea* ShowBox = nullptr;
  platform::Label* Label1 = nullptr;
  platform::Label* FormFeedLabel = nullptr;
  platform::Button* OutSideButton = nullptr;
  platform::Button* VerticalButton = nullptr;
  platform::Button* HorizontalButton = nullptr;
  platform::Button* HeadingButton = nullptr;
  platform::Button* TitleButton = nullptr;
  platform::Button* PageNumberButton = nullptr;
  platform::Button* FormFeedButton = nullptr;
  platform::Button* FinishedButton = nullptr;
};

// The lines of the sample for `options`, each centred in 53 columns.
std::vector<std::string> SampleLines(const ReportOptions& options);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PRFORMAT_H_
