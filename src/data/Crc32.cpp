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

// The folding constants: x^n mod P, bit-reflected and shifted by one, as carry-less
// multiplication in the reflected domain needs them. A 128-bit lane is moved on by `bits` with
// the pair (n = bits + 32 for its low half, bits - 32 for its high half).
constexpr std::uint64_t foldConstant(int n)
{
    std::uint64_t r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if ((r >> 32) != 0) {
            r ^= 0x104C11DB7ULL;
        }
    }
    std::uint64_t reflected = 0;
    for (int bit = 0; bit < 32; ++bit) {
        reflected |= ((r >> bit) & 1U) << (31 - bit);
    }
    return reflected << 1;
}
static_assert(foldConstant(544) == 0x154442bd4 && foldConstant(480) == 0x1c6e41596);

template <int Bits> __m128i foldPair()
{
    constexpr std::uint64_t low = foldConstant(Bits + 32);
    constexpr std::uint64_t high = foldConstant(Bits - 32);
    return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

// The same pair in each 128-bit lane of a 512-bit register.
template <int Bits> __attribute__((target("avx512f"))) __m512i foldPairs()
{
    constexpr auto low = static_cast<long long>(foldConstant(Bits + 32));
    constexpr auto high = static_cast<long long>(foldConstant(Bits - 32));
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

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

// The last 16-byte steps of one lane, then its reduction to the 32-bit remainder (Barrett).
__attribute__((target("pclmul,sse4.1"))) std::uint32_t finishLane(__m128i x1, const std::uint8_t* p,
                                                                  std::size_t count)
{
    const __m128i by1 = foldPair<128>();
    const __m128i k5 = _mm_set_epi64x(0, static_cast<long long>(foldConstant(64)));
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    while (count >= 16) {
        x1 = fold(x1, by1, load16(p));
        p += 16;
        count -= 16;
    }
    // 128 bits to 64, then 64 to 32.
    __m128i x2 = _mm_clmulepi64_si128(x1, by1, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), x2);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

// Four 128-bit lanes folded with carry-less multiplications, as in Intel's paper on CRCs with
// PCLMULQDQ. `count` is at least 64 and a multiple of 16; c is the running remainder.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t
clmulUpdate(std::uint32_t c, const std::uint8_t* p, std::size_t count)
{
    const __m128i by4 = foldPair<512>();
    const __m128i by1 = foldPair<128>();
    __m128i x1 = _mm_xor_si128(load16(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x2 = load16(p + 16);
    __m128i x3 = load16(p + 32);
    __m128i x4 = load16(p + 48);
    p += 64;
    count -= 64;
    while (count >= 64) {
        x1 = fold(x1, by4, load16(p));
        x2 = fold(x2, by4, load16(p + 16));
        x3 = fold(x3, by4, load16(p + 32));
        x4 = fold(x4, by4, load16(p + 48));
        p += 64;
        count -= 64;
    }
    x1 = fold(x1, by1, x2);
    x1 = fold(x1, by1, x3);
    x1 = fold(x1, by1, x4);
    return finishLane(x1, p, count);
}

#define MORVANE_WIDE_TARGET "avx512f,vpclmulqdq,pclmul,sse4.1"

__attribute__((target(MORVANE_WIDE_TARGET))) __m512i fold4(__m512i lanes, __m512i constants,
                                                           __m512i next)
{
    const __m512i low = _mm512_clmulepi64_epi128(lanes, constants, 0x00);
    const __m512i high = _mm512_clmulepi64_epi128(lanes, constants, 0x11);
    return _mm512_ternarylogic_epi64(low, high, next, 0x96); // low ^ high ^ next
}

// The same with sixteen lanes in four 512-bit registers. `count` is at least 256 and a
// multiple of 16.
__attribute__((target(MORVANE_WIDE_TARGET))) std::uint32_t
wideUpdate(std::uint32_t c, const std::uint8_t* p, std::size_t count)
{
    const __m512i by16 = foldPairs<2048>();
    const __m512i by4 = foldPairs<512>();
    __m512i x0 = _mm512_xor_si512(_mm512_loadu_si512(p),
                                  _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(c))));
    __m512i x1 = _mm512_loadu_si512(p + 64);
    __m512i x2 = _mm512_loadu_si512(p + 128);
    __m512i x3 = _mm512_loadu_si512(p + 192);
    p += 256;
    count -= 256;
    while (count >= 256) {
        x0 = fold4(x0, by16, _mm512_loadu_si512(p));
        x1 = fold4(x1, by16, _mm512_loadu_si512(p + 64));
        x2 = fold4(x2, by16, _mm512_loadu_si512(p + 128));
        x3 = fold4(x3, by16, _mm512_loadu_si512(p + 192));
        p += 256;
        count -= 256;
    }
    x1 = fold4(x0, by4, x1);
    x2 = fold4(x1, by4, x2);
    x3 = fold4(x2, by4, x3);
    while (count >= 64) {
        x3 = fold4(x3, by4, _mm512_loadu_si512(p));
        p += 64;
        count -= 64;
    }
    // The four lanes into the last one, each moved on by its distance from it.
    alignas(64) std::array<std::uint8_t, 64> lanes{};
    _mm512_store_si512(lanes.data(), x3);
    __m128i lane = load16(lanes.data() + 48);
    lane = fold(load16(lanes.data()), foldPair<384>(), lane);
    lane = fold(load16(lanes.data() + 16), foldPair<256>(), lane);
    lane = fold(load16(lanes.data() + 32), foldPair<128>(), lane);
    return finishLane(lane, p, count);
}

bool hasClmul()
{
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}

bool hasWideClmul()
{
    static const bool has =
        hasClmul() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq");
    return has;
}

#endif

} // namespace

std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t c = ~crc;
#ifdef MORVANE_CRC_CLMUL
    const std::size_t folded = count & ~std::size_t{15};
    if (count >= 256 && hasWideClmul()) {
        c = wideUpdate(c, bytes, folded);
    } else if (count >= 64 && hasClmul()) {
        c = clmulUpdate(c, bytes, folded);
    } else {
        return ~tableUpdate(c, bytes, count);
    }
    bytes += folded;
    count -= folded;
#endif
    return ~tableUpdate(c, bytes, count);
}

} // namespace morvane
