// A record service on a scripted console: the typed input is given up front
// (every byte of it), everything written to the console and to standard error
// is collected, and a run that must end is caught with the end it threw.
#pragma once

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "records/records.hpp"

namespace gralvo::testing {

class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& input = "") : io(streams_.in, streams_.out, streams_.err) {
    std::fwrite(input.data(), 1, input.size(), streams_.in);  // every byte, NUL included
    std::rewind(streams_.in);
  }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything written to the console so far.
  std::string out() { return contents(streams_.out); }
  std::string err() { return contents(streams_.err); }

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

  // The console streams outlive the record service: `io` is declared after
  // them, so it is destroyed first and its last flush still finds them open.
  struct Streams {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Streams() {
      if (!in || !out || !err) throw std::runtime_error("no temporary file for the scripted console");
    }
    ~Streams() {
      for (std::FILE* f : {in, out, err}) {
        if (f) std::fclose(f);
      }
    }
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;
  } streams_;

 public:
  Records io;
};

}  // namespace gralvo::testing
