// Layout text plus one input record: parse, read the record and write items.
#include <cstdint>
#include <string>

#include "records/internal_record.hpp"
#include "records/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string text = input.substr(0, cut);
  const std::string record = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  try {
    const gralvo::Layout layout(text);
    std::int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    bool b = false;
    (void)gralvo::read_record(record, layout, {i, f, gralvo::In::text(s, 12), d, b}, gralvo::Branch::both);
    (void)gralvo::format_record(layout, {i, f, "text", d, b, -12345, 1.0e10f}, 0);
  } catch (const gralvo::RunEnd&) {
    // A layout that cannot be interpreted, or a record that does not fit it.
  }
  return 0;
}
