// Regional curve standardisation as the user meets it, on small hand-made
// loads: the bandwidth question, refits, the curve file and the stored indices.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/common/files.hpp"
#include "tests/common/hand_made_load.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/scripted_console.hpp"
#include "datafiles/load_summary.hpp"
#include "program/rcs_conversation.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;

using Series = testing::HandMadeSeries;

// A load of the given series, with the summary worked out as the main
// program does.
struct Load : testing::HandMadeLoad {
  explicit Load(const std::vector<Series>& series) : HandMadeLoad(series) { aboutit(store, state); }
};

// Runs the standardisation in a scratch directory (it writes its curve file
// into the current directory); returns the console text.
class RcsConversationTest : public testing::InScratchDirectory {
 protected:
  std::string run(Load& load, const std::string& answers, int* shows = nullptr) {
    testing::ScriptedConsole console(answers);
    RcsConversation rcs;
    int count = 0;
    rcs.gralvorcs(console.io, Release::gralvo25w, load.store, load.state, [&] { ++count; });
    if (shows) *shows = count;
    return console.out();
  }
};

TEST_F(RcsConversationTest, IndicesAreRatiosToTheCurveInEachSeriesUnits) {
  // Every age has the mean 0.50, so the curve is 0.50 at every age.
  Load load({{{50, 25, 50, 50}, 100}, {{500, 750, 500, 500}, 1000}});
  int shows = 0;
  run(load, "32\nf\nf\n", &shows);
  EXPECT_EQ(shows, 2);  // the curve with the widths, then the indices
  EXPECT_EQ(load.state.ivar, 3);
  EXPECT_EQ(load.state.menu_option, 1);
  EXPECT_EQ(load.state.spline_bandwidth, 32);
  EXPECT_EQ(load.store.entry(2), 50);     // 0.25 / 0.50 in hundredths
  EXPECT_EQ(load.store.entry(6), 1500);   // 0.75 / 0.50 in thousandths
  EXPECT_EQ(load.store.entry(1), 100);
  EXPECT_FLOAT_EQ(load.state.ymin, 0.5f);
  EXPECT_FLOAT_EQ(load.state.ymax, 1.5f);
  EXPECT_FLOAT_EQ(load.state.rcs_curve[0], 0.5f);
  EXPECT_FALSE(fs::exists("GralvoRCS_out"));
}

TEST_F(RcsConversationTest, BandwidthRuleOnTheAgeSpan) {
  {
    Load load({{std::vector<int>(287, 100), 100}});
    run(load, "-10\nf\nf\n");
    EXPECT_EQ(load.state.spline_bandwidth, 29);  // 28.7 ages
  }
  {
    Load load({{std::vector<int>(20, 100), 100}});
    const std::string out = run(load, "1\nf\nf\n");
    EXPECT_NE(out.find("\n             The spline bandwidth must be >= 2 years.\n"
                       "             It will be set to 2.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(load.state.spline_bandwidth, 2);
  }
  {
    std::vector<int> widths;
    for (int i = 0; i < 60; ++i) widths.push_back(100 + (i * 37) % 23 - i);
    Load load({{widths, 100}});
    const std::string out = run(load, "0\nf\nf\n");
    EXPECT_EQ(out.find("must be >= 2"), std::string::npos);
    EXPECT_GE(load.state.spline_bandwidth, 2);  // the equivalent bandwidth of the fit
  }
}

TEST_F(RcsConversationTest, RefitKeepsTheMeansAndTheFileHoldsMeansAndCurve) {
  // Two series at the same cambial ages: 1.20 and 0.80 at age 1 give 1.00.
  std::vector<int> a{120, 90, 80, 75, 70, 66, 60, 58, 55, 50};
  std::vector<int> b{80, 70, 66, 61, 60, 54, 52, 50, 47, 44};
  Load first({{a, 100}, {b, 100}});
  run(first, "32\nt\n4\nf\nt\n");
  const auto refit = testing::file_text("GralvoRCS_out");
  Load second({{a, 100}, {b, 100}});
  run(second, "4\nf\nt\n");
  const auto direct = testing::file_text("GralvoRCS_out");
  EXPECT_EQ(refit, direct);  // the same means, fitted at bandwidth 4 in the end
  std::istringstream in(direct);
  std::string title, header, row;
  std::getline(in, title);
  std::getline(in, header);
  std::getline(in, row);
  EXPECT_EQ(title.substr(0, 43), " Gralvo RCS output.  Input File :          ");
  EXPECT_EQ(header, "  AGE     MEAN    RG-curve");
  EXPECT_EQ(row.substr(0, 15), "    1     1.000");
}

TEST_F(RcsConversationTest, DecliningToSaveLeavesAnExistingFileAlone) {
  { std::ofstream("GralvoRCS_out") << "kept\n"; }
  Load load({{{100, 90, 80, 70, 60}, 100}});
  run(load, "3\nf\nf\n");
  EXPECT_EQ(testing::file_text("GralvoRCS_out"), "kept\n");
}

TEST_F(RcsConversationTest, CurveAtOrBelowZeroWhereRingsStandAsksForAnotherBandwidth) {
  // Steeply falling means: nearly a straight line (huge bandwidth) goes
  // below zero at the oldest ages; bandwidth 2 follows the means.
  Load load({{{1000, 500, 200, 100, 50, 30, 20, 10, 10, 10}, 100}});
  int shows = 0;
  const std::string out = run(load, "100000\n2\nf\nf\n", &shows);
  EXPECT_NE(out.find("The curve is 0 or below at"), std::string::npos) << out;
  EXPECT_NE(out.find("Please choose another bandwidth."), std::string::npos);
  EXPECT_EQ(shows, 3);  // two curves, then the indices
  EXPECT_EQ(load.state.spline_bandwidth, 2);
  for (int pos = 1; pos <= 10; ++pos) EXPECT_GT(load.store.entry(pos), 0) << pos;
}

}  // namespace
}  // namespace gralvo
