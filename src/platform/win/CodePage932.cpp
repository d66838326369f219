// The Windows form of code page 932: Windows' own conversion, MultiByteToWideChar and WideCharToMultiByte.
#include "platform/system/CodePage932.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr UINT kCodePage = 932;

}  // namespace

Cp932Decoder::Cp932Decoder() {
    CPINFO info{};
    m_available = ::GetCPInfo(kCodePage, &info) != 0;
}

Cp932Decoder::~Cp932Decoder() = default;

char16_t Cp932Decoder::decode(const char* bytes, size_t length) const {
    if (!m_available) return u'\uFFFD';
    // MB_ERR_INVALID_CHARS: bytes the code page does not define fail instead of becoming its default character
    // (U+30FB), so they read as U+FFFD, as on every other system.
    wchar_t out[4] = {};
    const int n = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, int(length), out, 4);
    return n == 1 ? char16_t(out[0]) : u'\uFFFD';
}

QByteArray EncodeCp932(const QString& text) {
    // One '?' for each character the code page cannot hold as itself: WC_NO_BEST_FIT_CHARS keeps Windows from
    // putting a look-alike in its place (e with an accent for é, say). A character beyond U+FFFF, or half of
    // one, is never in the code page; it is one '?' here, before Windows sees it.
    std::vector<wchar_t> wide;
    wide.reserve(size_t(text.size()));
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) ++p;
            wide.push_back(L'?');
        } else {
            wide.push_back(wchar_t(c));
        }
    }
    if (wide.empty()) return {};
    CPINFO info{};
    if (::GetCPInfo(kCodePage, &info) == 0) {
        QByteArray ascii;
        for (const wchar_t c : wide) ascii.append(c < 0x80 ? char(c) : '?');
        return ascii;
    }
    const int count = int(wide.size());
    const int size =
        ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), count, nullptr, 0, "?", nullptr);
    QByteArray result(size, '\0');
    if (size > 0) {
        ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), count, result.data(), size, "?", nullptr);
    }
    return result;
}

}  // namespace platform
