// Whole files as text, read and written byte for byte (binary mode: line
// ends and any other bytes stay as they are).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gralvo::testing {

// Everything in the file at `path` ("" when it cannot be read).
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the file at `path` hold exactly `text`.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace gralvo::testing
