// The two ways a command can fail short of a file error, each with its exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace morvane::cli {

// The command line itself is wrong (exit status 2).
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The command line is well formed but asks for something the editor refuses (exit status 1).
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace morvane::cli
