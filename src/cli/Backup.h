// The copies a writing command keeps of FILE before it changes it: --backup (FILE.bak, made
// once and then kept), --backup-dir DIR (the same copy in another folder), --backup-new (one
// more copy under a name of its own, NAME.YYYYMMDD-HHMMSS.bak).
#pragma once

#include <iosfwd>
#include <string>

namespace morvane::cli {

struct CommandLine;

// Whether the command line asks for any copy.
bool wantsBackup(const CommandLine& line);

// Makes the copies the command line asks for, before the first write. A backup kept in place
// of a new one is told on `err`; a copy that cannot be made, or a file in the way of one, is
// refused with Refusal, naming the way out, and nothing is written.
void backUp(const std::string& file, const CommandLine& line, std::ostream& err);

} // namespace morvane::cli
