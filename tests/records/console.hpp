// A record service on scratch streams: scripted console input, captured
// console output and standard error, and a scratch folder for files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "records/records.hpp"

namespace gralvo::testing {

inline std::string contents(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
  return s;
}

inline std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

class Console {
 public:
  explicit Console(const std::string& input = "")
      : in_(std::tmpfile()), out_(std::tmpfile()), err_(std::tmpfile()) {
    std::fwrite(input.data(), 1, input.size(), in_);
    std::rewind(in_);
    io_ = std::make_unique<Records>(in_, out_, err_);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "records_test_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir_);
  }
  ~Console() {
    io_.reset();
    std::fclose(in_);
    std::fclose(out_);
    std::fclose(err_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Records& io() { return *io_; }
  // Everything written to the console so far.
  std::string output() {
    const std::string s = contents(out_);
    std::fseek(out_, 0, SEEK_END);
    return s;
  }
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  std::unique_ptr<Records> io_;
  std::filesystem::path dir_;
};

}  // namespace gralvo::testing
