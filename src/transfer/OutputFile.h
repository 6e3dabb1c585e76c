// Writing the output of a command (an export, a patch, a patched image) so that a failure never
// destroys what was there: a regular or absent OUT is written as a temporary file beside it and
// renamed over it only once all of it is on the disk.
#pragma once

#include "ByteSink.h"

#include <fstream>
#include <memory>
#include <string>

namespace morvane {
namespace detail {
class DataFile;
}

namespace cli {

class OutputFile : public ByteSink
{
public:
    // Starts the output. A symlink is followed to its target, which is what gets replaced; an
    // existing regular file keeps its mode. Anything else (/dev/stdout, a pipe) is written
    // directly. Throws Refusal when the temporary file cannot be made.
    explicit OutputFile(const std::string& out);
    // Without commit(), the temporary file is removed and OUT is as it was.
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Whether OUT is written directly (not a regular file), so nothing can be read back.
    bool direct() const { return m_file == nullptr; }
    // The temporary file, for a program that writes the output itself (not when direct).
    const std::string& temporaryPath() const { return m_temporary; }

    // Throw Refusal saying what happened to OUT.
    void write(std::span<const std::uint8_t> bytes) override;
    void readBack(std::uint64_t offset, std::span<std::uint8_t> bytes) override;
    // Puts the output in place: the temporary file synced and renamed over OUT.
    void commit();

private:
    [[noreturn]] void refuse(const std::string& reason);

    std::string m_out;
    std::string m_target; // OUT with its symlinks followed
    std::string m_temporary;
    std::unique_ptr<detail::DataFile> m_file;
    std::ofstream m_direct;
    std::uint64_t m_size = 0;
    bool m_committed = false;
};

// Writes `text` to `out` through an OutputFile. Throws Refusal saying so when it fails; then
// OUT is as it was and no temporary file is left.
void writeOutputFile(const std::string& out, const std::string& text);

} // namespace cli
} // namespace morvane
