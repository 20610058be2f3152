// What the record service knows of a file it writes beyond its name: which
// file a stream writes (so that one file is never opened twice and a file cut
// short is removed only when its name alone leads to it), cutting a file back
// to its last complete record, and opening a file for writing without
// waiting for a named pipe's reader.
#pragma once

#include <sys/types.h>

#include <string>

namespace gralvo {

// Which file a stream writes: its device and inode, whether it is a plain
// file, and its size when it was looked at.
struct WrittenFile {
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
  off_t size = 0;
};
// The file open on descriptor `fd`; a plain-file-less, zero identity when it
// cannot be told.
WrittenFile written_file(int fd);

// What became of a file that a failed write left cut short.
enum class CutShortFile {
  nothing_kept,  // not a plain file (a device, a pipe), or a plain file left empty
  removed,       // the plain file the name alone led to, removed
  holds_part,    // kept (a link leads to it, or it has other names), holding part of what was written
};
// Removes `name` after a write left its file (`file`, as it was when its
// stream was closed) cut short, so that it is never taken for whole: only
// when the name itself still is that plain file and the file has no other
// name. A device, a link the name goes through, a file with several names or
// a name that now leads elsewhere is left alone. Says what became of the file.
CutShortFile remove_cut_short(const std::string& name, const WrittenFile& file);

// Cuts the plain file open on `fd` back to the end of its last complete
// record (its last line end), so that a file a failed write ended inside a
// record holds whole records only. Anything else is left as it is.
void cut_to_whole_records(int fd);

// Opens `name` for writing only, made or emptied, without waiting for a
// reader: a named pipe that no process reads fails at once (ENXIO) instead of
// taking the writes into its buffer, or blocking, with nobody to read them.
// The descriptor is blocking once open; -1 with errno set when it cannot be
// opened.
int open_for_writing(const std::string& name);

// Why a file held open on `unit` is not opened again: "this run has it open
// on unit N", as every name question says it.
std::string held_open_reason(int unit);

// The offset just after the last line end among the first `end` bytes of the
// file open on `fd` (0 when there is none), read backwards in blocks; -1 when
// the file cannot be read back.
off_t after_last_line_end(int fd, off_t end);

}  // namespace gralvo
