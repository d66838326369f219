#include "settings/profileText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/system/CodePage932.h"

namespace settings::ini {
namespace {

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
constexpr QByteArrayView kUtf16LeBom("\xFF\xFE", 2);
constexpr QByteArrayView kUtf16BeBom("\xFE\xFF", 2);
constexpr char16_t kReplacement = u'\uFFFD';

constexpr bool isLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool isTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// The system's code page 932 mapping (platform/system/CodePage932), as a table built once: decoding is a lookup
// per character, which keeps big files cheap and lets an unmapped character become U+FFFD without losing the
// character boundaries that the scanner found.
class Cp932Table {
  public:
    static const Cp932Table& instance() {
        static const Cp932Table table;
        return table;
    }
    char16_t single(uint8_t b) const { return m_single[b]; }
    char16_t pair(uint8_t lead, uint8_t trail) const { return m_pair[(size_t{lead} << 8) | trail]; }

  private:
    Cp932Table() : m_pair(size_t{1} << 16, kReplacement) {
        for (size_t b = 0; b < m_single.size(); ++b) m_single[b] = b < 0x80 ? char16_t(b) : kReplacement;
        const platform::Cp932Decoder decoder;
        if (!decoder.available()) return;  // no converter: ASCII only, the rest reads as U+FFFD
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (isLeadByte(uint8_t(b))) continue;
            const char c = char(b);
            m_single[size_t(b)] = decoder.decode(&c, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLeadByte(uint8_t(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!isTrailByte(uint8_t(trail))) continue;
                const char bytes[2] = {char(lead), char(trail)};
                m_pair[(size_t(lead) << 8) | size_t(trail)] = decoder.decode(bytes, 2);
            }
        }
    }

    std::array<char16_t, 256> m_single{};
    std::vector<char16_t> m_pair;
};

QStringConverter::Encoding utf16Of(Storage storage) {
    return storage == Storage::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

enum class Utf16Order { None, Le, Be, Unknown };

// The byte order of UTF-16 text without a byte-order mark, told from its NUL bytes. In UTF-16 every character
// below U+0100 (the brackets, '=', the line ends, digits, Latin names) is a unit of one NUL byte and one that is
// not: the second byte of the unit in little-endian order, the first in big-endian order. A settings file in
// code page 932 or UTF-8 holds no NUL byte at all, so a file without one is never taken for UTF-16 (text is never
// guessed from the other bytes' statistics), and a few stray NUL bytes in a long file do not count either: the
// units of one order must be at least a quarter of all units, or the file must open with one (as "[" opens most
// settings files, however much Japanese text follows). The order with more such units wins; with as many in both,
// the order cannot be told.
Utf16Order utf16OrderWithoutMark(QByteArrayView bytes) {
    if (bytes.startsWith(kUtf8Bom) || !bytes.contains('\0')) return Utf16Order::None;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    qsizetype little = 0;
    qsizetype big = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const uint8_t first = b[2 * i];
        const uint8_t second = b[2 * i + 1];
        if (second == 0 && first != 0) ++little;
        if (first == 0 && second != 0) ++big;
    }
    if (units == 0 || (little == 0 && big == 0)) return Utf16Order::None;
    const bool opensLittle = b[1] == 0 && b[0] != 0 && b[0] < 0x80;
    const bool opensBig = b[0] == 0 && b[1] != 0 && b[1] < 0x80;
    const auto shows = [units](qsizetype count, bool opens) { return opens || 4 * count >= units; };
    if (little > big) return shows(little, opensLittle) ? Utf16Order::Le : Utf16Order::None;
    if (big > little) return shows(big, opensBig) ? Utf16Order::Be : Utf16Order::None;
    return shows(little, opensLittle || opensBig) ? Utf16Order::Unknown : Utf16Order::None;
}

// Sets the form of a UTF-16 file and replaces its bytes by their UTF-8 form; leaves any other file alone, marking
// one whose UTF-16 byte order cannot be told as not to be written.
void fromUtf16(QByteArray& bytes, TextForm& form) {
    const QByteArrayView b(bytes);
    if (b.startsWith(kUtf16LeBom)) {
        form.storage = Storage::Utf16Le;
        form.utf16Mark = true;
    } else if (b.startsWith(kUtf16BeBom)) {
        form.storage = Storage::Utf16Be;
        form.utf16Mark = true;
    } else {
        switch (utf16OrderWithoutMark(b)) {
            case Utf16Order::None:
                return;
            case Utf16Order::Unknown:
                form.writable = false;
                return;
            case Utf16Order::Le:
                form.storage = Storage::Utf16Le;
                break;
            case Utf16Order::Be:
                form.storage = Storage::Utf16Be;
                break;
        }
    }
    QStringDecoder decoder(utf16Of(form.storage));
    const QString text = decoder.decode(b.sliced(form.utf16Mark ? 2 : 0));
    QByteArray utf8 = text.toUtf8();
    // An odd byte at the end or a lone surrogate does not survive the way through UTF-8: such a file is read
    // but never written.
    form.writable = !decoder.hasError() && toUtf16(utf8, form) == bytes;
    bytes = std::move(utf8);
    form.encoding = Encoding::Utf8;
}

// True when the bytes are UTF-8 as a whole (shortest forms only, no surrogates, nothing above U+10FFFF) and hold
// at least one character of three or more bytes. Japanese text in UTF-8 is such; code page 932 text with
// double-byte characters almost never is valid UTF-8, while half-width katakana alone can pass for two-byte
// characters, so two-byte characters alone do not count.
bool isUtf8WithWideCharacters(QByteArrayView bytes) {
    bool wide = false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* end = p + bytes.size();
    const auto continuation = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        qsizetype length = 0;
        uint8_t secondLow = 0x80;  // the range of the second byte, narrowed for the lead bytes that need it
        uint8_t secondHigh = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) secondLow = 0xA0;   // no overlong forms
            if (b == 0xED) secondHigh = 0x9F;  // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) secondLow = 0x90;
            if (b == 0xF4) secondHigh = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length || p[1] < secondLow || p[1] > secondHigh) return false;
        for (qsizetype i = 2; i < length; ++i) {
            if (!continuation(p[i])) return false;
        }
        wide = wide || length >= 3;
        p += length;
    }
    return wide;
}

}  // namespace

