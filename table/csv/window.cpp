/*
 * Follows a parse position through text one kWindowChunk at a time. Each step maps the next two
 * chunks of a mapped file, checks the bytes up to there, tells progress and gives back the pages
 * behind the position. TextWindow checks ASCII in 64-byte blocks and UTF-8 characters one at a
 * time. Its first bad sequence turns the dialect to Windows-1252, or asks for a second reading
 * when UTF-8 came before. PieceWindow only accepts ASCII without NUL and, when asked, without
 * quotes.
 */
#include "table/csv/window.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "table/parse_error.h"

namespace table::csv {
namespace {

// Never a real offset, since every offset is at most the text's size.
constexpr std::size_t kReadAgain = SIZE_MAX;

// True when 64 bytes are all ASCII and none is NUL, the common case checked in bulk.
inline bool asciiWithoutNul64(const unsigned char* p) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    __m128i bad = zero;
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        // A non-ASCII byte has its high bit set already, and a NUL compares equal to zero as 0xFF,
        // so movemask sees both.
        bad = _mm_or_si128(bad, _mm_or_si128(v, _mm_cmpeq_epi8(v, zero)));
    }
    return _mm_movemask_epi8(bad) == 0;
#else
    std::uint64_t bad = 0;
    for (int k = 0; k < 8; ++k) {
        std::uint64_t w;
        std::memcpy(&w, p + 8 * k, 8);
        // Subtracting one borrows only from a zero byte, which gets its high bit set in the
        // result; `w` adds the high bits of non-ASCII bytes.
        bad |= w | ((w - 0x0101010101010101ULL) & ~w);
    }
    return (bad & 0x8080808080808080ULL) == 0;
#endif
}

// True when n bytes hold neither a NUL nor a byte beyond ASCII, nor a quote when `noQuotes`.
bool plainBytes(const char* text, std::size_t n, bool noQuotes) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // Without `noQuotes` this compares against zero, which only repeats the NUL test.
    const __m128i quote = _mm_set1_epi8(noQuotes ? '"' : 0);
    for (; i + 64 <= n; i += 64) {
        __m128i bad = zero;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            bad = _mm_or_si128(bad, _mm_or_si128(v, _mm_or_si128(_mm_cmpeq_epi8(v, zero),
                                                                 _mm_cmpeq_epi8(v, quote))));
        }
        if (_mm_movemask_epi8(bad) != 0) return false;
    }
#endif
    // The bytes after the last whole 64-byte block, or every byte without SSE2.
    for (; i < n; ++i)
        if (p[i] == 0 || p[i] >= 0x80 || (noQuotes && p[i] == '"')) return false;
    return true;
}

[[noreturn]] void failNul(std::string_view text, std::size_t offset, const std::string& name,
                          const Dialect& dialect) {
    const auto [column, field] = fieldAt(text, offset, dialect.separator);
    throw ParseError(name, lineOf(text, offset), column, "a NUL byte: not a text file",
                     asUtf8(field, dialect));
}

}  // namespace

void refuseNul(std::string_view text, std::size_t from, std::size_t to, const std::string& name,
               const Dialect& dialect) {
    // A range that is empty or lies past the end returns with nothing thrown.
    to = std::min(to, text.size());
    if (from >= to) return;
    if (const void* nul = std::memchr(text.data() + from, 0, to - from))
        failNul(text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()), name,
                dialect);
}

void PageFollower::mapAhead(std::size_t offset, std::size_t to) {
    if (!m_input.mapped() || to <= m_mapped) return;
    // Starts at the end of what was mapped before, so no page is asked for twice.
    m_input.mapAhead(m_text.data() + std::max(m_mapped, offset), m_text.data() + to);
    m_mapped = to;
}

void PageFollower::giveBack(std::size_t offset) {
    if (m_input.mapped()) m_released = m_input.giveBack(m_released, m_text.data() + offset);
}

bool TextWindow::finish() {
    if (m_check) {
        m_checked = check(m_checked, m_text.size());
        if (m_checked == kReadAgain) return false;
    }
    m_progress.tell(m_text.size());
    return true;
}

bool TextWindow::step(std::size_t offset) {
    // With offset at 1 MiB, this maps and checks up to 3 MiB, and the next step comes at 2 MiB.
    // The check therefore stays at least a chunk ahead of the parser.
    const std::size_t ahead = std::min(m_text.size(), offset + 2 * kWindowChunk);
    m_pages.mapAhead(offset, ahead);
    if (m_check) {
        m_checked = check(m_checked, ahead);
        if (m_checked == kReadAgain) return false;
    }
    m_progress.tell(offset);
    m_next = offset + kWindowChunk;
    m_pages.giveBack(offset);
    return true;
}

std::size_t TextWindow::check(std::size_t from, std::size_t to) {
    const auto* s = reinterpret_cast<const unsigned char*>(m_text.data());
    std::size_t i = from;
    while (i < to) {
        // Once Windows-1252, every byte but NUL is valid, so one memchr finishes the range.
        if (m_dialect.encoding == Encoding::Windows1252) {
            refuseNul(m_text, i, to, m_name, m_dialect);
            return to;
        }
        if (i + 64 <= to && asciiWithoutNul64(s + i)) {
            i += 64;
            continue;
        }
        const unsigned c = s[i];
        if (c == 0) failNul(m_text, i, m_name, m_dialect);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // May read past `to` to finish a character, so check can return beyond `to`; 0 marks an
        // invalid sequence.
        const std::size_t len = utf8Length(s, i, m_text.size());
        if (len == 0) {
            // Everything before was ASCII, read alike in both encodings: go on.
            if (m_sawUtf8) return kReadAgain;
            m_dialect.encoding = Encoding::Windows1252;
            continue;
        }
        m_sawUtf8 = true;
        i += len;
    }
    return i;
}

bool PieceWindow::step(std::size_t offset) {
    const std::size_t to = std::min(m_piece.size(), offset + 2 * kWindowChunk);
    m_pages.mapAhead(offset, to);
    if (m_check) {
        // Only bytes not checked by an earlier step.
        if (!plainBytes(m_piece.data() + m_checked, to - m_checked, m_noQuotes)) return false;
        m_checked = to;
        // Told only while checking, so the releaser's pass adds no progress.
        m_progress.tell(offset);
    }
    m_next = offset + kWindowChunk;
    m_pages.giveBack(offset);
    return true;
}

bool PieceWindow::finish() {
    // If the last step's m_next is past the end, that step already checked up to the piece's size.
    if (!advance(m_piece.size())) return false;
    if (m_check) m_progress.tell(m_piece.size());
    return true;
}

PieceWindow PieceWindow::releaser() const {
    PieceWindow r = *this;
    // With m_next at 0 the first advance steps again, and mapping starts from the piece's
    // beginning.
    r.m_check = false;
    r.m_next = 0;
    r.m_pages.restart();
    return r;
}

}  // namespace table::csv
