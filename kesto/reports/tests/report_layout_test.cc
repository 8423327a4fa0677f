// Masks, template and page furniture, with the expected characters written
// out by their code page 437 codes.
#include "kesto/reports/report_layout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace kesto::reports {
namespace {

// Takes ints, so that codes above 127 can be written as they stand in the code page; the cast
// keeps their low byte.
std::string Codes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}
std::string Marks(int k, int n) { return std::string(n, FieldMark(k)); }

DefinitionLine Line(int line_code, int field_code, int length, int sort = 0) {
  DefinitionLine l;
  l.line_code = static_cast<std::int16_t>(line_code);
  l.field_code = static_cast<std::int16_t>(field_code);
  l.length = static_cast<std::int16_t>(length);
  l.sort_number = static_cast<std::int16_t>(sort);
  return l;
}

// 'N' for a border, vertical or horizontal means none. Headings are asked for in every definition
// made here, so a layout without them has dropped them itself.
ReportDefinition Def(char border, char vertical, char horizontal,
                     std::vector<DefinitionLine> lines) {
  ReportDefinition d;
  d.options.border = border;
  d.options.vertical = vertical;
  d.options.horizontal = horizontal;
  d.options.headings = 1;
  d.lines = std::move(lines);
  return d;
}

// The call is padded to six characters, the width of the CCCCCC mark it replaces in a page
// heading.
const HeadingStamp kStamp{"W1AW  ", "14:05", "06/15/95"};

