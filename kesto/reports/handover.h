#ifndef KESTO_KESTO_REPORTS_HANDOVER_H_
#define KESTO_KESTO_REPORTS_HANDOVER_H_

// What the definition editor's forms hand to each other in the session's
// read buffer (a 200-byte record whose field areas serve as slots):
//
//   the line under edit (Prlist <-> PrEdit)
//     Call area, bytes 0-9   line code, field code, length, sort number and
//                            operator, each 16-bit signed little-endian
//     Qth area (41 bytes)    the value, 40 characters and a space
//   the report options (Prlist <-> Prformat)
//     Call area, bytes 0-5   border, vertical, horizontal, the character
//                            (headings flag + 1), page, form feeds
//     Qth area (41 bytes)    the title, space-padded
//
// The codes of a line travel as 16-bit numbers so that any length survives
// the trip (one character each would end at 254).

#include "kesto/reports/report_definition.h"
#include "kesto/session/session.h"

namespace kesto::reports {

void PutLineHandover(session::Session& session, const DefinitionLine& line);
DefinitionLine TakeLineHandover(const session::Session& session);

void PutOptionsHandover(session::Session& session, const ReportOptions& options);
// `options` with the handed-over ones (margin and CPI stay as they are).
ReportOptions TakeOptionsHandover(const session::Session& session, ReportOptions options);

}  // namespace kesto::reports

#endif  // KESTO_KESTO_REPORTS_HANDOVER_H_
