// A raw ring-width file read series by series until its end.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "datafiles/raw_reader.hpp"
#include "records/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input lives in an anonymous in-memory file, opened by the reader
  // through its /proc name like any file: nothing is left on disk, whatever
  // way the run ends.
  static const int memory_file = ::memfd_create("gralvo_fuzz_raw", MFD_CLOEXEC);
  if (memory_file < 0 || ::ftruncate(memory_file, 0) != 0 ||
      ::pwrite(memory_file, data, size, 0) != static_cast<ssize_t>(size)) {
    std::abort();  // not the reader's fault: stop the fuzzer loudly
  }
  const std::string path = "/proc/self/fd/" + std::to_string(memory_file);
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
      io.open(14, path, gralvo::OpenOptions{.status = gralvo::FileStatus::old_file, .read_only = true});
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
