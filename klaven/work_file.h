#ifndef KESTO_KLAVEN_WORK_FILE_H_
#define KESTO_KLAVEN_WORK_FILE_H_

#include <string>

#include "klaven/failure.h"

namespace kesto::klaven {

// A work file made for this run alone.
struct NewWorkFile {
  int fd;            // open for reading and writing
  std::string path;  // registered in its slot until removed
};

// Creates a work file in `dir` under a unique name that starts with `prefix`
// (SORT.$$$ or SORT.K$$ followed by a dot and random letters). It is created
// exclusively, never through a symbolic link, and readable by its owner only:
// an existing file of any name (the input, the output, another sort's work
// file, a planted link) is never opened, truncated or removed. The file is
// registered in `slot` so a failure or a fatal signal removes it. When it
// cannot be created the program ends with `code` and `message`, the
// directory and prefix (the name the operator knows) and the system's error
// text.
NewWorkFile CreateWorkFile(const std::string& dir, const std::string& prefix, WorkFile slot,
                           int code, const std::string& message);

// Takes the lock a work file carries while it is in use, so that a later
// run can tell the files of a killed sort from those of one still running.
void LockWorkFile(int fd);

// True for the names this program gives its work files: SORT.$$$ or
// SORT.K$$ with a dot and eight letters, and KLAVEN. with six (the output
// written beside the input it replaces).
bool IsWorkFileName(const std::string& name);

// Removes from `dir` (empty: the current one) the work files of sorts that
// were killed: regular files with a work file's name that nobody holds.
// Returns how many went.
int RemoveLeftWorkFiles(const std::string& dir);

}  // namespace kesto::klaven

#endif  // KESTO_KLAVEN_WORK_FILE_H_
