/*
 * Wraps POSIX calls on descriptors and names. written_file records a stream's device, inode, type
 * and size, so that remove_cut_short can later unlink the name only when lstat still shows that
 * same plain file with a single link. cut_to_whole_records truncates a file just after the last
 * newline that after_last_line_end finds, and open_for_writing opens with O_NONBLOCK and then
 * clears it.
 */
#include "records/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace gralvo {

std::string held_open_reason(int unit) { return "this run has it open on unit " + std::to_string(unit); }

WrittenFile written_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return WrittenFile{info.st_dev, info.st_ino, S_ISREG(info.st_mode), info.st_size};
}

CutShortFile remove_cut_short(const std::string& name, const WrittenFile& file) {
  if (!file.regular) return CutShortFile::nothing_kept;
  struct stat now {};
  // lstat does not follow a final symbolic link, so a name that is a link fails S_ISREG; st_nlink
  // == 1 rules out other names, and device and inode must match the recorded identity.
  if (::lstat(name.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_nlink == 1 && now.st_dev == file.device &&
      now.st_ino == file.inode && ::unlink(name.c_str()) == 0) {
    return CutShortFile::removed;
  }
  // When the name was kept, a recorded size of zero means nothing partial remains.
  return file.size > 0 ? CutShortFile::holds_part : CutShortFile::nothing_kept;
}

void cut_to_whole_records(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  const off_t whole = after_last_line_end(fd, info.st_size);
  // A result of -1 (unreadable) or a file already ending in a newline is left untouched; a failing
  // ftruncate is ignored.
  if (whole >= 0 && whole < info.st_size) (void)::ftruncate(fd, whole);
}

int open_for_writing(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL);
  // Clearing O_NONBLOCK makes later writes block as usual; errno is saved across close so the
  // caller sees the fcntl error.
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

off_t after_last_line_end(int fd, off_t end) {
  constexpr off_t kBlock = 4096;
  char block[kBlock];
  while (end > 0) {
    // Blocks are read from the end backwards: with end 5000, bytes 904..5000 come first, then
    // 0..904; a short read gives -1.
    const off_t from = end > kBlock ? end - kBlock : 0;
    const ssize_t got = ::pread(fd, block, static_cast<std::size_t>(end - from), from);
    if (got != end - from) return -1;
    for (off_t k = got; k > 0; --k) {
      if (block[k - 1] == '\n') return from + k;
    }
    end = from;
  }
  return 0;
}

}  // namespace gralvo
