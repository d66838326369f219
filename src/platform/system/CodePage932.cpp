// The POSIX form: glibc's iconv.
#include "platform/system/CodePage932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

iconv_t handleOf(void* handle) { return static_cast<iconv_t>(handle); }

// Length of the UTF-8 sequence that starts with b, for skipping a character iconv cannot convert.
size_t utf8SequenceLength(uint8_t b) {
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

}  // namespace

Cp932Decoder::Cp932Decoder() {
    // The byte order is named so that iconv writes no byte order mark, which would count as an
    // extra unit in decode.
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    m_handle = cd;
    m_available = true;
}

Cp932Decoder::~Cp932Decoder() {
    if (m_available) iconv_close(handleOf(m_handle));
}

char16_t Cp932Decoder::decode(const char* bytes, size_t length) const {
    if (!m_available) return kReplacement;
    iconv_t cd = handleOf(m_handle);
    // Returns the shared descriptor to its initial state, so nothing from an earlier call affects
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = length;
    size_t outLeft = sizeof out;
    // Success takes all the input consumed and exactly two bytes written; a lead byte alone, or a
    // character of two units, yields the replacement.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
        sizeof out - outLeft != 2) {
        return kReplacement;
    }
    // Low byte first: 0x82 0xA0 converts to 0x42 0x30, giving U+3042. The casts prevent sign
    // extension of bytes from 0x80 up.
    return char16_t(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
}

QByteArray EncodeCp932(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    QByteArray result;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (const char c : std::as_const(utf8)) {
            if (static_cast<uint8_t>(c) < 0x80) {
                result.append(c);
            } else if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) {
                // Only a sequence's first byte gets here, so the two bytes of "é" give one '?'.
                result.append('?');
            }
        }
        return result;
    }
    result.resize(utf8.size() + 16);
    char* in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    size_t used = 0;
    while (inLeft > 0) {
        // Taken afresh each round, since a resize may have moved the buffer.
        char* out = result.data() + used;
        size_t outLeft = size_t(result.size()) - used;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = size_t(result.size()) - outLeft;
        if (rc != static_cast<size_t>(-1)) break;
        // iconv has moved in and inLeft past what it converted, so the retry with a larger buffer
        // repeats nothing.
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
            continue;
        }
        // EILSEQ (no such character in code page 932) or EINVAL (a cut-off sequence): one '?' per character.
        const size_t skip = std::min(inLeft, utf8SequenceLength(static_cast<uint8_t>(*in)));
        in += skip;
        inLeft -= skip;
        // The output may be exactly full when iconv stops at a bad character, so the '?' needs its
        // own check.
        if (used >= size_t(result.size())) result.resize(result.size() * 2);
        result[qsizetype(used++)] = '?';
    }
    iconv_close(cd);
    // Cuts the spare room off; empty text skips the loop and ends at length 0.
    result.resize(qsizetype(used));
    return result;
}

}  // namespace platform
