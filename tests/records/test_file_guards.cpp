// What keeps a file from being destroyed or taken for whole when it is not:
// a file held open on one unit is never opened on another, a name asked for
// an open that cannot be opened is asked again, every write, flush and close
// is checked (a save keeps its failure for its close, any other unit ends the
// run), a save cut short is removed, and closed standard streams are reopened
// on /dev/null before any file is opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "records/console_dialogue.hpp"
#include "records/records.hpp"
#include "records/standard_streams.hpp"
#include "tests/common/child_process.hpp"
#include "tests/common/files.hpp"
#include "tests/common/scratch.hpp"
#include "tests/common/scripted_console.hpp"

namespace gralvo {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedConsole;
using testing::file_text;
using testing::test_scratch_file;
using testing::write_file;

const Layout& line_layout() {
  static const Layout kLine("(1x,a)");
  return kLine;
}

// A symbolic link in the scratch folder to the device that is always full.
fs::path full_disk_link(const std::string& name) {
  const fs::path link = test_scratch_file(name);
  fs::remove(link);
  fs::create_symlink("/dev/full", link);
  return link;
}

// Runs `body` in a child process, so that what it changes in the process (a
// resource limit, the standard streams) stays there, and returns the text it
// gave back.
std::string in_child(const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t pid = testing::fork_child(fs::current_path(), {}, [] { return true; }, [&] {
    ::close(channel[0]);
    const std::string text = body();
    return ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
  });
  ::close(channel[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "the child failed: " + text;
  }
  return text;
}

TEST(FileGuards, AFileHeldOpenOnAUnitIsNeverOpenedOnAnother) {
  const fs::path report = test_scratch_file("held_Gralvo");
  ScriptedConsole c;
  c.io.open(16, report.string(), {});
  c.io.write(16, line_layout(), {"the load summary"});
  c.io.flush_complete_records();
  // The same file by another spelling of its name, or by a link to it.
  const fs::path dotted = report.parent_path() / "." / report.filename();
  const fs::path link = test_scratch_file("held_link");
  fs::remove(link);
  fs::create_symlink(report, link);
  for (const fs::path& name : {report, dotted, link}) {
    SCOPED_TRACE(name.string());
    EXPECT_EQ(c.io.unit_holding(name.string()), 16);
    const RunEnd e = c.expect_stop([&] { c.io.open(18, name.string(), {}); });
    EXPECT_EQ(e.message, "? File \"" + name.string() + "\" is open on unit 16\n? OPEN statement on unit 18\n");
    EXPECT_FALSE(c.io.is_open(18));
  }
  EXPECT_EQ(c.io.unit_holding(test_scratch_file("held_other").string()), 0);
  EXPECT_EQ(c.io.unit_holding(report.string() + " "), 0);  // a name with a blank at its end is another file
  // Opening the unit's own file again keeps its place.
  c.io.open(16, dotted.string(), {});
  c.io.write(16, line_layout(), {"a class table"});
  c.io.close(16);
  EXPECT_EQ(file_text(report), " the load summary\n a class table\n");
}

TEST(FileGuards, AnAskedNameThatCannotBeOpenedIsAskedAgain) {
  const fs::path report = test_scratch_file("asked_Gralvo");
  const fs::path missing = test_scratch_file("no_such_folder") / "cloud.txt";
  const fs::path folder = report.parent_path();
  const fs::path good = test_scratch_file("asked cloud.txt");
  const std::string answers = report.string() + "\n" + missing.string() + "\n" + folder.string() + "\n\n" +
                              good.string() + "\n";
  ScriptedConsole c(answers);
  c.io.open(16, report.string(), {});
  c.io.write(16, line_layout(), {"summary"});
  c.io.open_unnamed(18, {});
  const std::string ask = "Enter file name for OPEN on UNIT 18: ";
  EXPECT_EQ(c.out(), ask + "Can't open " + report.string() + ": this run has it open on unit 16.\n" + ask +
                         "Can't open " + missing.string() + ": No such file or directory.\n" + ask + "Can't open " +
                         folder.string() + ": Is a directory.\n" + ask +
                         "A file name is needed.\n" + ask);
  c.io.write(18, line_layout(), {"cloud"});
  c.io.close_all();
  EXPECT_EQ(file_text(report), " summary\n");
  EXPECT_EQ(file_text(good), " cloud\n");

  ScriptedConsole ended(missing.string() + "\n");
  const RunEnd e = ended.expect_stop([&] { ended.io.open_unnamed(18, {}); });
  EXPECT_EQ(e.message, "? End of input while asking for a file name\n? OPEN statement on unit 18\n");
}

// A unit that is not a save (the report file) ends the run at its first
// failed write, flush or close, once; close_all reports one that failed at
// its last close.
TEST(FileGuards, AFailedWriteOfAFileThatIsNotASaveEndsTheRun) {
  const fs::path full = full_disk_link("report_on_full_disk");
  const std::string report = "? Cannot write file \"" + full.string() +
                             "\": No space left on device\n? WRITE statement on unit 16 (file \"" + full.string() +
                             "\")\n";
  {
    ScriptedConsole c;
    c.io.open(16, full.string(), {});
    c.io.write(16, line_layout(), {"summary"});
    const RunEnd e = c.expect_stop([&] { c.io.flush_complete_records(); });
    EXPECT_EQ(e.status, -1);
    EXPECT_EQ(e.message, report);
    EXPECT_EQ(c.io.close_all(), "");  // said once
  }
  {
    ScriptedConsole c;
    c.io.open(16, full.string(), {});
    c.io.write(16, line_layout(), {"summary"});
    EXPECT_EQ(c.io.close_all(), report);
  }
  {
    ScriptedConsole c;
    c.io.open(16, full.string(), {});
    c.io.write(16, line_layout(), {"summary"});
    EXPECT_EQ(c.expect_stop([&] { c.io.close(16); }).message, report);
  }
  {
    // A record longer than the stream's buffer fails in the write itself.
    ScriptedConsole c;
    c.io.open(16, full.string(), {});
    const std::string wide(100000, 'x');
    EXPECT_EQ(c.expect_stop([&] { c.io.write(16, line_layout(), {wide}); }).message, report);
  }
}

TEST(FileGuards, ASaveSaysWhetherItWasWrittenWhole) {
  const Layout& line = line_layout();
  const std::string row(60, '7');

  // Written whole.
  const fs::path whole = test_scratch_file("whole save");
  {
    ScriptedConsole c;
    c.io.open(18, whole.string(), {.save = true});
    c.io.write(18, line, {row});
    EXPECT_TRUE(finish_save(c.io, 18));
    EXPECT_EQ(c.out(), "");
    EXPECT_FALSE(c.io.is_open(18));
  }
  EXPECT_EQ(file_text(whole), " " + row + "\n");

  // A full disk: the failure is kept past every flush, said once at the
  // close, and the link to the device is left as it is.
  const fs::path full = full_disk_link("save_on_full_disk");
  {
    ScriptedConsole c;
    c.io.open(18, full.string(), {.save = true});
    for (int i = 0; i < 200; ++i) c.io.write(18, line, {row});
    c.io.flush_complete_records();
    EXPECT_TRUE(c.io.is_open(18));
    EXPECT_FALSE(finish_save(c.io, 18));
    EXPECT_EQ(c.out(), "\n             Could not write " + full.string() +
                           ": No space left on device. Nothing was saved.\n");
    EXPECT_TRUE(fs::is_symlink(full));
  }

}

// A save cut short by the file-size limit (set in a child process, so that
// the limit stays there): a plain file only its name leads to is removed; a
// link the name goes through, and a file with another name, are the user's
// and are kept with the part written, which the outcome says.
TEST(FileGuards, ASaveCutShortSaysWhatBecameOfItsFile) {
  const fs::path plain = test_scratch_file("cut save");
  const fs::path target = test_scratch_file("linked save");
  const fs::path link = test_scratch_file("link to save");
  const fs::path first = test_scratch_file("first name");
  const fs::path second = test_scratch_file("second name");
  fs::remove(link);
  fs::create_symlink(target, link);
  write_file(first, "");
  fs::remove(second);
  fs::create_hard_link(first, second);
  struct Case {
    fs::path name;
    const char* fate;
  };
  const Case cases[] = {{plain, "removed"}, {link, "holds part"}, {second, "holds part"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name.string());
    const std::string said = in_child([&] {
      guard_standard_streams();  // a write past the limit fails with its reason
    testing::limit_file_size(5000);
      ScriptedConsole c;
      c.io.open(18, k.name.string(), {.save = true});
      for (int i = 0; i < 200; ++i) c.io.write(18, line_layout(), {std::string(60, '7')});
      const SaveOutcome outcome = c.io.close_save(18);
      const char* fates[] = {"nothing kept", "removed", "holds part"};
      return outcome.name + ": " + outcome.reason + ", " + fates[static_cast<int>(outcome.file)];
    });
    EXPECT_EQ(said, k.name.string() + ": File too large, " + k.fate);
  }
  EXPECT_FALSE(fs::exists(plain));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(target), 5000u);
  EXPECT_EQ(fs::file_size(first), 5000u);
  EXPECT_EQ(fs::file_size(second), 5000u);
}

// A file that is not a save and fails inside a record (the file-size limit
// falls within one) ends the run holding whole records only.
TEST(FileGuards, AFileARunEndsOnHoldsWholeRecords) {
  const fs::path report = test_scratch_file("cut_Gralvo");
  const std::string said = in_child([&] {
    guard_standard_streams();
    testing::limit_file_size(1000);
    ScriptedConsole c;
    c.io.open(16, report.string(), {});
    const RunEnd e = c.expect_stop([&] {
      for (int i = 0; i < 100; ++i) {
        c.io.write(16, line_layout(), {std::string(60, '7')});
        c.io.flush_complete_records();
      }
    });
    return e.message + c.io.close_all();
  });
  EXPECT_EQ(said, "? Cannot write file \"" + report.string() + "\": File too large\n? WRITE statement on unit 16 (file \"" +
                      report.string() + "\")\n");
  std::string whole;
  for (int i = 0; i < 1000 / 62; ++i) whole += " " + std::string(60, '7') + "\n";
  EXPECT_EQ(file_text(report), whole);
}

// A program started with a standard stream closed: the first file it opens
// would otherwise take the stream's number and receive console text.
TEST(FileGuards, ClosedStandardStreamsAreReopenedBeforeAnyFile) {
  const fs::path file = test_scratch_file("after_closed_streams");
  const std::string said = in_child([&]() -> std::string {
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ::close(STDERR_FILENO);
    guard_standard_streams();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd <= STDERR_FILENO) return "the file took a standard stream's number";
    // The console goes to /dev/null, not into the file.
    if (::write(STDOUT_FILENO, "console\n", 8) != 8 || ::write(STDERR_FILENO, "error\n", 6) != 6) {
      return "the console cannot be written";
    }
    char byte = 0;
    if (::read(STDIN_FILENO, &byte, 1) != 0) return "standard input is not at its end";
    return "";
  });
  EXPECT_EQ(said, "");
  EXPECT_EQ(file_text(file), "");
}

}  // namespace
}  // namespace gralvo
