#include "GameNames.h"

#include "FileByteSource.h"
#include "HexFunctions.h"
#include "LittleEndian.h"
#include "NameFold.h"
#include "NarcArchive.h"
#include "SpeciesSource.h"
#include "ValueLists.h"

#include <algorithm>
#include <map>

namespace morvane {
namespace {

// No bank of names comes near this; a larger member is not read as one.
constexpr std::int64_t kLargestBank = 1024 * 1024;
// What a search of one archive reads and decodes at most: members may overlap, so an archive
// could otherwise hand the same large bank out tens of thousands of times.
constexpr std::int64_t kSearchBudget = 16 * 1024 * 1024;
// A name in any of the games' languages is shorter than this many codes.
constexpr std::size_t kLongestName = 24;

// Each bank holds an entry 0 ("-----", "-") and then one per name of the game's list; the
// species names go on to the two eggs after the last species.
int expectedCount(NameKind kind, const Game& game)
{
    switch (kind) {
    case NameKind::Species:
        return game.lastSpeciesRecord + 3;
    case NameKind::Moves:
        return static_cast<int>(game.moves.size());
    case NameKind::Abilities:
        return static_cast<int>(game.abilities.size());
    case NameKind::Items:
        return static_cast<int>(game.items.size());
    }
    return -1;
}

int usNumber(NameKind kind, const Game& game)
{
    switch (kind) {
    case NameKind::Species:
        return game.textBanks.species;
    case NameKind::Moves:
        return game.textBanks.moves;
    case NameKind::Abilities:
        return game.textBanks.abilities;
    case NameKind::Items:
        return game.textBanks.items;
    }
    return -1;
}

// The banks of one archive, each read and decoded at most once.
class Banks
{
public:
    Banks(ByteSource& source, std::vector<NarcMember> members)
        : m_source(source), m_members(std::move(members))
    {}

    int count() const { return static_cast<int>(m_members.size()); }
    // Whether the reading budget ran out, leaving banks unread.
    bool exhausted() const { return m_exhausted; }
    // Drops a decoded bank that does not hold the list looked for, to keep memory small (it
    // may hold another list, and is then read again).
    void forget(int number) { m_decoded.erase(number); }

    // The string count from the bank's first two bytes, without decoding it.
    std::optional<int> stringCount(int number)
    {
        const NarcMember& member = m_members[static_cast<std::size_t>(number)];
        std::array<std::uint8_t, 2> bytes{};
        if (member.size() < 4 || m_source.readAt(member.start, bytes) != bytes.size()) {
            return std::nullopt;
        }
        return static_cast<int>(LittleEndian::u16(bytes, 0));
    }

    const TextBank* bank(int number)
    {
        if (number < 0 || number >= count()) {
            return nullptr;
        }
        const auto cached = m_decoded.find(number);
        if (cached != m_decoded.end()) {
            return cached->second ? &*cached->second : nullptr;
        }
        const NarcMember& member = m_members[static_cast<std::size_t>(number)];
        if (member.size() > m_budget) {
            m_exhausted = true;
            return nullptr;
        }
        m_budget -= member.size();
        std::optional<TextBank>& slot = m_decoded[number];
        if (member.size() <= kLargestBank) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(member.size()));
            if (m_source.readAt(member.start, bytes) == bytes.size()) {
                Checked<TextBank> decoded = decodeBank(bytes);
                if (decoded) {
                    slot = std::move(decoded).take();
                }
            }
        }
        return slot ? &*slot : nullptr;
    }

private:
    ByteSource& m_source;
    std::vector<NarcMember> m_members;
    std::map<int, std::optional<TextBank>> m_decoded;
    std::int64_t m_budget = kSearchBudget;
    bool m_exhausted = false;
};

bool sameTexts(const TextBank& a, const TextBank& b)
{
    return std::equal(
        a.strings.begin(), a.strings.end(), b.strings.begin(), b.strings.end(),
        [](const BankString& x, const BankString& y) { return sameName(x.text, y.text); });
}

// Each list position's species (national number) and its name without the form that the
// list adds to a species with forms ("Deoxys (Normal)" is "Deoxys").
struct SpeciesNames
{
    std::vector<int> dex;
    std::vector<std::string_view> base;

