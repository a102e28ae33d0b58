/*
 * Finds the first of three wanted UTF-16 units. It compares eight units per step with SSE2 when
 * that is available, then checks the rest one at a time.
 */
#include "unit_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

qsizetype IndexOfAnyOf(QStringView text, char16_t a, char16_t b, char16_t c) {
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* units = begin;
#if defined(__SSE2__)
    const __m128i wantedA = _mm_set1_epi16(short(a));
    const __m128i wantedB = _mm_set1_epi16(short(b));
    const __m128i wantedC = _mm_set1_epi16(short(c));
    for (; end - units >= 8; units += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        // Equal lanes become 0xFFFF and movemask sets one bit per byte. A match at unit 2 sets
        // bits 4 and 5; ctz gives 4, which halves to 2.
        const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(eight, wantedA), _mm_cmpeq_epi16(eight, wantedB)),
                                           _mm_cmpeq_epi16(eight, wantedC));
        // Two mask bits per unit.
        if (const int mask = _mm_movemask_epi8(found); mask != 0) return (units - begin) + __builtin_ctz(mask) / 2;
    }
#endif
    // This covers the tail of fewer than eight units, or the whole text without SSE2.
    for (; units < end; ++units) {
        if (*units == a || *units == b || *units == c) return units - begin;
    }
    return -1;
}
