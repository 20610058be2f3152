// A raw ring-width file read series by series until its end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/raw_reader.hpp"
#include "records/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/gralvo_fuzz_raw_" + std::to_string(getpid());
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::fopen("/dev/null", "w");
  {
    gralvo::Records io(in, out, out);
    gralvo::RawReader reader;
    std::vector<float> x(2100);
    std::vector<std::int32_t> raw(2100);
    std::string id(8, ' '), title(80, ' ');
    int year = 0, n = 0, mark = 0, ieof = 0;
    try {
      io.open(14, path, {gralvo::FileStatus::old_file, true, 0});
      for (int k = 1; ieof == 0 && k <= 100000; ++k) {
        reader.readdec(io, gralvo::Release::gralvo25w, 2100, id, year, n, x.data(), 14, mark, ieof, title, k,
                       raw.data());
      }
    } catch (const gralvo::RunEnd&) {
    }
    io.close_all();
  }
  std::fclose(in);
  std::fclose(out);
  return 0;
}
