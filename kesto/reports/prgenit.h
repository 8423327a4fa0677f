#ifndef KESTO_KESTO_REPORTS_PRGENIT_H_
#define KESTO_KESTO_REPORTS_PRGENIT_H_

#include <optional>
#include <string>

#include "kesto/reports/report_definition.h"
#include "kesto/session/session.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_area.h"
#include "platform/forms/text_box.h"

namespace kesto::reports {

// The report generator's form. On loading it reads the definition named in
// the definition-name slot (the current record's Call area); the run starts
// when OutputBox first gets the focus: "Output to?", the listing to the
// printer or to NAME.PRT, and the form closes itself.
class Prgenit : public platform::Form {
 public:
  explicit Prgenit(session::Session& session);

 protected:
  void Create() override;
  void Load() override;

 private:
  void Run();
  void Generate(const std::string& destination, bool to_printer);
  void ShowActivity(const std::string& text);

  session::Session& session_;
  bool started_ = false;
  std::string path_;                    // NAME.RDF
  std::optional<std::string> problem_;  // why the run cannot start
  ReportDefinition definition_;
  platform::TextArea* ActivityBox = nullptr;
  platform::Label* Label1 = nullptr;
  platform::Label* Label2 = nullptr;
  platform::TextBox* OutputBox = nullptr;
};

// The definition name in the definition-name slot, and putting one there
// (13 characters, space-padded).
std::string DefinitionNameSlot(const session::Session& session);
void SetDefinitionNameSlot(session::Session& session, const std::string& name);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_PRGENIT_H_
