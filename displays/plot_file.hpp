// The file a PostScript drawing writes: its name asked on the console, the
// file opened by the program and handed to PLplot as a stream whose every
// write, seek and close is checked.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "records/file_identity.hpp"
#include "records/records.hpp"

namespace gralvo {

// The file a drawing writes, opened by the program and handed to PLplot as a
// stream. PLplot checks none of its writes (a full disk would leave a file
// cut short, or empty, without a word), so the stream writes through
// functions of its own that keep the system's reason of the first write, seek
// or close that fails. PLplot closes the stream itself (in plend, after
// seeking back to the start to complete the PostScript header).
class PlotFile {
 public:
  PlotFile() = default;
  PlotFile(const PlotFile&) = delete;
  PlotFile& operator=(const PlotFile&) = delete;
  ~PlotFile() {
    if (stream_ != nullptr) std::fclose(stream_);
  }

  // Opens `name` for writing, made or emptied, without waiting for a reader
  // (open_for_writing: a named pipe nobody reads is refused at once); false,
  // with errno set, when it cannot be.
  bool open(const std::string& name);
  // The open stream, from now on PLplot's to close.
  std::FILE* hand_over() { return std::exchange(stream_, nullptr); }
  // After PLplot has closed the stream: a file that could not be written
  // whole is said so in one line with what became of it: removed when it is
  // a plain file only this name leads to, or kept holding part of the plot
  // (see remove_cut_short).
  void check_written(Records& io) const;

 private:
  // The stream's own state, freed when the stream is closed, so that a
  // stream PLplot never closes (a run that ends mid-drawing) still writes
  // through it when the process ends; the first failure is shared with the
  // PlotFile, which reads it after plend.
  struct Sink {
    int fd = -1;
    std::shared_ptr<int> failure;  // errno of the first failed write, seek or close; 0: none
    std::shared_ptr<WrittenFile> closed;  // the file as it was when the stream closed

    void fail(int error) {
      if (*failure == 0) *failure = error;
    }
    static ssize_t read(void* cookie, char* buffer, std::size_t size);
    static ssize_t write(void* cookie, const char* buffer, std::size_t size);
    static int seek(void* cookie, off64_t* offset, int whence);
    static int close(void* cookie);
  };

  std::string name_;
  std::FILE* stream_ = nullptr;
  std::shared_ptr<int> failure_;
  std::shared_ptr<WrittenFile> file_;  // the file as the stream left it, for the removal of one cut short
};

// Asks the output file's name with PLplot's own prompt until a file is open
// in `file`: an empty line is asked again; any other line (blanks included)
// names the file, without its first "%n" (the place of a family member's
// number, as PLplot takes it). Standard output ("-"), a name this run holds
// open (the report file above all, which opening would empty) and a file that
// cannot be opened for writing (a named pipe nobody reads among them) are each
// said so in one line ("Can't open NAME: reason.") and the name is asked
// again; the end of input ends the run as at every console read, before any
// file is made.
void ask_output_file(Records& io, PlotFile& file);

}  // namespace gralvo
