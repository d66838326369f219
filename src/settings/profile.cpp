// The private-profile functions, on the engine's text codec (profileText), its lines and sections (profileLines)
// and the platform's atomic file (platform/system/FileStore).
#include "settings/profile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QStringView>
#include <algorithm>

#include "platform/system/FileStore.h"
#include "settings/profileLines.h"
#include "settings/profileText.h"

namespace settings {

using namespace ini;

namespace {

QByteArrayView withoutTrailingBlanks(QByteArrayView bytes) {
    qsizetype end = bytes.size();
    while (end > 0 && isBlank(bytes[end - 1])) --end;
    return bytes.first(end);
}

// One pair of matching quotes around the whole value is removed on read.
QByteArrayView unquoted(QByteArrayView value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

// The caller receives C strings from the Windows functions: a NUL byte in the file ends the text there, and an
// element of a NUL-separated list can never hold one.
QByteArrayView untilNul(QByteArrayView bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
}

QString foldedName(QStringView name) {
    QString folded = name.toString();
    for (QChar& c : folded) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(char16_t(c.unicode() + 32));
    }
    return folded;
}

// A write never changes how the rest of the file reads: a change that would make a code page 932 file pass for
// UTF-8 or UTF-16, take from a UTF-8 file without a mark its last character of three or more bytes while other
// characters beyond ASCII remain, or take from a UTF-16 file without a mark what shows it to be UTF-16, is refused
// and the file stays as it was. Plain ASCII reads alike in code page 932 and UTF-8.
bool readsAlike(const TextForm& before, const QByteArray& bytesAfter) {
    QByteArray after = bytesAfter;  // shared: only the bytes of a UTF-16 file are converted
    const TextForm form = takeTextForm(after);
    if (form.storage != before.storage || form.utf16Mark != before.utf16Mark || !form.writable) return false;
    return before.storage != Storage::Bytes || isAscii(after) || form == before;
}

// Reads for a lookup: a file that cannot be read reads like a missing one.
Document load(const QString& fileName) {
    Document doc;
    platform::FileFacts facts;
    int error = 0;
    if (platform::ReadWholeFile(fileName, doc.bytes, facts, error) != platform::FileRead::Ok) doc.bytes.clear();
    detectFormat(doc);
    return doc;
}

// The key's value as bytes of the file (trimmed, quotes removed), or nothing when file, section or key is missing.
std::optional<QByteArray> findValue(const Document& doc, const QString& section, const QString& key) {
    const Name keyName = asInFile(key, doc.encoding);
    const SectionSpan span = findSection(doc, asInFile(section, doc.encoding).text, &keyName.text);
    if (!span.key) return std::nullopt;
    return unquoted(doc.slice(span.key->valueBegin, span.key->valueEnd)).toByteArray();
}

// Builds a NUL-separated list: each element followed by a NUL, and one more NUL after the last. Only whole
// elements that fit size bytes (final NUL included) are placed; the first that does not fit ends the list.
class ListBuilder {
  public:
    ListBuilder(Encoding encoding, uint32_t size) : m_encoding(encoding), m_size(size) {}

    // False once the list is full, so the caller can stop reading a big file.
    bool add(QByteArrayView element) {
        if (m_full || m_used + uint64_t(element.size()) + 2 > m_size) {
            m_full = true;
            return false;
        }
        m_text += decode(element, m_encoding);
        m_text += QChar(u'\0');
        m_used += uint64_t(element.size()) + 1;
        return true;
    }

    // Places the list in buffer and returns the bytes placed without the final NUL.
    uint32_t finish(QString& buffer) {
        if (m_size > 0) m_text += QChar(u'\0');
        buffer = m_text;
        return uint32_t(m_used);
    }

