#ifndef KESTO_CALLBOOK_XML_SECTION_H_
#define KESTO_CALLBOOK_XML_SECTION_H_

// The one thing the online call books need of their XML answers: the texts
// of the child elements of one element (<session>, <search>, <Callsign>, ...).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kesto::callbook {

using XmlFields = std::map<std::string, std::string>;

// The children of the first element whose local name (any namespace prefix
// dropped) is `section`: each child's local name and its text, with the five
// named entities, character references and CDATA decoded (a child given
// twice keeps its first text). Nothing when the document is not well formed
// up to the end of that element, nests deeper than 64, or has no such element.
std::optional<XmlFields> ReadXmlSection(std::string_view xml, std::string_view section);

}  // namespace kesto::callbook

#endif  // KESTO_CALLBOOK_XML_SECTION_H_
