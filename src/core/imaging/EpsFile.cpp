/*
 * Reads an EPS file through a descriptor, using a 64 KiB window that slides over the file. Open
 * checks for the DOS binary header, limits reading to its PostScript section, learns the line-end
 * style and rewinds. Get, Read, FindKeyword and ReadHex share mPosition and the window fields, and
 * Fill reloads the window when the position leaves it, never reading past mEnd. ReadHexBlock joins
 * them: it finds a keyword, takes the byte count on the rest of that line, and decodes that many
 * hex bytes, sixteen digits at a time with SSE2 where the compiler offers it.
 */
#include "imaging/EpsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vx {
namespace {

// Fill never loads more than this, nor anything past mEnd.
constexpr size_t kBufferBytes = 64 * 1024;
constexpr uint64_t kDosHeaderBytes = EpsFile::DosHeader::kBytes;

uint32_t LittleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// pread leaves the descriptor's offset alone. Short reads loop and EINTR retries. An early end of
// file or an error gives false, and each call asks for at most 1 GiB.
bool PreadAll(int fd, uint64_t offset, uint8_t* out, size_t n) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, out, std::min<size_t>(n, 1u << 30), off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += uint64_t(got);
        n -= size_t(got);
    }
    return true;
}

// Hex digit values; kSkip for white space and '%', kStop for anything else.
constexpr uint8_t kSkip = 16;
constexpr uint8_t kStop = 17;
// The table is built at compile time, and every byte starts as kStop, so a lookup by any byte
// value needs no range check.
constexpr std::array<uint8_t, 256> kHexTable = [] {
    std::array<uint8_t, 256> t{};
    t.fill(kStop);
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = uint8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) t[size_t(c)] = uint8_t(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) t[size_t(c)] = uint8_t(c - 'A' + 10);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v', '%'}) t[size_t(uint8_t(c))] = kSkip;
    return t;
}();

#if defined(__SSE2__)
/// Sixteen hex digits at `in` as eight bytes at `out`; false, nothing written, when any
/// of them is no digit.
bool DecodeSixteenDigits(const uint8_t* in, uint8_t* out) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // After subtracting '0', an unsigned minimum with 9 leaves only the values 0 to 9 unchanged,
    // so equality marks digits; bytes below '0' wrap high and fail.
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    // OR with 0x20 folds A-F onto a-f, and the same minimum test, with 5, marks the letters.
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    // All sixteen bytes must be hex digits; white space or '%' sends the caller back to the
    // byte-by-byte path.
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF) return false;
    const __m128i value = _mm_or_si128(_mm_and_si128(isDigit, digit),
                                       _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    // Each 16-bit lane holds the high digit in its low byte and the low digit above it.
    const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(value, _mm_set1_epi16(0x00FF)), 4),
                                       _mm_srli_epi16(value, 8));
    // Each lane's value is at most 255, so the saturating pack keeps it exactly; the digits
    // '4','f' become 0x4F.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
    return true;
}
#endif

}  // namespace

EpsFile::~EpsFile() {
    // Open can fail after the descriptor is opened, so the descriptor is closed only here.
    if (mFd >= 0) ::close(mFd);
}

