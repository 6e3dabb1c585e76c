/*
 * Recognises a game's extracted file tree from a path and locates the files in it. Both entry
 * points normalise the path, settle on a root and ask for the candidate games, which come from the
 * header file first and from the species files present otherwise. The caller then picks one
 * candidate and passes it to the functions that give the species file and the companions. Wrong or
 * missing files become reasons in the result, so one absent companion does not stop the others.
 */
#include "ExtractedTree.h"

#include "CompanionChoice.h"
#include "FileByteSource.h"
#include "HexFunctions.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace morvane {
namespace {

namespace fs = std::filesystem;

// The header a tool keeps beside the tree: the image's first bytes, the game code at 0x0C.
constexpr const char* kHeaderFile = "header.bin";

// The path made absolute and normal, so that its last components can be compared; as given
// when the working folder cannot be known (removed meanwhile).
fs::path normalPath(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    // This works on the text alone: "x/../y" becomes "y" without a look at the disk, so symbolic
    // links are not followed.
    return (error ? fs::path(path) : absolute).lexically_normal();
}

bool isRegularFile(const fs::path& path)
{
    // With an error code, a path that is missing or cannot be examined counts as no file instead
    // of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The path's components, for comparing game paths whatever the separators.
std::vector<std::string> components(const fs::path& path)
{
    std::vector<std::string> parts;
    for (const fs::path& part : path) {
        // A trailing separator yields an empty component and an absolute path a root one; neither
        // may count when path ends are compared.
        if (!part.empty() && part != "/" && part != ".") {
            parts.push_back(part.string());
        }
    }
    return parts;
}

// The root of the tree when `file` ends in the game path; nothing otherwise.
std::optional<fs::path> rootFor(const fs::path& file, std::string_view gamePath)
{
    const std::vector<std::string> whole = components(file);
    const std::vector<std::string> tail = components(fs::path(gamePath));
    // The file must have more components than the game path, so that a named folder is left as the
    // root. The comparison is by exact case.
    if (tail.empty() || whole.size() <= tail.size() ||
        !std::equal(tail.begin(), tail.end(),
                    whole.end() - static_cast<std::ptrdiff_t>(tail.size()))) {
        return std::nullopt;
    }
    fs::path root = file;
    // One step up for each component of the game path: "data/a/0/0/2" takes four steps to "data".
    // The path must be normalised already, as a trailing separator would use up a step.
    for (std::size_t i = 0; i < tail.size(); ++i) {
        root = root.parent_path();
    }
    return root;
}

// The game the tree's header.bin names; nothing without one, or with a code of no game of ours.
const Game* headerGame(const fs::path& root)
{
    const fs::path header = root / kHeaderFile;
    if (!isRegularFile(header)) {
        return nullptr;
    }
    try {
        FileByteSource bytes(header.string());
        std::array<std::uint8_t, 4> code{};
        // A header too short to hold all four bytes tells nothing, as if it were absent.
        if (bytes.readAt(0x0C, code) != code.size()) {
            return nullptr;
        }
        // Only the first three bytes are looked up, so codes that differ in the fourth alone give
        // the same game.
        return gameForCode(std::string_view(reinterpret_cast<const char*>(code.data()), 3));
    } catch (const FileAccessError&) {
        return nullptr; // an unreadable header tells nothing; the paths still do
    }
}

std::vector<GameId> gamesOf(std::initializer_list<GameId> ids)
{
    return std::vector<GameId>(ids);
}

// The games the tree can be by the species files it holds, the most specific first: Platinum
// trees also hold Diamond's folder, and Diamond and Pearl trees hold each other's.
std::vector<GameId> gamesByPaths(const fs::path& root)
{
    if (isRegularFile(root / game(GameId::Platinum).speciesPath)) {
        return gamesOf({GameId::Platinum});
    }
    if (isRegularFile(root / game(GameId::HeartGold).speciesPath)) {
        // Without a header these two cannot be told apart, so both are returned and the choice is
        // left to the caller.
        return gamesOf({GameId::HeartGold, GameId::SoulSilver});
    }
    if (isRegularFile(root / game(GameId::Diamond).speciesPath) ||
        isRegularFile(root / game(GameId::Pearl).speciesPath)) {
        return gamesOf({GameId::Diamond, GameId::Pearl});
    }
    return {};
}

// "Platinum", "HeartGold or SoulSilver"
std::string namesOf(const std::vector<GameId>& ids)
{
    std::string names;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Three names would read "A, B or C": the last gets "or", those between a comma.
        names += (i == 0                ? ""
                  : i + 1 == ids.size() ? " or "
                                        : ", ") +
                 std::string(game(ids[i]).name);
    }
    return names;
}

// The tree's game and the way it was told.
ExtractedTree treeAt(const fs::path& root)
{
    ExtractedTree tree;
    tree.root = root.string();
    // The header outranks the paths: when it names a game, the species files are not looked at
    // here, so that game's own file may still be absent.
    if (const Game* g = headerGame(root)) {
        tree.candidates = {g->id};
        tree.fromHeader = true;
    } else {
        tree.candidates = gamesByPaths(root);
    }
    return tree;
}

std::string folderName(const std::string& root)
{
    const fs::path path(root);
    const std::string name = path.filename().string();
    return (name.empty() ? path.string() : name) + "/";
}

} // namespace

