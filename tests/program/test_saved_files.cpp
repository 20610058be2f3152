// Runs of the three programs in which a file could be destroyed or taken for
// saved when it is not: a save named like the report file, a save or report on
// a full disk or past the file-size limit, and a start with the standard
// streams closed.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "scripted_run.hpp"
#include "tests/common/console_text.hpp"

namespace gralvo::testing {
namespace {

namespace fs = std::filesystem;


// Raw widths, automatic classes, one spline for all, then SAVE Data Options
// 1 (the cloud columns) at the name question; after the names, back to the
// main menu and the end.
const std::string kToTheCloudSave = "ca533.raw\nf\n1\n3\na\n1\n50\n50\n300\nt\na\n-10\nt\n\n66\n1\n";
const std::string kAfterTheCloudSave = "\n\n7\n-1\n5\n";

fs::path run_dir(const std::string& what, const ReleaseProgram& p) {
  const fs::path dir = fresh_scratch(what + "_" + p.name);
  copy_example("ca533.raw", dir);
  return dir;
}

// The report file's own name, or another spelling of it, at a save's name
// question: refused in one line, asked again, and the report and the save are
// what a run that names a free file at once leaves.
TEST(SavedFiles, ASaveNamedLikeTheReportIsAskedAgain) {
  for (const ReleaseProgram& p : kReleasePrograms) {
    SCOPED_TRACE(p.name);
    const std::string report = p.report;
    const fs::path at_once = run_dir("free_name", p);
    const RunResult free = run_release(p.name, at_once, kToTheCloudSave + "cloud.txt" + kAfterTheCloudSave);
    const fs::path dir = run_dir("report_name", p);
    const RunResult refused =
        run_release(p.name, dir, kToTheCloudSave + report + "\n./" + report + "\ncloud.txt" + kAfterTheCloudSave);
    EXPECT_EQ(free.status, 0) << free.err;
    EXPECT_EQ(refused.status, 0) << refused.err;
    for (const std::string& name : {report, "./" + report}) {
      EXPECT_EQ(count_of(refused.out, "Can't open " + name + ": this run has it open on unit 16.\n"), 1u);
    }
    EXPECT_EQ(file_text(dir / report), file_text(at_once / report));
    EXPECT_EQ(file_text(dir / "cloud.txt"), file_text(at_once / "cloud.txt"));
  }
}

// A report file on a full disk ends the run with its name and the reason,
// never with the normal termination.
TEST(SavedFiles, AReportThatCannotBeWrittenEndsTheRun) {
  for (const ReleaseProgram& p : kReleasePrograms) {
    SCOPED_TRACE(p.name);
    const fs::path dir = run_dir("full_report", p);
    fs::create_symlink("/dev/full", dir / p.report);
    const RunResult run = run_release(p.name, dir, "ca533.raw\nf\n1\n5\n");
    const std::string name = std::string("\"") + p.report + "\"";
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, "? Cannot write file " + name + ": No space left on device\n? WRITE statement on unit 16 (file " +
                           name + ")\n");
    EXPECT_EQ(run.out.find("Normal termination of program"), std::string::npos);
  }
}

// Saves on a full disk: the decade save under its fixed name and a class save
// say that nothing was saved, never their confirmation, and the run goes on;
// the link to the device stays.
TEST(SavedFiles, ASaveOnAFullDiskSaysNothingWasSaved) {
  const ReleaseProgram& p = kReleasePrograms[0];
  const fs::path dir = run_dir("full_saves", p);
  fs::create_symlink("/dev/full", dir / "Xdated.raw.DEC");
  const RunResult run = run_release(
      p.name, dir, "ca533.raw\nf\n1\n2\n66\n1\n\n3\n-1\n3\na\n1\n50\n50\n300\nt\na\n-10\nt\n\n66\n1\n/dev/full" +
                       kAfterTheCloudSave);
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : {"Xdated.raw.DEC", "/dev/full"}) {
    EXPECT_EQ(count_of(run.out, std::string("\n             Could not write ") + name +
                                    ": No space left on device. Nothing was saved.\n"),
              1u)
        << run.out;
  }
  EXPECT_EQ(count_of(run.out, "saved to file"), 0u);
  EXPECT_TRUE(fs::is_symlink(dir / "Xdated.raw.DEC"));
  EXPECT_NE(run.out.find("Normal termination of program"), std::string::npos);
}

// Past the file-size limit a save fails with the system's reason instead of
// ending the process, and the file cut short is removed.
TEST(SavedFiles, ASavePastTheFileSizeLimitIsRemoved) {
  const ReleaseProgram& p = kReleasePrograms[0];
  const fs::path dir = run_dir("size_limit", p);
  const RunResult run = run_release(p.name, dir, "ca533.raw\nf\n1\n2\n66\n2\n\n3\n-1\n5\n", {}, [] {
    rlimit small{};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 50000;  // the column save is larger; the console and the report are not
    ::setrlimit(RLIMIT_FSIZE, &small);
  });
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Could not write Xdated.raw.INC: File too large. Nothing was saved.\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "Xdated.raw.INC"));
}

// Started with standard output closed (and standard error too), no console
// text reaches a file: the raw and pith files stay as they are, and a save
// holds only its data.
TEST(SavedFiles, ClosedStandardStreamsNeverReachAFile) {
  for (const ReleaseProgram& p : kReleasePrograms) {
    for (const bool close_error : {false, true}) {
      SCOPED_TRACE(std::string(p.name) + (close_error ? ", standard error closed too" : ""));
      const fs::path dir = fresh_scratch(std::string("closed_streams_") + p.name);
      for (const char* file : {"gp.raw", "gp.pith"}) copy_example(file, dir);
      const std::string script = "gp.raw\nt\ngp.pith\n1\n1\n3\na\n1\n50\n50\n300\nt\na\n-10\nt\n\n66\n1\ncloud.txt" +
                                 kAfterTheCloudSave;
      const RunResult run = run_release(p.name, dir, script, {}, [close_error] {
        ::close(STDOUT_FILENO);
        if (close_error) ::close(STDERR_FILENO);
      });
      EXPECT_EQ(run.status, 0);
      const fs::path examples = fs::path(GRALVO_SOURCE_DIR) / "examples";
      for (const char* file : {"gp.raw", "gp.pith"}) EXPECT_EQ(file_text(dir / file), file_text(examples / file));
      const std::string cloud = file_text(dir / "cloud.txt");
      EXPECT_EQ(cloud.rfind(" Raw Age Class Clouds  ------\n", 0), 0u);
      EXPECT_EQ(cloud.find("saved to file"), std::string::npos);
      EXPECT_EQ(cloud.find("Hit RETURN"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace gralvo::testing