    explicit SpeciesNames(const Game& game)
    {
        const int entries = static_cast<int>(game.species.size());
        std::vector<int> perDex(static_cast<std::size_t>(game.lastSpeciesRecord) + 1, 0);
        for (int p = 0; p < entries; ++p) {
            dex.push_back(nationalDex(game, p));
            ++perDex[static_cast<std::size_t>(dex.back())];
        }
        for (int p = 0; p < entries; ++p) {
            const std::string_view name = game.species[static_cast<std::size_t>(p)].name;
            const std::size_t open = name.rfind(" (");
            const bool form =
                perDex[static_cast<std::size_t>(dex[static_cast<std::size_t>(p)])] > 1;
            base.push_back(form && open != std::string_view::npos ? name.substr(0, open) : name);
        }
    }
};

} // namespace

std::string_view nameKindText(NameKind kind)
{
    switch (kind) {
    case NameKind::Species:
        return "species names";
    case NameKind::Moves:
        return "move names";
    case NameKind::Abilities:
        return "ability names";
    case NameKind::Items:
        return "item names";
    }
    return {};
}

bool holdsNames(const TextBank& bank, NameKind kind, const Game& game)
{
    const auto& strings = bank.strings;
    if (static_cast<int>(strings.size()) != expectedCount(kind, game) || strings.empty()) {
        return false;
    }
    const bool namesOnly = std::all_of(strings.begin(), strings.end(), [](const BankString& s) {
        return s.isSingleLine() && s.codes.size() <= kLongestName + 1;
    });
    const bool allNamed = std::all_of(strings.begin() + 1, strings.end(),
                                      [](const BankString& s) { return !s.text.empty(); });
    if (!namesOnly || !allNamed) {
        return false;
    }
    switch (kind) {
    case NameKind::Species:
        return strings[0].text == "-----";
    case NameKind::Moves:
    case NameKind::Abilities:
        return strings[0].text == "-";
    case NameKind::Items:
        return !strings[0].text.empty();
    }
    return false;
}

GameNames::GameNames(const Game& game) : m_builtIn(&game), m_game(game) {}

std::shared_ptr<const GameNames> GameNames::read(ByteSource& source, std::int64_t start,
                                                 std::int64_t length, const Game& game)
{
    std::shared_ptr<GameNames> names(new GameNames(game));
    const Checked<std::vector<NarcMember>> members = readNarcMembers(source, start, length);
    if (!members) {
        for (NameBankChoice& choice : names->m_choices) {
            choice.note = "the message archive " + std::string(game.textPath) +
                          " is damaged: " + members.reason();
        }
        return names;
    }
    Banks banks(source, *members);
    for (std::size_t k = 0; k < kNameKinds; ++k) {
        const auto kind = static_cast<NameKind>(k);
        const int us = usNumber(kind, game);
        if (const TextBank* bank = banks.bank(us); bank && holdsNames(*bank, kind, game)) {
            names->take(kind, us, *bank);
            continue;
        }
        // Banks that pass; those holding the same names in other letters (a list and its
        // upper-case copy) are one answer, and the first of them is taken.
        std::vector<int> answers;
        for (int number = 0; number < banks.count(); ++number) {
            if (banks.stringCount(number) != expectedCount(kind, game)) {
                continue;
            }
            const TextBank* bank = banks.bank(number);
            if (bank == nullptr || !holdsNames(*bank, kind, game)) {
                banks.forget(number);
                continue;
            }
            const bool known = std::any_of(answers.begin(), answers.end(), [&](int other) {
                return sameTexts(*banks.bank(other), *bank);
            });
            if (!known) {
                answers.push_back(number);
            }
        }
        NameBankChoice& choice = names->m_choices[k];
        // A search cut short cannot tell whether the one answer is the only one.
        if (banks.exhausted()) {
            choice.note = "the search of the message archive stopped after 16 MB";
        } else if (answers.size() == 1) {
            names->take(kind, answers.front(), *banks.bank(answers.front()));
        } else if (answers.empty()) {
            choice.note = "no bank of the message archive holds them";
        } else {
            choice.note = std::to_string(answers.size()) + " banks of the message archive (" +
                          std::to_string(answers[0]) + ", " + std::to_string(answers[1]) +
                          (answers.size() > 2 ? ", …" : "") + ") hold different ones";
        }
    }
    return names;
}

