// Rules of the load path that need no console: the report file's name, the
// first-line field count of the decade layout, the bandwidth rule (with its
// class cloud form beside it) and the load summary's derived values.
#include <gtest/gtest.h>

#include <limits>

#include "datafiles/load_summary.hpp"
#include "datafiles/raw_reader.hpp"
#include "datafiles/spline_loading.hpp"
#include "model/bandwidth_rule.hpp"
#include "model/series_store.hpp"

namespace gralvo {
namespace {

std::string padded(std::string s) {
  s.resize(40, ' ');
  return s;
}

TEST(ReportFileName, BaseUpToFirstPeriodOrBlankAmongFirst20) {
  struct Case {
    const char* raw;
    Release release;
    const char* report;
  } cases[] = {
      {"abies.raw", Release::gralvo25w, "abies_Gralvo"},
      {"my file.raw", Release::gralvo25w, "my_Gralvo"},
      {"abcdefghijklmnopqrstuvwxyz1234", Release::gralvo25c, "abcdefghijklmnopqrst_Gralvo"},
      {"../data/x.raw", Release::gralvo25w, "_Gralvo"},
      {"data/x.raw", Release::gralvo25w, "data/x_Gralvo"},
      {"ca533.raw", Release::gralvo24, "ca533_VARD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(report_file_name(padded(c.raw), c.release), padded(c.report)) << c.raw;
  }
}

TEST(DecadeLayout, FirstLineCountIsTheYearsLeftInTheDecade) {
  const std::pair<int, int> cases[] = {{1987, 3}, {1990, 10}, {1, 9}, {0, 10}, {-10, 10}, {-15, 5}, {-1, 1}, {-19, 9}};
  for (auto [year, count] : cases) EXPECT_EQ(first_line_count(year), count) << year;
}

TEST(BandwidthRule, NegativeIsAPercentageOfTheLengthRoundedHalfAway) {
  EXPECT_EQ(spline_menu_bandwidth(-10, 24), 2);
  EXPECT_EQ(spline_menu_bandwidth(-10, 25), 3);  // 2.5 goes away from zero
  EXPECT_EQ(spline_menu_bandwidth(-10, 15), 2);
  EXPECT_EQ(spline_menu_bandwidth(-10, 14), 1);
  EXPECT_EQ(spline_menu_bandwidth(-10, 287), 29);
  EXPECT_EQ(spline_menu_bandwidth(0, 100), -1);
  EXPECT_EQ(spline_menu_bandwidth(32, 100), 32);
  // Beyond the integer range the widest bandwidth is taken.
  EXPECT_EQ(spline_menu_bandwidth(std::numeric_limits<int>::min(), 2100), std::numeric_limits<int>::max());
  EXPECT_EQ(spline_menu_bandwidth(-200000000, 2100), std::numeric_limits<int>::max());
}

TEST(BandwidthRule, ClassCloudRuleKeepsTheRealPercentage) {
  struct Case {
    int jdt;
    float year_span;
    float bandwidth;
  };
  for (const Case& k : {
           Case{-10, 25.0f, 2.5f},  // not rounded, unlike the spline menus' rule
           Case{-10, 14.0f, 1.4f},
           Case{0, 100.0f, 0.0f},   // minimum GCV
           Case{32, 100.0f, 32.0f},
           Case{std::numeric_limits<int>::min(), 1.0f, 21474836.0f},  // the most negative acts as the one above
       }) {
    EXPECT_EQ(class_cloud_bandwidth(k.jdt, k.year_span), k.bandwidth) << k.jdt << ' ' << k.year_span;
  }
}

TEST(LoadSummary, DerivesRecordFieldsSpansAndDepths) {
  SeriesStore store(Release::gralvo25w);
  LoadState st;
  // Two series: 3 rings from 1900 with pith offset 4, 2 rings from 1950.
  SeriesRecord& a = store.record(1);
  a = {1, 3, 3, 1900, 4, 100, 0, 0, 0};
  SeriesRecord& b = store.record(2);
  b = {4, 5, 2, 1950, 0, 1000, 0, 0, 0};
  const int values[] = {53, 0, 120, 1500, 2500};
  for (int p = 1; p <= 5; ++p) store.set_entry(p, values[p - 1]);
  st.series_count = 2;
  st.depth_by_age[5] = st.depth_by_age[6] = st.depth_by_age[7] = 1;
  for (int a2 = 1; a2 <= 40; ++a2) st.depth_by_age[a2] += 3;
  st.depth_by_age[55] = 3;
  st.depth_by_year[1900] = 2;
  aboutit(store, st);
  EXPECT_EQ(store.record(1).last_year, 1902);
  EXPECT_EQ(store.record(1).first_age, 5);
  EXPECT_EQ(store.record(1).last_age, 7);
  EXPECT_EQ(st.iyrfirst, 1900);
  EXPECT_EQ(st.iyrlast, 1951);
  EXPECT_EQ(st.agemin, 1);
  EXPECT_EQ(st.agemax, 7);
  EXPECT_EQ(st.lenmin, 2);
  EXPECT_EQ(st.lenmax, 3);
  EXPECT_FLOAT_EQ(st.ymin, 0.0f);
  EXPECT_FLOAT_EQ(st.ymax, 2.5f);
  EXPECT_EQ(st.depthage, 4);
  EXPECT_EQ(st.depthyear, 2);
  EXPECT_EQ(st.max_age_depth3, 7);  // scanned up to agemax only
}

TEST(LoadSummary, EmptyLoadKeepsTheStartValues) {
  SeriesStore store(Release::gralvo25w);
  LoadState st;
  aboutit(store, st);
  EXPECT_FLOAT_EQ(st.ymin, 1000.0f);
  EXPECT_FLOAT_EQ(st.ymax, -9999.0f);
  EXPECT_EQ(st.iyrlast, -9999);
  EXPECT_EQ(st.iyrfirst, 3000);
  EXPECT_EQ(st.depthage, 0);
  EXPECT_EQ(st.max_age_depth3, 0);
}

TEST(ValueStore, EncodingTruncatesAndTheOldStoreHoldsSixteenBits) {
  EXPECT_EQ(encode_value(0.987f, 100), 98);
  EXPECT_EQ(encode_value(-0.987f, 100), -98);
  EXPECT_EQ(encode_value(1.5f, 1000), 1500);
  SeriesStore wide(Release::gralvo25w), narrow(Release::gralvo24);
  EXPECT_TRUE(wide.holds(40000));
  EXPECT_FALSE(narrow.holds(40000));
  EXPECT_TRUE(narrow.holds(-32768));
  EXPECT_FALSE(narrow.holds(32768));
}

}  // namespace
}  // namespace gralvo