qsizetype charLength(const char* p, const char* end, Encoding encoding) {
    if (encoding == Encoding::Cp932 && isLeadByte(static_cast<uint8_t>(*p)) && p + 1 < end &&
        isTrailByte(static_cast<uint8_t>(p[1]))) {
        return 2;
    }
    // In UTF-8 the ASCII bytes we look for never occur inside a multi-byte character, so bytes are enough.
    return 1;
}

QString decode(QByteArrayView bytes, Encoding encoding) {
    if (encoding == Encoding::Utf8) {
        // Each piece is decoded on its own: a U+FEFF at its start is a character of the name or value, not a
        // byte-order mark to drop (the file's own mark was skipped before the first line).
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    const Cp932Table& table = Cp932Table::instance();
    QString text;
    text.reserve(bytes.size());
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const qsizetype length = charLength(p, end, Encoding::Cp932);
        const auto lead = static_cast<uint8_t>(p[0]);
        text.append(QChar(length == 2 ? table.pair(lead, static_cast<uint8_t>(p[1])) : table.single(lead)));
        p += length;
    }
    return text;
}

QByteArray encode(const QString& text, Encoding encoding) {
    if (encoding == Encoding::Utf8) return text.toUtf8();
    return platform::EncodeCp932(text);
}

TextForm formOfBytes(QByteArrayView bytes) {
    TextForm form;
    if (bytes.startsWith(kUtf8Bom)) {
        form.encoding = Encoding::Utf8;
        form.bodyStart = kUtf8Bom.size();
    } else if (isUtf8WithWideCharacters(bytes)) {
        form.encoding = Encoding::Utf8;
    }
    return form;
}

TextForm takeTextForm(QByteArray& bytes) {
    TextForm form;
    fromUtf16(bytes, form);
    if (form.storage != Storage::Bytes) return form;
    const bool writable = form.writable;
    form = formOfBytes(bytes);
    form.writable = writable;
    return form;
}

QByteArray toUtf16(QByteArrayView utf8, const TextForm& form) {
    QStringEncoder encoder(utf16Of(form.storage));
    const QByteArray body = encoder.encode(QString::fromUtf8(utf8));
    if (!form.utf16Mark) return body;
    return (form.storage == Storage::Utf16Le ? kUtf16LeBom : kUtf16BeBom).toByteArray() + body;
}

}  // namespace settings::ini
