/*
 * Makes and applies patches in two formats. Both commands check the shape of the command line,
 * refuse an output that would overwrite an input they must keep, and then branch on the format:
 * BPS goes through bps::makePatch and bps::applyPatch, xdelta through an external program found on
 * the PATH. The result is built through an OutputFile, and commit() comes only after the work has
 * succeeded, so an exception on the way skips it. A new xdelta patch is also decoded and compared
 * with the modified image before it is committed.
 */
#include "PatchCommands.h"

#include "BpsPatch.h"
#include "CliErrors.h"
#include "DataFile.h"
#include "ExternalProgram.h"
#include "HexFunctions.h"
#include "OutputFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace morvane::cli {
namespace {

constexpr const char* kNothingWritten = " Nothing was written.";
// Twice the largest DS cartridge (4 Gbit): a patch that makes more is not an image's.
constexpr std::uint64_t kLargestImage = std::uint64_t{1} << 30;
constexpr const char* kXdelta = "xdelta3";

enum class Kind
{
    Bps,
    Vcdiff,
    Other
};

// What a patch file is, by its first bytes.
Kind kindOf(const std::string& patch)
{
    std::array<std::uint8_t, 4> magic{};
    detail::DataFile file(patch, detail::DataFile::Mode::Read, 0);
    // A file shorter than four bytes cannot hold either signature, so it counts as Other and not
    // as a read error.
    if (file.readAt(0, magic.data(), magic.size()) < magic.size()) {
        return Kind::Other;
    }
    if (std::memcmp(magic.data(), "BPS1", 4) == 0) {
        return Kind::Bps;
    }
    constexpr std::array<std::uint8_t, 4> kVcdiff = {0xD6, 0xC3, 0xC4, 0x00};
    return magic == kVcdiff ? Kind::Vcdiff : Kind::Other;
}

void requireShape(const CommandLine& line, const char* shape, const char* output)
{
    if (line.operands.size() != 2) {
        throw UsageError("\"" + line.command + "\" takes " + shape);
    }
    if (!line.output) {
        throw UsageError("\"" + line.command + "\" needs -o OUT, " + output);
    }
}

bool sameFile(const std::string& a, const std::string& b)
{
    // The test is on the file itself, not on the spelling of the path, so links and relative paths
    // are seen through. With the error_code overload a failure, such as an output that does not
    // exist yet, gives false instead of throwing.
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

void refuseOverwriting(const CommandLine& line, const std::string& input, const char* what)
{
    if (sameFile(*line.output, input)) {
        throw Refusal(std::string("the output would overwrite ") + what + " " + input + "." +
                      kNothingWritten);
    }
}

bool xdelta(const CommandLine& line)
{
    return line.patchFormat.value_or("bps") == "xdelta";
}

std::string xdeltaProgram()
{
    const auto found = findOnPath(kXdelta);
    if (!found) {
        throw Refusal("xdelta3 was not found on the PATH; it comes in Debian's package xdelta3 "
                      "(apt install xdelta3)." +
                      std::string(kNothingWritten));
    }
    return *found;
}

// The temporary file that xdelta3 writes into.
std::string temporaryFor(const OutputFile& out, const std::string& name)
{
    // xdelta3 is given a file name to write to, so an output that has no temporary file beside it
    // is refused.
    if (out.direct()) {
        throw Refusal(name + " is not a regular file; the output is made beside it and renamed" +
                      " into place." + kNothingWritten);
    }
    return out.temporaryPath();
}

// xdelta3's own words for a failure, its lines joined.
std::string xdeltaSaid(const std::string& errors)
{
    std::string said;
    std::size_t start = 0;
    while (start < errors.size()) {
        // A last line without a newline ends at the end of the text. For example, "xdelta3:
        // a\r\nxdelta3: b" becomes "a; b": the prefix of nine characters, trailing carriage
        // returns and spaces, and blank lines are dropped.
        const std::size_t end = std::min(errors.find('\n', start), errors.size());
        std::string line = errors.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("xdelta3: ")) {
            line.erase(0, 9);
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty()) {
            said += (said.empty() ? "" : "; ") + line;
        }
    }
    return said.empty() ? std::string("nothing") : said;
}

void runXdelta(const std::string& program, const std::vector<std::string>& args,
               const std::string& failure)
{
    // XDELTA holds default options for xdelta3; what we run must not depend on it.
    const ProgramRun run = runProgram(program, args, {"XDELTA"});
    if (run.status != 0) {
        throw Refusal(failure + " (xdelta3 said: " + xdeltaSaid(run.errors) + ")." +
                      kNothingWritten);
    }
}

// Whether the patch rebuilds MODIFIED from ORIGINAL, compared as xdelta3 writes it out.
bool rebuilds(const std::string& program, const std::string& original, const std::string& patch,
              const std::string& modified)
{
    std::ifstream expected(modified, std::ios::binary);
    std::vector<char> piece;
    bool same = static_cast<bool>(expected);
    const ProgramRun run =
        runProgram(program, {"-d", "-c", "-s", fileOperand(original), fileOperand(patch)},
                   {"XDELTA"}, [&](std::span<const std::uint8_t> bytes) {
                       // Each piece of decoded output is compared with the next bytes of MODIFIED,
                       // so this function holds no more than a piece at a time. Once a piece
                       // differs or MODIFIED runs short, `same` stays false for good.
                       piece.resize(bytes.size());
                       expected.read(piece.data(), static_cast<std::streamsize>(bytes.size()));
                       same = same &&
                              expected.gcount() == static_cast<std::streamsize>(bytes.size()) &&
                              std::memcmp(piece.data(), bytes.data(), bytes.size()) == 0;
                       return same;
                   });
    // Equal pieces are not enough: the decoder must have exited with 0, and peek must find the end
    // of MODIFIED. If MODIFIED has 100 bytes and a successful run yields just the first 90, the
    // pieces all match and only peek tells.
    return same && run.status == 0 && expected.peek() == std::char_traits<char>::eof();
}

void makeXdelta(const CommandLine& line, const std::string& original, const std::string& modified)
{
    const std::string program = xdeltaProgram();
    OutputFile out(*line.output);
    const std::string temporary = temporaryFor(out, *line.output);
    // -A: no application header, which would carry the files' names into a shared patch.
    runXdelta(program,
              {"-e", "-A", "-f", "-s", fileOperand(original), fileOperand(modified),
               fileOperand(temporary)},
              "xdelta3 could not make the patch");
    // The check reads the temporary file: throwing here skips commit(), so a patch that fails it
    // does not take the name OUT.
    if (!rebuilds(program, original, temporary, modified)) {
        throw Refusal("the patch xdelta3 made does not rebuild " + modified + "." +
                      kNothingWritten);
    }
    out.commit();
}

void applyXdelta(const CommandLine& line, const std::string& image, const std::string& patch)
{
    // Checked before xdelta3 is run, so that a wrong kind of file gets a plain message, with a
    // hint for a BPS patch.
    if (kindOf(patch) != Kind::Vcdiff) {
        throw Refusal(
            patch + " is not an xdelta (VCDIFF) patch" +
            (kindOf(patch) == Kind::Bps ? "; it is a BPS patch: leave out --format" : "") + "." +
            kNothingWritten);
    }
    const std::string program = xdeltaProgram();
    OutputFile out(*line.output);
    const std::string temporary = temporaryFor(out, *line.output);
    runXdelta(program,
              {"-d", "-f", "-s", fileOperand(image), fileOperand(patch), fileOperand(temporary)},
              "xdelta3 could not apply " + patch + " to " + image);
    out.commit();
}

} // namespace

