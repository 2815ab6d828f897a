#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QtGlobal>

// Premultiplied ARGB pixels laid over one another, exactly as the raster engine lays them.
namespace chart::blend {

// Premultiplied `src` over premultiplied `dst`, rounded as the raster engine rounds.
inline quint32 over(quint32 src, quint32 dst) {
    const quint32 a = 255 - (src >> 24);
    if (a == 0) return src;
    quint32 rb = (dst & 0xff00ff) * a;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((dst >> 8) & 0xff00ff) * a;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return src + (rb | ag);
}

#if defined(__SSE2__)
// over() for the four pixels at `dst`, in place, with the same result: each channel of
// premultiplied pixels stays within its byte, so the channels are worked on side by side.
inline void over4(const quint32* src, quint32* dst) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i zero = _mm_setzero_si128();
    // 255 - the source's alpha, in both 16-bit halves of each pixel
    __m128i alpha = _mm_srli_epi32(s, 24);
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const auto scaled = [&](__m128i channels, __m128i factor) {
        __m128i t = _mm_mullo_epi16(channels, factor);
        t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
        t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
        return _mm_srli_epi16(t, 8);
    };
    const __m128i lo = scaled(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi16(inv, inv));
    const __m128i hi = scaled(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi16(inv, inv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_add_epi8(s, _mm_packus_epi16(lo, hi)));
}
#endif

}  // namespace chart::blend