void GameNames::take(NameKind kind, int number, const TextBank& bank)
{
    NameBankChoice& choice = m_choices[static_cast<std::size_t>(kind)];
    choice.bank = number;
    const Game& builtIn = *m_builtIn;
    std::vector<std::string>& texts = m_texts[static_cast<std::size_t>(kind)];
    texts.clear();
    for (const BankString& string : bank.strings) {
        texts.push_back(string.text);
    }
    const auto differsFrom = [&](std::span<const std::string_view> names, std::size_t from,
                                 std::span<const int> numbers = {}) {
        for (std::size_t i = from; i < names.size(); ++i) {
            const std::size_t at = numbers.empty() ? i : static_cast<std::size_t>(numbers[i]);
            if (at >= texts.size() || !sameSpelledName(texts[at], names[i])) {
                return true;
            }
        }
        return false;
    };

    switch (kind) {
    case NameKind::Species: {
        const SpeciesNames list(builtIn);
        const std::size_t entries = builtIn.species.size();
        for (std::size_t p = 0; p < entries && !choice.differs; ++p) {
            choice.differs =
                !sameSpelledName(texts[static_cast<std::size_t>(list.dex[p])], list.base[p]);
        }
        if (!choice.differs) {
            return;
        }
        m_speciesNames.clear();
        for (std::size_t p = 0; p < entries; ++p) {
            const std::string_view listed = builtIn.species[p].name;
            // A form keeps the list's own words for it after the game's species name.
            m_speciesNames.push_back(texts[static_cast<std::size_t>(list.dex[p])] +
                                     std::string(listed.substr(list.base[p].size())));
        }
        m_species.clear();
        for (std::size_t p = 0; p < entries; ++p) {
            m_species.push_back({m_speciesNames[p], builtIn.species[p].record});
        }
        m_game.species = m_species;
        return;
    }
    case NameKind::Moves: {
        choice.differs = differsFrom(ValueLists::moves(), 1);
        if (choice.differs) {
            m_moves.assign(texts.begin(), texts.end());
            m_game.moves = m_moves;
            m_machineMoves.clear();
            for (int number : builtIn.machineMoveNumbers) {
                m_machineMoves.push_back(texts[static_cast<std::size_t>(number)]);
            }
            m_game.machineMoves = m_machineMoves;
            m_game.hm05Move = m_machineMoves[96];
        }
        return;
    }
    case NameKind::Abilities: {
        choice.differs = differsFrom(builtIn.abilities, 1);
        if (choice.differs) {
            // 0 stays "None": the bank's "-" marks an empty slot rather than naming one.
            m_abilities.assign(texts.begin(), texts.end());
            m_abilities[0] = builtIn.abilities[0];
            m_game.abilities = m_abilities;
        }
        return;
    }
    case NameKind::Items: {
        choice.differs = differsFrom(builtIn.items, 1);
        if (choice.differs) {
            m_items.assign(texts.begin(), texts.end());
            m_game.items = m_items;
        }
        return;
    }
    }
}

bool GameNames::anyDiffers() const
{
    return std::any_of(m_choices.begin(), m_choices.end(),
                       [](const NameBankChoice& c) { return c.differs; });
}

std::vector<std::string> GameNames::report() const
{
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < kNameKinds; ++k) {
        const NameBankChoice& choice = m_choices[k];
        std::string line(nameKindText(static_cast<NameKind>(k)));
        if (choice.bank) {
            line += ": bank " + std::to_string(*choice.bank) +
                    (choice.differs ? " (the image's names)" : " (the built-in spelling)");
        } else {
            line += ": built-in (" + choice.note + ")";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::shared_ptr<const GameNames> readGameNames(const SpeciesSource& source)
{
    // A lone Diamond/Pearl file reads its text as its lists' game: the two share their banks.
    const Game* const game = source.game() != nullptr ? source.game() : source.listsGame();
    const CompanionFile* const text = source.companions.find(CompanionKind::Text);
    if (text == nullptr || text->archiveLength <= 0 || game == nullptr) {
        return nullptr;
    }
    FileByteSource file(text->path);
    if (text->path == source.path) {
        SpeciesSource confirmed = source;
        confirmed.confirmFile(file.identity());
    } else if (text->file && !text->file->sameFileAndSize(file.identity())) {
        throw FileAccessError(text->path, 0, "the message archive is no longer the one found",
                              "another file was put in its place, or it was rewritten; open the "
                              "file again");
    }
    return GameNames::read(file, text->archiveStart, text->archiveLength, *game);
}

} // namespace morvane
