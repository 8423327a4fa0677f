// The children of one element of the services' XML answers, and the
// documents refused.
#include "callbook/xml_section.h"

#include <gtest/gtest.h>

namespace kesto::callbook {
namespace {

TEST(XmlSectionTest, ChildrenOfTheFirstMatchingElement) {
  // The <search> in the comment must not count as the element, and of the two real ones the first
  // is taken. Of two <nick> children the first wins as well. A child's value is its own text only:
  // <deeper> gives "outer", and the nested <x> appears nowhere.
  const char* xml =
      "<?xml version=\"1.0\"?>\n<!-- a comment <search> -->\n"
      "<HamQTH version=\"2.8\" xmlns=\"https://www.hamqth.com\">\n"
      "<search>\n<callsign>ok2cqr</callsign>\n<nick>Petr</nick>\n"
      "<adr_name>Petr Hlo&#382;ek &amp; &lt;co&gt; &#x41;&quot;&apos;</adr_name>\n"
      "<empty/><qth><![CDATA[a <b> c]]></qth><nick>second</nick>"
      "<deeper><x>inner</x>outer</deeper>\n</search>\n<search><nick>other</nick></search>"
      "</HamQTH>";
  std::optional<XmlFields> f = ReadXmlSection(xml, "search");
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)["callsign"], "ok2cqr");
  EXPECT_EQ((*f)["nick"], "Petr");
  // &#382; is U+017E, in UTF-8 the bytes C5 BE. The literal is split after \xBE because the "e"
  // that follows would otherwise be read as another hex digit.
  EXPECT_EQ((*f)["adr_name"],
            "Petr Hlo\xC5\xBE"
            "ek & <co> A\"'");
  EXPECT_EQ((*f)["qth"], "a <b> c");
  EXPECT_EQ((*f)["empty"], "");
  EXPECT_EQ((*f)["deeper"], "outer");
  EXPECT_EQ(f->count("x"), 0u);
}

TEST(XmlSectionTest, NamespacePrefixesAndAttributesWithAngles) {
  // Neither the ">" nor the "/>" inside quotes ends the tag. Prefixes are ignored in the element
  // sought and in the keys, and a blank may follow the name in an end tag.
  std::optional<XmlFields> f = ReadXmlSection(
      "<q:QRZDatabase><q:Session a='x>y' b=\"/>\"><q:Key>abc</q:Key ></q:Session></q:QRZDatabase>",
      "Session");
  ASSERT_TRUE(f);
  EXPECT_EQ((*f)["Key"], "abc");
  // An element found without children gives an empty map, which is different from no result.
  EXPECT_EQ(ReadXmlSection("<a><Session/></a>", "Session")->size(), 0u);
}

TEST(XmlSectionTest, RefusedDocuments) {
  const char* refused[] = {
      "",
      "<a><b>text</b></a>",            // no such element
      "<session><id>1</x></session>",  // mismatched end
      "<session><id>1",                // cut short
      "<session><id a=\"1>",           // unterminated attribute
      "<session><!-- never ends",
      "<session><![CDATA[ never ends",
      "<session><>x</></session>",
      "not xml at all",
  };
  // Nothing is returned even where a field could be read before the fault, as in the document that
  // is cut short.
  for (const char* xml : refused) EXPECT_FALSE(ReadXmlSection(xml, "session")) << xml;
  std::string deep;
  // The section inside is well formed, so the refusal comes from the seventy open elements around
  // it.
  for (int i = 0; i < 70; ++i) deep += "<d>";
  deep += "<session><k>v</k></session>";
  EXPECT_FALSE(ReadXmlSection(deep, "session"));
  // An unknown or broken reference stays as it stands.
  EXPECT_EQ((*ReadXmlSection("<session><k>&nbsp; &#0; &#xD800; &</k></session>", "session"))["k"],
            "&nbsp; &#0; &#xD800; &");
}

}  // namespace
}  // namespace kesto::callbook
