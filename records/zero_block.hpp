// A fixed-size array of zeros whose memory is committed only where it is
// written: large blocks come from calloc, which hands out fresh zero pages on
// demand, so a block of gigabytes costs nothing until points are stored.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace gralvo {

template <class T>
class ZeroBlock {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit ZeroBlock(std::size_t size) : size_(size), data_(static_cast<T*>(std::calloc(size ? size : 1, sizeof(T)))) {
    if (!data_) throw std::bad_alloc();
  }
  ~ZeroBlock() { std::free(data_); }
  ZeroBlock(const ZeroBlock&) = delete;
  ZeroBlock& operator=(const ZeroBlock&) = delete;

  std::size_t size() const { return size_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  std::size_t size_;
  T* data_;
};

}  // namespace gralvo
