#include "Crc32.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MORVANE_CRC_CLMUL 1
#endif

namespace morvane {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320U;

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table k advances a byte that stands k bytes before the end of an 8-byte word.
constexpr Tables makeTables()
{
    Tables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? (c >> 1) ^ kPolynomial : c >> 1;
        }
        tables[0][n] = c;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t n = 0; n < 256; ++n) {
            const std::uint32_t previous = tables[k - 1][n];
            tables[k][n] = (previous >> 8) ^ tables[0][previous & 0xFFU];
        }
    }
    return tables;
}

constexpr Tables kTables = makeTables();

// The running (inverted) remainder over the bytes, eight at a time.
std::uint32_t tableUpdate(std::uint32_t c, const std::uint8_t* p, std::size_t count)
{
    while (count >= 8) {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
            low = __builtin_bswap32(low);
            high = __builtin_bswap32(high);
        }
        low ^= c;
        c = kTables[7][low & 0xFFU] ^ kTables[6][(low >> 8) & 0xFFU] ^
            kTables[5][(low >> 16) & 0xFFU] ^ kTables[4][low >> 24] ^ kTables[3][high & 0xFFU] ^
            kTables[2][(high >> 8) & 0xFFU] ^ kTables[1][(high >> 16) & 0xFFU] ^
            kTables[0][high >> 24];
        p += 8;
        count -= 8;
    }
    while (count-- > 0) {
        c = (c >> 8) ^ kTables[0][(c ^ *p++) & 0xFFU];
    }
    return c;
}

#ifdef MORVANE_CRC_CLMUL

__m128i load16(const std::uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One lane moved on by the distance the constants stand for, and the next bytes added.
__attribute__((target("pclmul,sse4.1"))) __m128i fold(__m128i lane, __m128i constants, __m128i next)
{
    const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folding four 128-bit lanes with carry-less multiplications, then a Barrett reduction, as in
// Intel's paper on CRCs with PCLMULQDQ; the constants are x^k mod P for the reflected
// polynomial. `count` is at least 64 and a multiple of 16; c is the running remainder.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t
clmulUpdate(std::uint32_t c, const std::uint8_t* p, std::size_t count)
{
    const auto load = load16;
    const __m128i by4 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i by1 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    p += 64;
    count -= 64;
    while (count >= 64) {
        x1 = fold(x1, by4, load(p));
        x2 = fold(x2, by4, load(p + 16));
        x3 = fold(x3, by4, load(p + 32));
        x4 = fold(x4, by4, load(p + 48));
        p += 64;
        count -= 64;
    }
    x1 = fold(x1, by1, x2);
    x1 = fold(x1, by1, x3);
    x1 = fold(x1, by1, x4);
    while (count >= 16) {
        x1 = fold(x1, by1, load(p));
        p += 16;
        count -= 16;
    }
    // 128 bits to 64, then 64 to 32.
    __m128i x2r = _mm_clmulepi64_si128(x1, by1, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2r);
    x2r = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), x2r);
    // Barrett reduction to the 32-bit remainder.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool hasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

#endif

} // namespace

std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t c = ~crc;
#ifdef MORVANE_CRC_CLMUL
    if (count >= 64 && hasClmul()) {
        const std::size_t folded = count & ~std::size_t{15};
        c = clmulUpdate(c, bytes, folded);
        bytes += folded;
        count -= folded;
    }
#endif
    return ~tableUpdate(c, bytes, count);
}

} // namespace morvane
