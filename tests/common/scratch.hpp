// The scratch folder of one test program run: a directory of its own, made
// with a unique name under the system's temporary folder at first use, so two
// runs (two ctest invocations on one build tree, two check-outs, a repeated
// test) never share a file. It is removed with everything in it when the
// program ends; after a failed test it is kept, and its path printed, so the
// files the test left can be looked at.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace gralvo::testing {

inline const std::filesystem::path& scratch_root() {
  struct Root {
    std::filesystem::path path;
    Root() {
      std::string pattern = (std::filesystem::temp_directory_path() / "gralvo-tests-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
      path = pattern;
    }
    ~Root() {
      if (::testing::UnitTest::GetInstance()->Failed()) {
        std::fprintf(stderr, "scratch files kept in %s\n", path.c_str());
        return;
      }
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  // Made once (the first test that needs it) and never changed after.
  static const Root root;
  return root.path;
}

// A fresh, empty directory `name` in the run's scratch folder.
inline std::filesystem::path fresh_scratch(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    if (c == '/') c = '_';  // parameterised test names hold slashes
  }
  const std::filesystem::path dir = scratch_root() / safe;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The name of the running test (suite and name), for a directory of its own.
inline std::string running_test_name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("no_test");
}

// A file in a scratch directory of the running test's own (suite and name),
// created if needed, so that tests running side by side never share files.
inline std::filesystem::path test_scratch_file(const std::string& file) {
  const std::filesystem::path dir = scratch_root() / running_test_name();
  std::filesystem::create_directories(dir);
  return dir / file;
}

// A fixture whose tests each run with a fresh scratch directory of their own
// (named after the test) as the current directory, for code that writes its
// files under fixed names there; the former directory is current again after.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = fresh_scratch(running_test_name());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace gralvo::testing