int patchCommand(const CommandLine& line, CliStreams& io)
{
    requireShape(line, "ORIGINAL MODIFIED", "the patch file to write");
    const std::string& original = line.operands[0];
    const std::string& modified = line.operands[1];
    refuseOverwriting(line, original, "the original image");
    refuseOverwriting(line, modified, "the modified image");
    if (xdelta(line)) {
        makeXdelta(line, original, modified);
        io.out << *line.output << ": xdelta patch of " << modified << " against " << original
               << "\n";
        return 0;
    }
    // The BPS codec is handed the OutputFile itself, so this branch needs no temporary path and
    // does not refuse a direct output as makeXdelta does.
    OutputFile out(*line.output);
    const bps::PatchFacts facts = bps::makePatch(original, modified, out);
    out.commit();
    io.out << *line.output << ": BPS patch of " << facts.patchSize << " bytes turning " << original
           << " (" << facts.sourceSize << " bytes) into " << modified << " (" << facts.targetSize
           << " bytes)\n";
    return 0;
}

int applyPatchCommand(const CommandLine& line, CliStreams& io)
{
    requireShape(line, "IMAGE PATCH",
                 "the image to write (-o IMAGE replaces IMAGE once the result is checked)");
    const std::string& image = line.operands[0];
    const std::string& patch = line.operands[1];
    // Only the patch is guarded: OUT may be IMAGE, because the image is replaced by commit(),
    // after the patch has been applied.
    refuseOverwriting(line, patch, "the patch");
    if (xdelta(line)) {
        applyXdelta(line, image, patch);
        io.out << *line.output << ": " << image << " patched with " << patch << "\n";
        return 0;
    }
    // Only a VCDIFF patch is caught here, to name the option it needs. Any other file goes on to
    // bps::applyPatch, and a PatchError from there is turned into a Refusal below.
    if (kindOf(patch) == Kind::Vcdiff) {
        throw Refusal(patch + " is an xdelta (VCDIFF) patch: apply it with --format xdelta." +
                      kNothingWritten);
    }
    OutputFile out(*line.output);
    if (out.direct()) {
        // Called for its refusal: with a direct output it throws, so the path it would return is
        // not used.
        temporaryFor(out, *line.output);
    }
    try {
        const bps::PatchFacts facts = bps::applyPatch(image, patch, out, kLargestImage);
        out.commit();
        io.out << *line.output << ": " << image << " patched with " << patch << " ("
               << facts.targetSize << " bytes)\n";
    } catch (const bps::PatchError& refused) {
        throw Refusal(patch + " " + refused.what() + "." + kNothingWritten);
    }
    return 0;
}

} // namespace morvane::cli