bool EpsFile::Open(const std::filesystem::path& path) {
    mFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Only regular files are read, since their size bounds every read.
    if (mFd < 0 || ::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    mSize = uint64_t(st.st_size);
    mEnd = mSize;
    mBuffer.resize(kBufferBytes);

    uint8_t head[kDosHeaderBytes];
    // Checks the four-byte DOS binary EPS signature; a shorter file or one without it is read
    // whole as PostScript.
    const bool dos = mSize >= 4 && ReadAt(0, head, 4) && head[0] == 0xC5 && head[1] == 0xD0 && head[2] == 0xD3 &&
                     head[3] == 0xC6;
    if (dos) {
        if (!ReadAt(0, head, sizeof head)) return false;
        // A section of length 0 is absent (its offset means nothing); any other must lie
        // behind the header and inside the file.
        auto fits = [this](uint64_t offset, uint64_t length) {
            // offset + length cannot overflow: both come from 32-bit fields and are added in 64
            // bits.
            return length == 0 || (offset >= kDosHeaderBytes && offset + length <= mSize);
        };
        DosHeader d;
        d.postScriptOffset = LittleEndian32(head + 4);
        d.postScriptLength = LittleEndian32(head + 8);
        const uint64_t metafileOffset = LittleEndian32(head + 12);
        const uint64_t metafileLength = LittleEndian32(head + 16);
        const uint64_t tiffOffset = LittleEndian32(head + 20);
        const uint64_t tiffLength = LittleEndian32(head + 24);
        // A DOS file without PostScript is refused, and so is one whose metafile or TIFF section
        // lies outside the file, though only the TIFF section is kept.
        if (d.postScriptLength == 0 || !fits(d.postScriptOffset, d.postScriptLength) ||
            !fits(metafileOffset, metafileLength) || !fits(tiffOffset, tiffLength))
            return false;
        if (tiffLength > 0) {
            d.tiffOffset = tiffOffset;
            d.tiffLength = tiffLength;
        }
        mDos = d;
        mPostScriptStart = d.postScriptOffset;
        // From here reads stop at the end of the PostScript section, not at the end of the file.
        mEnd = d.postScriptOffset + d.postScriptLength;
    }
    // The first line end of the PostScript sets the style; a CR LF pair counts by its LF.
    mPosition = mPostScriptStart;
    // Looks at no more than 1024 bytes; without a line end among them mLineEnd stays as it was.
    for (int c, i = 0; i < 1024 && (c = Get()) >= 0; ++i) {
        if (c == '\n') break;
        if (c == '\r') {
            // CR LF counts as LF; a lone CR makes CR the line end.
            mLineEnd = Get() == '\n' ? '\n' : '\r';
            break;
        }
    }
    Rewind();
    return true;
}

bool EpsFile::ReadAt(uint64_t offset, uint8_t* out, size_t n) const {
    // n is compared with the room left, not offset + n with mSize, so the test cannot overflow.
    return offset <= mSize && n <= mSize - offset && PreadAll(mFd, offset, out, n);
}

bool EpsFile::Fill() {
    // The position is still inside the window, so nothing is read.
    if (mPosition >= mBufferStart && mPosition < mBufferStart + mBufferLength) return true;
    if (mPosition >= mEnd) return false;
    mBufferStart = mPosition;
    // The window shrinks near mEnd: with 10 bytes left, 10 are loaded.
    mBufferLength = size_t(std::min<uint64_t>(kBufferBytes, mEnd - mPosition));
    if (!PreadAll(mFd, mBufferStart, mBuffer.data(), mBufferLength)) {
        // A failed read empties the window, so the next Fill tries again instead of serving stale
        // bytes.
        mBufferLength = 0;
        return false;
    }
    return true;
}

int EpsFile::Get() {
    if (!Fill()) return -1;
    // Gives -1 at mEnd or on a read error, otherwise a byte from 0 to 255.
    return mBuffer[size_t(mPosition++ - mBufferStart)];
}

bool EpsFile::FindKeyword(std::string_view keyword, uint64_t* number, int lines) {
    if (keyword.empty()) return false;
    for (;;) {
        if (!Fill()) return false;
        const uint8_t* begin = mBuffer.data() + (mPosition - mBufferStart);
        const size_t length = mBufferLength - size_t(mPosition - mBufferStart);
        if (length < keyword.size()) {
            // The window already reaches mEnd, so the keyword cannot fit anywhere further on.
            if (mBufferStart + mBufferLength >= mEnd) return false;
            mBufferLength = 0;  // refill from the position, so the keyword fits whole
            continue;
        }
        // On a hit the position moves just past the keyword.
        if (const void* hit = ::memmem(begin, length, keyword.data(), keyword.size())) {
            mPosition += uint64_t(static_cast<const uint8_t*>(hit) - begin) + keyword.size();
            break;
        }
        if (mBufferStart + mBufferLength >= mEnd) return false;
        // The next window overlaps this one, so a keyword across its end is found.
        mPosition += length - (keyword.size() - 1);
        mBufferLength = 0;
    }
    if (!number) return true;
    *number = 0;
    bool inNumber = true;
    for (int passed = 0; passed < lines;) {
        const int c = Get();
        if (c < 0) break;
        if (c == '\r' || c == '\n') inNumber = false;
        // With CR LF ends mLineEnd is LF, so the CR ends the number but only the LF counts as a
        // line.
        if (c == mLineEnd) ++passed;
        if (inNumber && c >= '0' && c <= '9') {
            *number = *number * 10 + uint64_t(c - '0');
            // A value over 32 bits fails at once, which also keeps the next multiply from
            // overflowing.
            if (*number > UINT32_MAX) return false;
        }
    }
    return true;
}

bool EpsFile::Read(uint8_t* out, size_t n) {
    // What the buffer holds first, then straight from the file.
    if (Fill()) {
        // Takes only what is left in the window; when Fill fails, the direct read below decides.
        const size_t inBuffer = std::min(n, mBufferLength - size_t(mPosition - mBufferStart));
        std::memcpy(out, mBuffer.data() + (mPosition - mBufferStart), inBuffer);
        mPosition += inBuffer;
        out += inBuffer;
        n -= inBuffer;
    }
    if (n == 0) return true;
    // Remaining bounds the direct read, so it never runs past mEnd.
    if (n > Remaining() || !ReadAt(mPosition, out, n)) return false;
    mPosition += n;
    return true;
}

bool EpsFile::ReadHex(uint8_t* out, size_t count) {
    uint8_t* const end = out + count;
    // Holds a high digit waiting for its partner, kept across window refills; the fast paths run
    // only while none is waiting.
    int high = -1;
    while (out < end) {
        if (!Fill()) return false;
        const uint8_t* p = mBuffer.data() + (mPosition - mBufferStart);
        const uint8_t* const stop = mBuffer.data() + mBufferLength;
        const uint8_t* q = p;
        while (q < stop && out < end) {
#if defined(__SSE2__)
            // Needs 16 input bytes in the window and room for 8 output bytes.
            if (high < 0 && stop - q >= 16 && end - out >= 8 && DecodeSixteenDigits(q, out)) {
                q += 16;
                out += 8;
                continue;
            }
#endif
            // Two digits in a row, the usual case, make a byte at once.
            if (high < 0 && stop - q >= 2) {
                const uint8_t a = kHexTable[q[0]];
                const uint8_t b = kHexTable[q[1]];
                // Both values below 16 means two hex digits; a skipped or stopping byte falls
                // through to the one-byte path.
                if ((a | b) < 16) {
                    *out++ = uint8_t(a << 4 | b);
                    q += 2;
                    continue;
                }
            }
            const uint8_t v = kHexTable[*q];
            if (v == kStop) {
                // The position is left on the byte that stopped decoding.
                mPosition += uint64_t(q - p);
                return false;
            }
            ++q;
            if (v == kSkip) continue;
            if (high < 0) {
                high = v;
            } else {
                *out++ = uint8_t(high << 4 | v);
                high = -1;
            }
        }
        mPosition += uint64_t(q - p);
    }
    return true;
}

bool EpsFile::ReadHexBlock(std::string_view keyword, std::vector<uint8_t>& out) {
    uint64_t count = 0;
    // Two digits a byte at the least.
    if (!FindKeyword(keyword, &count, 1) || count == 0 || count > Remaining() / 2) return false;
    out.resize(size_t(count));
    // out keeps the full count even when decoding stops early; the false result is the only sign.
    return ReadHex(out.data(), out.size());
}

}  // namespace vx
