// Runs of the three programs in which a file could be destroyed or taken for
// saved when it is not: a save named like the report file, a save or report on
// a full disk or past the file-size limit, and a start with the standard
// streams closed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "scripted_run.hpp"
#include "tests/common/child_process.hpp"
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
  // The column save is larger than the limit; the console and the report are not.
  const RunResult run =
      run_release(p.name, dir, "ca533.raw\nf\n1\n2\n66\n2\n\n3\n-1\n5\n", {}, file_size_limit(50000));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Could not write Xdated.raw.INC: File too large. The file was removed.\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "Xdated.raw.INC"));
}

// A class save cut short by the file-size limit says what became of its
// file: a plain file is removed, a file a link leads to, or one with another
// name, keeps the part written under the name typed.
TEST(SavedFiles, ASaveCutShortSaysWhatBecameOfItsFile) {
  const ReleaseProgram& p = kReleasePrograms[0];
  const fs::path dir = run_dir("cut_saves", p);
  fs::create_symlink("target.txt", dir / "mylink");
  write_file(dir / "hard1.txt", "");
  fs::create_hard_link(dir / "hard1.txt", dir / "hard2.txt");
  const std::string save_again = "1\n";  // the SAVE Data Options come back after each save
  const RunResult run = run_release(p.name, dir,
                                    kToTheCloudSave + "plain.txt\n\n" + save_again + "mylink\n\n" + save_again +
                                        "hard2.txt" + kAfterTheCloudSave,
                                    {}, file_size_limit(100000));
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* said : {"Could not write plain.txt: File too large. The file was removed.\n",
                           "Could not write mylink: File too large. mylink holds only part of the save.\n",
                           "Could not write hard2.txt: File too large. hard2.txt holds only part of the save.\n"}) {
    EXPECT_EQ(count_of(run.out, std::string("\n             ") + said), 1u) << said;
  }
  EXPECT_EQ(count_of(run.out, "Nothing was saved"), 0u);
  EXPECT_FALSE(fs::exists(dir / "plain.txt"));
  EXPECT_TRUE(fs::is_symlink(dir / "mylink"));
  for (const char* kept : {"target.txt", "hard1.txt", "hard2.txt"}) EXPECT_EQ(fs::file_size(dir / kept), 100000u) << kept;
}

// A save under a name the program gives it that cannot be opened (here a
// folder of that name) is said in one line with the reason and not made; the
// dialogue goes on where the save was chosen and the run ends normally.
TEST(SavedFiles, AFixedNameSaveThatCannotBeOpenedIsSaidAndTheRunGoesOn) {
  struct Case {
    const char* program;
    const char* raw;
    std::string answers;
    const char* name;
  };
  const Case cases[] = {
      {"gralvo25w", "ca533.raw", "ca533.raw\nf\n1\n1\n66\n1\n\n3\n-1\n5\n", "AgeAligned.raw.DEC"},
      {"gralvo25c", "ca533.raw", "ca533.raw\nf\n1\n2\n66\n2\n\n3\n-1\n5\n", "Xdated.raw.INC"},
      {"gralvo24", "ca533.raw", "ca533.raw\nf\n1\n1\n66\n2\n3\n-1\n5\n", "AgeAligned.raw.INC"},
      {"gralvo25w", "gp.raw", "gp.raw\nt\ngp.pith\n1\n3\n-10\n-1\nf\nt\n-1\n5\n", "GralvoRCS_out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.name);
    const fs::path dir = fresh_scratch(std::string("fixed_name_") + c.program);
    for (const char* file : {"ca533.raw", "gp.raw", "gp.pith"}) copy_example(file, dir);
    fs::create_directory(dir / c.name);
    const RunResult run = run_release(c.program, dir, c.answers);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(count_of(run.out, std::string("\n             Can't open ") + c.name + ": Is a directory.\n"), 1u)
        << run.out;
    EXPECT_NE(run.out.find("Normal termination of program"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / c.name));
    EXPECT_TRUE(fs::is_empty(dir / c.name));
  }
}

// A report file the file-size limit cuts inside a record ends the run
// holding whole records only: the first records of the report of a run that
// is not cut.
TEST(SavedFiles, AReportCutShortHoldsWholeRecords) {
  const ReleaseProgram& p = kReleasePrograms[0];
  const std::string answers = "gp.raw\nt\ngp.pith\n1\n1\n5\n";
  const fs::path whole_dir = fresh_scratch("whole_report");
  const fs::path dir = fresh_scratch("cut_report");
  for (const fs::path& d : {whole_dir, dir}) {
    for (const char* file : {"gp.raw", "gp.pith"}) copy_example(file, d);
  }
  const RunResult whole = run_release(p.name, whole_dir, answers);
  const RunResult run = run_release(p.name, dir, answers, {}, file_size_limit(300));
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.err, "? Cannot write file \"gp_Gralvo\": File too large\n? WRITE statement on unit 16 (file \"gp_Gralvo\")\n");
  const std::string cut = file_text(dir / "gp_Gralvo");
  const std::string full = file_text(whole_dir / "gp_Gralvo");
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.back(), '\n');
  EXPECT_LE(cut.size(), 300u);
  EXPECT_EQ(full.substr(0, cut.size()), cut);
  EXPECT_GT(full.size(), 300u);
}

// A named pipe that no process reads, as a class save's name or a PostScript
// file's name, is refused with the reason and the name asked again: nothing
// goes into the pipe's buffer and the session does not wait for a reader.
TEST(SavedFiles, ANamedPipeNobodyReadsIsAskedAgain) {
  const ReleaseProgram& p = kReleasePrograms[0];
  struct Case {
    const char* what;
    std::string answers;
    std::string said;
  };
  const Case cases[] = {
      {"class save", kToTheCloudSave + "ff\ncloud.txt" + kAfterTheCloudSave,
       "Enter file name for OPEN on UNIT 18: Can't open ff: No such device or address.\n"
       "Enter file name for OPEN on UNIT 18: "},
      {"PostScript file", "ca533.raw\nf\n1\n1\n77\nff\nplot.ps\n-1\n5\n",
       "Enter graphics output file name: Can't open ff: No such device or address.\n"
       "Enter graphics output file name: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = run_dir("named_pipe", p);
    ASSERT_EQ(::mkfifo((dir / "ff").c_str(), 0644), 0);
    const RunResult run = run_release(p.name, dir, c.answers);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, c.said), 1u) << run.out;
    EXPECT_TRUE(fs::is_fifo(dir / "ff"));
  }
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
