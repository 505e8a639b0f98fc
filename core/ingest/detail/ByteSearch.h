#pragma once

#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tavlo::ingest::detail {

// Where the first of two bytes is in `text[from, size)`, or `size` when neither is there.
// Sixteen bytes at a time where the processor allows, and inline: the line loop and the entry
// line's scans call this for short distances, where a library call costs more than the search.
inline std::size_t FindEitherByte(const char* text, std::size_t from, std::size_t size, char a,
                                  char b)
{
    std::size_t i = from;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(a);
    const __m128i second = _mm_set1_epi8(b);
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const int mask = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, first), _mm_cmpeq_epi8(block, second)));
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < size; ++i)
        if (text[i] == a || text[i] == b)
            return i;
    return size;
}

inline std::size_t FindByte(const char* text, std::size_t from, std::size_t size, char c)
{
    return FindEitherByte(text, from, size, c, c);
}

// Where the first byte outside ASCII (high bit set) is in `text[from, size)`, or `size`.
inline std::size_t FindNonAscii(const char* text, std::size_t from, std::size_t size)
{
    std::size_t i = from;
#ifdef __SSE2__
    for (; i + 16 <= size; i += 16) {
        const int mask =
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)));
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return i;
    return size;
}

// A line's end in `text[0, size)` (the first CR or LF, or `size`), and where the first byte
// outside ASCII before it is (`Length` when there is none), found in the same pass: a line found
// to be ASCII needs no UTF-8 check, and one that is not is checked from that byte on.
struct LineEnd {
    std::size_t Length = 0;
    std::size_t FirstNonAscii = 0;
};

inline LineEnd FindLineEnd(const char* text, std::size_t size)
{
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t nonAscii = kNone;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const auto ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
        if (nonAscii == kNone && high != 0)
            nonAscii = i + static_cast<std::size_t>(__builtin_ctz(high));
        if (ends != 0) {
            const auto end = i + static_cast<std::size_t>(__builtin_ctz(ends));
            return {end, nonAscii < end ? nonAscii : end};
        }
    }
#endif
    for (; i < size; ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            break;
        if (nonAscii == kNone && static_cast<unsigned char>(text[i]) >= 0x80)
            nonAscii = i;
    }
    return {i, nonAscii < i ? nonAscii : i};
}

} // namespace tavlo::ingest::detail
