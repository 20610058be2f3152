// The process's standard streams, made safe before any file is opened.
#pragma once

namespace gralvo {

// Makes sure standard input, output and error are open (on /dev/null where
// one was closed) before any file is opened, so that no file the program opens
// is given the number of a standard stream and receives console text; and
// makes a write beyond the file-size limit fail with an error the writer
// reports, instead of ending the process. Called first thing in a run.
void guard_standard_streams();

}  // namespace gralvo