// Fields of 4 and 3 columns give 8 columns with the gap between them and 10 with a border. The
// joining characters depend on both lines that meet: under a double border a single vertical
// starts with 209, and under a single border a double one starts with 210.
TEST(ReportLayoutTest, BordersCrossingsAndHeadingsOfEachStyle) {
  const char D = kDoubleHorizontal, S = kSingleHorizontal, DV = kDoubleVertical,
             SV = kSingleVertical;
  struct Case {
    const char* what;
    char border, vertical, horizontal;
    std::string mask, top, bottom, separator, headings;
  } cases[] = {
      {"double border, single vertical, single horizontal", D, SV, S,
       "B" + Marks(1, 4) + "V" + Marks(2, 3) + "B",
       Codes({201, 205, 205, 205, 205, 209, 205, 205, 205, 187}),
       Codes({200, 205, 205, 205, 205, 207, 205, 205, 205, 188}),
       Codes({199, 196, 196, 196, 196, 197, 196, 196, 196, 182}),
       Codes({186}) + "Call" + Codes({179}) + "Dat" + Codes({186})},
      {"single border, double vertical, double horizontal", S, DV, D,
       "B" + Marks(1, 4) + "V" + Marks(2, 3) + "B",
       Codes({218, 196, 196, 196, 196, 210, 196, 196, 196, 191}),
       Codes({192, 196, 196, 196, 196, 208, 196, 196, 196, 217}),
       Codes({198, 205, 205, 205, 205, 206, 205, 205, 205, 181}),
       Codes({179}) + "Call" + Codes({186}) + "Dat" + Codes({179})},
      {"no border, single vertical, double horizontal", 'N', SV, D, Marks(1, 4) + "V" + Marks(2, 3),
       "", "", Codes({205, 205, 205, 205, 216, 205, 205, 205}), "Call" + Codes({179}) + "Dat"},
      {"no border, no verticals, single horizontal", 'N', 'N', S, Marks(1, 4) + " " + Marks(2, 3),
       "", "", std::string(8, S), "Call Dat"},
      {"no border, double vertical, no horizontal", 'N', DV, 'N', Marks(1, 4) + "V" + Marks(2, 3),
       "", "", "", "Call" + Codes({186}) + "Dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The date field is 3 columns wide, so its heading is cut to "Dat".
    ReportLayout l = BuildLayout(
        Def(c.border, c.vertical, c.horizontal, {Line(1, kFieldCall, 4), Line(1, kFieldDate, 3)}),
        kStamp);
    EXPECT_EQ(l.masks[0], c.mask);
    EXPECT_EQ(l.template_mask, c.mask);
    EXPECT_EQ(l.top_border, c.top);
    EXPECT_EQ(l.bottom_border, c.bottom);
    EXPECT_EQ(l.separator, c.separator);
    EXPECT_EQ(l.column_headings, c.headings);
    EXPECT_FALSE(l.multi_line);
  }
}

TEST(ReportLayoutTest, ALineNumberedTwoAloneLaysOutAsLineOne) {
  ReportLayout one = BuildLayout(Def(kSingleHorizontal, kSingleVertical, 'N',
                                     {Line(1, kFieldCall, 6), Line(1, kFieldName, 5)}),
                                 kStamp);
  ReportLayout two = BuildLayout(Def(kSingleHorizontal, kSingleVertical, 'N',
                                     {Line(2, kFieldCall, 6), Line(2, kFieldName, 5)}),
                                 kStamp);
  EXPECT_EQ(two.masks[0], "");
  EXPECT_EQ(two.masks[1], one.masks[0]);
  EXPECT_EQ(two.template_mask, one.template_mask);
  EXPECT_EQ(two.top_border, one.top_border);
  EXPECT_EQ(two.column_headings, one.column_headings);
}

TEST(ReportLayoutTest, TwoWidthsWithABorderAndWithAStoredTitle) {
  auto def = [](const std::string& title) {
    ReportDefinition d = Def(kSingleHorizontal, kSingleVertical, 'N',
                             {Line(1, kFieldCall, 10), Line(2, kFieldName, 5)});
    d.options.title = title;
    return d;
  };
  // Without a title: the short mask is closed at the long one's width, and as
  // a two-line layout it keeps only its outer border columns.
  ReportLayout plain = BuildLayout(def(""), kStamp);
  EXPECT_EQ(plain.masks[0], "B" + Marks(1, 10) + "B");
  EXPECT_EQ(plain.masks[1], "B" + Marks(2, 5) + "     B");
  EXPECT_EQ(plain.template_mask, "B" + std::string(10, '1') + "B");
  // A stored 41-character title moves both masks right to its length.
  ReportLayout titled = BuildLayout(def(std::string(41, ' ')), kStamp);
  // The title's 41 columns less the mask's 12 (10 and two borders) leave 29 blanks in front.
  EXPECT_EQ(titled.masks[0], std::string(29, ' ') + "B" + Marks(1, 10) + "B");
  // Here the short mask is closed right after its field and again at the full width: 29 + 1 + 5 +
  // 1 + 4 + 1 = 41. The template below keeps its 12 columns, as the title moves the masks alone.
  EXPECT_EQ(titled.masks[1], std::string(29, ' ') + "B" + Marks(2, 5) + "B    B");
  EXPECT_EQ(titled.template_mask, "B" + std::string(10, '1') + "B");
}

// Both lines come to 13 columns, 6 + 1 + 6 and 13, so neither needs filling. The vertical asked
// for turns into a blank in the mask, while the separator is still drawn, with no crossing in it.
TEST(ReportLayoutTest, ATwoLineLayoutDrawsNoInnerLinesAndNoColumnHeadings) {
  ReportLayout l =
      BuildLayout(Def(kSingleHorizontal, kSingleVertical, kSingleHorizontal,
                      {Line(1, kFieldCall, 6), Line(1, kFieldName, 6), Line(2, kFieldQth, 13)}),
                  kStamp);
  EXPECT_TRUE(l.multi_line);
  EXPECT_FALSE(l.headings);
  EXPECT_EQ(l.column_headings, "");
  EXPECT_EQ(l.masks[0], "B" + Marks(1, 6) + " " + Marks(2, 6) + "B");
  EXPECT_EQ(l.masks[1], "B" + Marks(3, 13) + "B");
  EXPECT_EQ(l.template_mask, "B" + std::string(13, '1') + "B");
  EXPECT_EQ(l.top_border, Codes({218}) + std::string(13, kSingleHorizontal) + Codes({191}));
  EXPECT_EQ(l.separator, Codes({195}) + std::string(13, kSingleHorizontal) + Codes({180}));
}

// Above 100 columns the print is compressed and the file's margin gives way to 132 less the width,
// held between 0 and 16. So 120 columns get 12, 101 would get 31 and are held to 16, and 140 would
// get -8 and are raised to 0. Up to 100 columns the file's margin stands, unless it is negative.
TEST(ReportLayoutTest, WideTemplatesTakeCompressedPrintAndTheirMargin) {
  struct Case {
    int field_length;  // plus the two border columns
    int file_margin;
    bool compressed;
    int margin;
  } cases[] = {
      {118, 5, true, 12},  // 120 columns
      {88, 5, false, 5},   // 90 columns
      {98, 3, false, 3},   // exactly 100
      {99, 3, true, 16},   // 101: at most 16
      {138, 3, true, 0},   // wider than 132: no negative margin
      {40, -4, false, 0},  // a negative margin from a file
  };
  for (const Case& c : cases) {
    ReportDefinition d = Def(kSingleHorizontal, 'N', 'N', {Line(1, kFieldComment, c.field_length)});
    d.options.margin = static_cast<std::int16_t>(c.file_margin);
    ReportLayout l = BuildLayout(d, kStamp);
    EXPECT_EQ(l.compressed, c.compressed) << c.field_length;
    EXPECT_EQ(l.margin, c.margin) << c.field_length;
    // The margin is already part of the border text, as blanks in front.
    EXPECT_EQ(l.top_border.substr(0, l.margin), std::string(l.margin, ' '));
  }
}

// Line codes 51 to 59 fill page_headings[0] to [8], and literals with the same code are joined in
// order. CCCCCC, DDDDDDDD and TTTTT are replaced by call, date and time of the same lengths, so
// stamping moves no column.
TEST(ReportLayoutTest, PageHeadingsJoinCutAndStamp) {
  DefinitionLine a = Line(51, kFieldLiteral, 11);
  a.value = ValueText("Log CCCCCC ");
  DefinitionLine b = Line(51, kFieldLiteral, 20);
  // These 19 characters are filled to the field's 20, which with the 11 before them makes 31. The
  // cut at 29 then falls within "xyz".
  b.value = ValueText("DDDDDDDD TTTTT  xyz");
  DefinitionLine h9 = Line(59, kFieldLiteral, 40);
  h9.value = ValueText(std::string(40, 'h'));
  ReportLayout l = BuildLayout(Def('N', 'N', 'N', {Line(1, kFieldCall, 30), a, b, h9}), kStamp);
  // 31 characters joined, cut to the width of 30 minus 1.
  EXPECT_EQ(l.page_headings[0], "Log W1AW   06/15/95 14:05  xy");
  EXPECT_EQ(l.page_headings[8], std::string(29, 'h'));  // cut to the width minus 1
  for (int n = 1; n < 8; ++n) EXPECT_EQ(l.page_headings[n], "");
  // Half of the 7 spare columns, rounded down, goes in front and nothing behind; a text wider than
  // the space is returned whole.
  EXPECT_EQ(Centred("abc", 10), "   abc");
  EXPECT_EQ(Centred(std::string(12, 'x'), 10), std::string(12, 'x'));
}

TEST(ReportLayoutTest, HeadingsOfFieldsWithoutAHeading) {
  // The width is 3 + 4 + 2 + 12 and three verticals, 24 in all. Without the two columns of code 99
  // the headings come to 22, hence the two blanks in front. The verticals on both sides of the
  // missing field stay and stand together.
  ReportLayout l = BuildLayout(Def('N', kSingleVertical, 'N',
                                   {Line(1, kFieldLiteral, 3), Line(1, kFieldAsk, 4),
                                    Line(1, kFieldNew, 2), Line(1, kFieldComment, 12)}),
                               kStamp);
  // A literal heads with spaces; code 99 leaves its columns out, and the
  // shorter line is filled up to the width in front.
  const std::string v(1, kSingleVertical);
  EXPECT_EQ(l.column_headings,
            "  "
            "   " +
                v + "Ask " + v + v + "Comment(s)  ");
  EXPECT_EQ(l.column_headings.size(), l.width());
}

}  // namespace
}  // namespace kesto::reports
