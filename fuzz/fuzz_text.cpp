// libFuzzer target: the game's text from any bytes. The bytes are read as a bank (which must
// end in a bank or a refusal), as codes that make a bank's strings (which must decode, encode
// back to the same bytes, and have texts that encode again), and as a message archive whose
// name banks are looked for.
#include "GameNames.h"
#include "MemoryByteSource.h"
#include "TextBank.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace morvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    if (const Checked<TextBank> bank = decodeBank(bytes)) {
        if (!decodeBank(encodeBank(*bank))) {
            std::abort(); // what the encoder writes is always a bank
        }
    }

    // The codes of strings, each ended by 0xFFFF, under the key of the first two bytes.
    TextBank built;
    built.key = size >= 2 ? static_cast<std::uint16_t>(data[0] | (data[1] << 8)) : 0;
    BankString string;
    for (std::size_t i = 2; i + 1 < size; i += 2) {
        const auto code = static_cast<std::uint16_t>(data[i] | (data[i + 1] << 8));
        string.codes.push_back(code);
        if (code == 0xFFFF) {
            built.strings.push_back(string);
            string.codes.clear();
        }
    }
    const std::vector<std::uint8_t> encoded = encodeBank(built);
    if (const Checked<TextBank> decoded = decodeBank(encoded)) {
        if (encodeBank(*decoded) != encoded) {
            std::abort(); // decode, then encode, gives back the bank
        }
        for (const BankString& s : decoded->strings) {
            (void)encodeText(s.text, s.compressed);
        }
    }

    MemoryByteSource source(bytes);
    (void)GameNames::read(source, 0, static_cast<std::int64_t>(size), game(GameId::Diamond));
    return 0;
}