  private:
    Encoding m_encoding;
    uint64_t m_size;
    uint64_t m_used = 0;
    bool m_full = false;
    QString m_text;
};

}  // namespace

uint32_t GetPrivateProfileString(const QString& section, const QString& key, const QString& strDefault, QString& value,
                                 uint32_t size, const QString& fileName) {
    const Document doc = load(fileName);
    std::optional<QByteArray> found = findValue(doc, section, key);
    const QByteArray encodedDefault = found ? QByteArray() : encode(strDefault, doc.encoding);
    QByteArrayView bytes = untilNul(found ? QByteArrayView(*found) : withoutTrailingBlanks(encodedDefault));
    // The cut falls on bytes, before decoding, as in the ANSI functions.
    if (size == 0) bytes = {};
    if (uint64_t(bytes.size()) > uint64_t(size) - 1) bytes = bytes.first(qsizetype(size - 1));
    value = decode(bytes, doc.encoding);
    return uint32_t(bytes.size());
}

int32_t GetPrivateProfileInt(const QString& section, const QString& key, int32_t nDefault, const QString& fileName) {
    const Document doc = load(fileName);
    const std::optional<QByteArray> value = findValue(doc, section, key);
    if (!value || value->isEmpty()) return nDefault;
    qsizetype i = 0;
    while (i < value->size() && isBlank(value->at(i))) ++i;
    bool negative = false;
    if (i < value->size() && (value->at(i) == '+' || value->at(i) == '-')) negative = value->at(i++) == '-';
    // A 32-bit result: the digits wrap modulo 2^32, reading stops at the first non-digit.
    uint32_t number = 0;
    while (i < value->size() && value->at(i) >= '0' && value->at(i) <= '9') {
        number = number * 10u + uint32_t(value->at(i++) - '0');
    }
    if (negative) number = 0u - number;
    return static_cast<int32_t>(number);
}

bool WritePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& fileName) {
    if (fileName.isEmpty()) return false;
    Document doc;
    platform::FileFacts facts;
    int error = 0;
    const platform::FileRead read = platform::ReadWholeFile(fileName, doc.bytes, facts, error);
    if (read == platform::FileRead::Failed) return false;  // never overwrite what could not be read
    if (read == platform::FileRead::Missing) doc.bytes.clear();
    detectFormat(doc);

    std::optional<QByteArray> changed;
    if (!key) {
        changed = deleteSection(doc, section);
    } else if (!value) {
        changed = deleteKey(doc, section, *key);
    } else {
        changed = setKey(doc, section, *key, *value);
    }
    if (!changed) return true;
    if (!doc.writable) return false;
    if (doc.storage != Storage::Bytes) *changed = toUtf16(*changed, doc);
    if (!readsAlike(doc, *changed)) return false;
    // A read-only file stays as it is.
    if (read == platform::FileRead::Ok && platform::FileRefusesWrites(fileName, facts)) return false;
    return platform::ReplaceWholeFile(fileName, *changed, read == platform::FileRead::Ok ? &facts : nullptr);
}

uint32_t GetPrivateProfileSection(const QString& section, QString& buffer, uint32_t size, const QString& fileName) {
    const Document doc = load(fileName);
    const QString sectionName = asInFile(section, doc.encoding).text;
    ListBuilder list(doc.encoding, size);
    bool inSection = false;
    forEachLine(doc, [&](const Line& line) {
        if (line.kind == LineKind::Header) {
            if (inSection) return false;
            inSection = sameName(nameOf(doc, line), sectionName);
            return true;
        }
        if (!inSection) return true;
        QByteArray element;
        if (line.kind == LineKind::Key) {
            // Name and value trimmed, as Windows' own rewrite of the line would give them.
            element = doc.slice(line.nameBegin, line.nameEnd).toByteArray() + '=' +
                      doc.slice(line.valueBegin, line.valueEnd).toByteArray();
        } else if (line.kind == LineKind::Bare) {
            element = doc.slice(line.begin, line.end).toByteArray();
        }
        const QByteArrayView text = untilNul(element);
        return text.isEmpty() || list.add(text);
    });
    return list.finish(buffer);
}

uint32_t GetPrivateProfileSectionNames(QString& buffer, uint32_t size, const QString& fileName) {
    const Document doc = load(fileName);
    ListBuilder list(doc.encoding, size);
    QSet<QString> seen;  // only the first of duplicate sections can be addressed, so it is listed once
    forEachLine(doc, [&](const Line& line) {
        if (line.kind != LineKind::Header) return true;
        const QByteArrayView name = untilNul(doc.slice(line.nameBegin, line.nameEnd));
        if (name.isEmpty()) return true;
        const QString folded = foldedName(decode(name, doc.encoding));
        if (seen.contains(folded)) return true;
        seen.insert(folded);
        return list.add(name);
    });
    return list.finish(buffer);
}

}  // namespace settings
