// A fixed-size array of zeros whose memory is committed only where it is
// written. The block is mapped straight from the kernel (anonymous pages read
// as zero and take memory at their first write), so a block of gigabytes costs
// nothing until points are stored, whatever debugging settings the C
// allocator runs with (some fill every block they hand out). The elements end
// at the end of the mapping, and the page after it is kept inaccessible, so a
// write past the last element faults at once instead of landing elsewhere.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <new>
#include <type_traits>

namespace gralvo {

template <class T>
class ZeroBlock {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit ZeroBlock(std::size_t size) : size_(size) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t bytes = (size ? size : 1) * sizeof(T);
    const std::size_t data_pages = (bytes + page - 1) / page;
    mapped_ = (data_pages + 1) * page;
    void* base = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<char*>(base);
    char* guard = base_ + data_pages * page;
    if (::mprotect(guard, page, PROT_NONE) != 0) {
      ::munmap(base_, mapped_);
      throw std::bad_alloc();
    }
    // The last element ends where the guard page starts (kept aligned for T).
    const std::size_t start = (data_pages * page - bytes) / alignof(T) * alignof(T);
    data_ = reinterpret_cast<T*>(base_ + start);
  }
  ~ZeroBlock() { ::munmap(base_, mapped_); }
  ZeroBlock(const ZeroBlock&) = delete;
  ZeroBlock& operator=(const ZeroBlock&) = delete;

  std::size_t size() const { return size_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  std::size_t size_;
  std::size_t mapped_ = 0;
  char* base_ = nullptr;
  T* data_ = nullptr;
};

}  // namespace gralvo