// The two layers of the result differ in meaning: an empty optional says the path belongs to no
// tree, while a refusal inside it says the tree was found but the file is the wrong one.
std::optional<Checked<ExtractedTree>> findExtractedTree(const std::string& speciesFile)
{
    const fs::path file = normalPath(speciesFile);
    std::optional<fs::path> root;
    std::vector<GameId> own; // the games whose species file this path is
    // The loop does not stop at the first match, because games can share a path, and each of them
    // has to be in `own` for the comparison below.
    for (const Game& g : allGames()) {
        if (const auto r = rootFor(file, g.speciesPath)) {
            root = r;
            own.push_back(g.id);
        }
    }
    if (!root) {
        return std::nullopt;
    }
    ExtractedTree tree = treeAt(*root);
    tree.file = speciesFile;
    if (tree.candidates.empty()) {
        // Neither the header nor the files on disk told the game, so the path itself decides. As
        // `root` is set, `own` has at least one entry, and front() below has something to return.
        tree.candidates = own;
    }
    const bool anyOwn = std::any_of(tree.candidates.begin(), tree.candidates.end(), [&](GameId id) {
        return std::find(own.begin(), own.end(), id) != own.end();
    });
    // For Diamond's file in a Platinum tree, `own` holds Diamond and the candidates hold Platinum;
    // nothing is shared, so the file is refused. One shared game is enough to go on.
    if (!anyOwn) {
        const Game& reads = game(tree.candidates.front());
        return Checked<ExtractedTree>::refused(
            "This is not the species file the game reads: the folder " + tree.root + " holds " +
            namesOf(tree.candidates) + "'s files" +
            (tree.fromHeader ? " (by its header.bin)" : "") + ", and the game reads " +
            (fs::path(tree.root) / reads.speciesPath).string() + ".");
    }
    return tree;
}

Checked<ExtractedTree> openExtractedFolder(const std::string& folder)
{
    const fs::path root = normalPath(folder);
    ExtractedTree tree = treeAt(root);
    if (tree.candidates.empty()) {
        return Checked<ExtractedTree>::refused("The folder " + folder +
                                               " holds no game's species file (such as "
                                               "poketool/personal/personal.narc or a/0/0/2).");
    }
    // The folder as the caller gave it replaces the absolute form, so later messages and paths
    // start with what the user typed.
    tree.root = folder;
    return tree;
}

Checked<std::string> treeSpeciesFile(const ExtractedTree& tree, const Game& game)
{
    const fs::path expected = fs::path(tree.root) / game.speciesPath;
    if (!tree.file.empty()) {
        // Being in the tree is not enough once a game is chosen: with Diamond and Pearl both
        // candidates, a file opened from one's folder is refused for the other.
        if (!rootFor(normalPath(tree.file), game.speciesPath)) {
            return Checked<std::string>::refused("This is not the species file " +
                                                 std::string(game.name) + " reads: it reads " +
                                                 expected.string() + ".");
        }
        return tree.file;
    }
    // A folder can reach this point on its header alone, so the file's presence is tested here.
    if (!isRegularFile(expected)) {
        return Checked<std::string>::refused("The folder " + tree.root + " has no " +
                                             std::string(game.speciesPath) + ", " +
                                             std::string(game.name) + "'s species file.");
    }
    return expected.string();
}

Companions locateTreeCompanions(const std::string& root, const Game& game)
{
    Companions companions;
    for (const CompanionKind kind : kCompanionKinds) {
        CompanionState& state = companions.state(kind);
        const std::string gamePath(companionGamePath(game, kind));
        const fs::path path = fs::path(root) / gamePath;
        if (!isRegularFile(path)) {
            state.unavailable = "The folder " + folderName(root) + " has no " + gamePath + ".";
            continue;
        }
        // A failure is recorded for this kind only and the loop goes on. The file stays unset,
        // which is how readers know to show the reason instead.
        try {
            state.file = companionFileAt(path.string(), kind, gamePath + " in " + folderName(root));
        } catch (const FileAccessError& error) {
            state.unavailable = "The " + std::string(companionKindName(kind)) + " file " +
                                gamePath + " cannot be read: " + error.reason() + ".";
        }
    }
    return companions;
}

std::string describeTreeCompanions(const Companions& companions, const std::string& root)
{
    std::vector<std::string> found;
    for (const CompanionKind kind : kCompanionKinds) {
        if (companions.find(kind) != nullptr) {
            found.emplace_back(companionKindName(kind));
        }
    }
    if (found.empty()) {
        return "without evolutions, level-up moves or text (none found in " + folderName(root) +
               ")";
    }
    std::string list;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Two names are joined as "A and B", three as "A, B and C".
        list += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + found[i];
    }
    return "with " + list + " from " + folderName(root);
}

} // namespace morvane
