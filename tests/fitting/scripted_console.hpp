// A record service on a scripted console for the numerical routines' messages,
// waits and stops: the typed input is given up front, everything written to
// the console is collected.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "records/records.hpp"

namespace gralvo::testing {

class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& input = "")
      : in_(std::tmpfile()), out_(std::tmpfile()), err_(std::tmpfile()), io(in_, out_, err_) {
    std::fputs(input.c_str(), in_);
    std::rewind(in_);
  }
  ~ScriptedConsole() {
    io.close_all();
    std::fclose(in_);
    std::fclose(out_);
    std::fclose(err_);
  }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything written to the console so far.
  std::string out() { return contents(out_); }
  std::string err() { return contents(err_); }

  // Runs `body`, which must end the run; returns the end it threw.
  RunEnd expect_stop(const std::function<void()>& body) {
    try {
      body();
    } catch (const RunEnd& end) {
      return end;
    }
    ADD_FAILURE() << "the run did not end; console:\n" << out();
    return RunEnd{-999, ""};
  }

 private:
  static std::string contents(std::FILE* f) {
    std::fflush(f);
    const long end = std::ftell(f);
    std::string text(static_cast<std::size_t>(end), '\0');
    std::rewind(f);
    const std::size_t got = std::fread(text.data(), 1, text.size(), f);
    text.resize(got);
    std::fseek(f, 0, SEEK_END);
    return text;
  }

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;

 public:
  Records io;
};

}  // namespace gralvo::testing
