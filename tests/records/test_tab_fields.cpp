// A tab inside an I, F or D field read with a layout is no blank: the field
// cannot be read. List-directed input still takes a tab as a separator.
#include <gtest/gtest.h>

#include <string>

#include "records/internal_record.hpp"
#include "records/records.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

TEST(TabInField, NumericFieldsFailAndSpacesStillRead) {
  struct Case {
    const char* layout;
    const char* record;
    bool reads;
    double value;
  };
  for (const Case& k : {
           Case{"(i4)", "\t78", false, 0}, Case{"(i4)", "  78", true, 78}, Case{"(i4)", "78\t", false, 0},
           Case{"(i4)", "\t", false, 0},  // a lone tab is no blank field
           Case{"(12x,i6)", "T1      1990\t  10", false, 0}, Case{"(12x,i6)", "T1      1990   10", true, 10},
           Case{"(f6.2)", "\t45", false, 0}, Case{"(f6.2)", "  45", true, 0.45}, Case{"(f6.2)", "4\t5.", false, 0},
           Case{"(d8.1)", "1.5d0\t", false, 0}, Case{"(d8.1)", "1.5d0", true, 1.5},
           Case{"(e8.1)", "\t1.5e0", false, 0},
       }) {
    const Layout layout(k.layout);
    const bool integer = std::string(k.layout).find('i') != std::string::npos;
    std::int32_t i = -1;
    double d = -1.0;
    const In item = integer ? In(i) : In(d);
    const ReadStatus s = read_record(k.record, layout, {item}, Branch::error);
    EXPECT_EQ(s, k.reads ? ReadStatus::ok : ReadStatus::error) << k.layout << " [" << k.record << "]";
    if (k.reads) {
      EXPECT_DOUBLE_EQ(integer ? i : d, k.value) << k.layout << " [" << k.record << "]";
    }
  }
  // A single-precision item fails the same way.
  float x = 0.0f;
  EXPECT_EQ(read_record("\t45", Layout("(f6.2)"), {x}, Branch::error), ReadStatus::error);
  // Text and logical fields are not numbers: they keep a tab as it stands.
  std::string text;
  bool flag = false;
  ASSERT_EQ(read_record("a\tb\tT", Layout("(a3,1x,l1)"), {In::text(text, 3), In(flag)}), ReadStatus::ok);
  EXPECT_EQ(text, "a\tb");
  EXPECT_TRUE(flag);
}

TEST(TabInField, ListInputKeepsTheTabAsASeparator) {
  testing::ScriptedConsole c("7\t-2.5\tT\n");
  std::int32_t i = 0;
  float x = 0.0f;
  bool t = false;
  ASSERT_EQ(c.io.read_list(kConsole, {i, x, t}), ReadStatus::ok);
  EXPECT_EQ(i, 7);
  EXPECT_FLOAT_EQ(x, -2.5f);
  EXPECT_TRUE(t);
}

TEST(TabInField, UnguardedConsoleReadEndsTheRun) {
  testing::ScriptedConsole c("\t3\n");
  std::int32_t option = 0;
  try {
    c.io.read(kConsole, Layout("(i2)"), {option});
    ADD_FAILURE() << "the run did not end; read " << option;
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status, -1);
    EXPECT_EQ(end.message,
              "? Bad integer \"\\x093\" for item 1 in formatted input\n"
              "? READ statement on unit 5 (standard input)\n");
  }
}

}  // namespace
}  // namespace gralvo
