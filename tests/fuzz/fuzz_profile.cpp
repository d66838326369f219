// Fuzzes the settings engine: the input is a settings file, and a few bytes at its end choose the calls made on
// it (reads, writes, deletions, listings) and the names and values they use, many of them cut from the file
// itself. Beyond surviving every input, the calls keep the promises the program relies on.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "settings/profile.h"
#include "settings/profileText.h"

namespace {

// Stops the run with the broken promise and the texts involved, control characters shown as \xNN.
[[noreturn]] void broken(const char* promise, const QString& detail = {}) {
    QString shown;
    for (const QChar c : detail) {
        if (c.unicode() < 0x20) {
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        } else {
            shown += c;
        }
    }
    std::fprintf(stderr, "broken promise: %s %s\n", promise, shown.toUtf8().constData());
    std::abort();
}

// The folder the settings file lives in: HORAWELD_FUZZ_FOLDER when set (the run script gives one that it removes
// even after a crash), else a folder of our own, in memory when the system has a memory file system.
struct Folder {
    Folder() {
        if (const char* given = std::getenv("HORAWELD_FUZZ_FOLDER"); given && *given) {
            path = QString::fromLocal8Bit(given) + '/';
            return;
        }
        QByteArray pattern = (QDir("/dev/shm").exists() ? QByteArray("/dev/shm") : QDir::tempPath().toLocal8Bit()) +
                             "/horaweld-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        path = QString::fromLocal8Bit(pattern) + '/';
        owned = true;
    }
    ~Folder() {
        if (owned) QDir(path).removeRecursively();
    }
    QString path;
    bool owned = false;
};

const QString& folder() {
    static const Folder folder;
    return folder.path;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names and values the program uses, and some that test the edges of the file's syntax and of its encoding
// ("陟ｱ" is E8 A0 B1 in code page 932, which is also valid UTF-8).
const char* const kFixedNames[] = {"Setting", "MoonGate", "Arbeit", "Adjust", "AlwaysOnTop", "ティルコネイル",
                                   "",        " s ",      "a=b",    "x]y",    "[k",          ";k",
                                   "é😀",      "ソ表",     "ゾ納",   "アヂ",   "k\r\nz",     "陟ｱ",
                                   "é"};

// A name or value: a fixed one, or bytes cut from the file, read as UTF-8, or with the high bit dropped so that
// it is plain ASCII and the round trips below apply to it.
QString pickText(FuzzedDataProvider& in, const QByteArray& file) {
    const int kind = in.ConsumeIntegralInRange(0, 3);
    if (kind == 0 || file.isEmpty()) {
        return QString::fromUtf8(kFixedNames[in.ConsumeIntegralInRange<size_t>(0, std::size(kFixedNames) - 1)]);
    }
    const qsizetype from = in.ConsumeIntegralInRange<qsizetype>(0, file.size() - 1);
    const qsizetype length = in.ConsumeIntegralInRange<qsizetype>(0, std::min<qsizetype>(40, file.size() - from));
    QByteArray bytes = file.mid(from, length);
    if (kind == 1) return QString::fromUtf8(bytes);
    for (char& c : bytes) c = char(static_cast<unsigned char>(c) & 0x7F);
    return QString::fromLatin1(bytes);
}

// Printable ASCII, or Japanese characters whose code page 932 bytes end in '\\', ']', '[', 'A' or 'a'.
bool isPlainText(const QString& text) {
    static const QString japanese = QString::fromUtf8("ティルコネイルソ表ゾ納アヂ");
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 || c.unicode() > 0x7E) && !japanese.contains(c)) return false;
    }
    return true;
}

// A written key=value stays one key line, unless a line end in it starts a line of its own or the key opens with
// '[' and so makes the line a section header (as in the platform's functions).
bool staysOneKeyLine(const QString& key, const QString& value) {
    const auto hasLineBreak = [](const QString& text) { return text.contains('\r') || text.contains('\n'); };
    return !hasLineBreak(key) && !hasLineBreak(value) && !key.trimmed().startsWith('[');
}
bool hasOuterBlanks(const QString& text) { return !text.isEmpty() && (text.front() == ' ' || text.back() == ' '); }

// A key and value that read back exactly as written: plain text that the file's syntax leaves alone.
bool roundTrips(const QString& section, const QString& key, const QString& value) {
    if (!isPlainText(section) || !isPlainText(key) || !isPlainText(value)) return false;
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) return false;
    if (section.contains(']') || key.contains('=')) return false;
    const QString k = key.trimmed();
    if (k.startsWith(';') || k.startsWith('[')) return false;
    if (hasOuterBlanks(value)) return false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return false;
    }
    return true;
}

// A NUL-separated list as the engine promises it: each element followed by a NUL, one more NUL at the end, the
// count of bytes placed (the final NUL not counted) below size.
void checkList(const QString& buffer, uint32_t placed, uint32_t size) {
    if (size == 0) return;
    if (placed == 0) {
        if (buffer != QStringView(u"\0", 1)) broken("an empty list that is not a single NUL");
        return;
    }
    if (placed > size - 1) broken("list longer than the buffer");
    const qsizetype end = buffer.indexOf(QStringView(u"\0\0", 2));
    if (end != buffer.size() - 2) {
        broken("a list not ended by two NULs, or with an empty element", QString(buffer).replace(QChar(u'\0'), '|'));
    }
}

// A write changes one place of the file: a set replaces the text of at most one line (or none) by new text; a
// deletion cuts out one stretch. Every other byte stays where it was.
void checkOnePlaceChanged(const QByteArray& before, const QByteArray& after, bool deletion) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const QByteArray removed = before.mid(prefix, before.size() - prefix - suffix);
    const QByteArray inserted = after.mid(prefix, after.size() - prefix - suffix);
    if (deletion) {
        if (!inserted.isEmpty()) broken("a deletion added bytes");
    } else if (removed.contains('\r') || removed.contains('\n')) {
        broken("a write changed more than one line");
    }
}

// How a file is to be read, from its bytes alone, decided here with Qt's own UTF-8 check rather than the engine's:
// UTF-16 or UTF-8 after a byte-order mark; without one, UTF-16 when its NUL bytes show it (below), UTF-8 when the
// whole file is valid UTF-8 and holds a character of three or more bytes (one whose lead byte is 0xE0 or above);
// else code page 932. A file whose NUL bytes point to both byte orders alike is undecided and never written.
enum class Form { Cp932, Utf8Marked, Utf8Plain, Utf16Marked, Utf16Plain, Undecided };

struct FileForm {
    Form form = Form::Cp932;
    bool bigEndian = false;  // of a UTF-16 file

    bool operator==(const FileForm&) const = default;
    bool utf16() const { return form == Form::Utf16Marked || form == Form::Utf16Plain; }
};

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A unit of UTF-16 whose byte at `at` (0 or 1) alone is NUL: a character below U+0100 in the order that puts the
// high byte there.
bool nulAlone(QByteArrayView bytes, qsizetype unit, int at) {
    return bytes[2 * unit + at] == '\0' && bytes[2 * unit + 1 - at] != '\0';
}

FileForm formOf(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) return {Form::Utf16Marked, false};
    if (bytes.startsWith("\xFE\xFF")) return {Form::Utf16Marked, true};
    if (bytes.startsWith("\xEF\xBB\xBF")) return {Form::Utf8Marked};
    // Without a mark: the order whose NUL-high units are the more, when they are a quarter of all units or the
    // first unit is one of them holding ASCII.
    const qsizetype units = bytes.size() / 2;
    qsizetype counts[2] = {0, 0};  // [0] little-endian (NUL second), [1] big-endian (NUL first)
    for (qsizetype u = 0; u < units; ++u) {
        counts[0] += nulAlone(bytes, u, 1);
        counts[1] += nulAlone(bytes, u, 0);
    }
    const auto opens = [&](int big) {
        return units > 0 && nulAlone(bytes, 0, big ? 0 : 1) && static_cast<unsigned char>(bytes[big ? 1 : 0]) < 0x80;
    };
    const auto shown = [&](int big) { return counts[big] > 0 && (opens(big) || 4 * counts[big] >= units); };
    if (counts[0] > counts[1] && shown(0)) return {Form::Utf16Plain, false};
    if (counts[1] > counts[0] && shown(1)) return {Form::Utf16Plain, true};
    if (counts[0] == counts[1] && (shown(0) || (counts[1] > 0 && opens(1)))) return {Form::Undecided};
    const bool wide = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
    return {wide && bytes.isValidUtf8() ? Form::Utf8Plain : Form::Cp932};
}

// The engine's own reading of the bytes agrees with the one above.
void checkForm(const QByteArray& bytes) {
    const FileForm expected = formOf(bytes);
    QByteArray converted = bytes;
    const settings::ini::TextForm whole = settings::ini::takeTextForm(converted);
    const bool utf16 = whole.storage != settings::ini::Storage::Bytes;
    const bool bigEndian = whole.storage == settings::ini::Storage::Utf16Be;
    if (utf16 != expected.utf16() ||
        (utf16 && (whole.utf16Mark != (expected.form == Form::Utf16Marked) || bigEndian != expected.bigEndian))) {
        broken("the engine tells UTF-16 otherwise than the bytes say", QString::fromLatin1(bytes.left(64).toHex(' ')));
    }
    if (utf16) return;
    if (whole.writable == (expected.form == Form::Undecided)) {
        broken("the engine would write a file whose encoding cannot be told, or refuse one whose encoding is known",
               QString::fromLatin1(bytes.left(64).toHex(' ')));
    }
    const settings::ini::TextForm form = settings::ini::formOfBytes(bytes);
    const bool utf8 = form.encoding == settings::ini::Encoding::Utf8;
    if (expected.form != Form::Undecided &&
        (utf8 != (expected.form != Form::Cp932) || (form.bodyStart == 3) != (expected.form == Form::Utf8Marked))) {
        broken("the engine reads the file in another encoding than its bytes say",
               QString::fromLatin1(bytes.left(64).toHex(' ')));
    }
}

QString sectionList(const QString& section, const QString& path) {
    QString buffer;
    settings::GetPrivateProfileSection(section, buffer, 32767, path);
    return buffer;
}

// One of the four reads, with what its answer must keep to: nothing longer than the buffer, no text without bytes.
void checkedRead(int call, const QString& section, const QString& key, const QString& value, uint32_t bufferSize,
                 const QString& path) {
    QString buffer;
    switch (call) {
        case 0: {
            const uint32_t placed =
                settings::GetPrivateProfileString(section, key, value, buffer, bufferSize, path);
            if (bufferSize == 0 ? placed != 0 : placed > bufferSize - 1) broken("value longer than the buffer");
            if (placed == 0 && !buffer.isEmpty()) broken("text without bytes");
            break;
        }
        case 1:
            settings::GetPrivateProfileInt(section, key, 7, path);
            break;
        case 2:
            checkList(buffer, settings::GetPrivateProfileSection(section, buffer, bufferSize, path), bufferSize);
            break;
        default:
            checkList(buffer, settings::GetPrivateProfileSectionNames(buffer, bufferSize, path), bufferSize);
            break;
    }
}

// A write of value under section and key that must keep its promises: it reads back as written, and leaves every
// other section it can be told apart from as it was. refused tells whether a failed write is a broken promise.
template <typename Refused>
void checkedWrite(const QString& section, const QString& key, const QString& value, const QString& path,
                  const Refused& refused) {
    QStringList others;
    QString names;
    settings::GetPrivateProfileSectionNames(names, 32767, path);
    for (const QString& name : names.split(QChar(u'\0'), Qt::SkipEmptyParts)) {
        // Only for a written name in plain text, and a line that stays a key line, can the test tell
        // which sections a write addresses.
        if (isPlainText(section) && isPlainText(name) && staysOneKeyLine(key, value) &&
            name.trimmed().compare(section.trimmed(), Qt::CaseInsensitive) != 0) {
            others << name;
        }
    }
    std::vector<QString> othersBefore;
    for (const QString& other : others) othersBefore.push_back(sectionList(other, path));

    const bool written = settings::WritePrivateProfileString(section, key, value, path);
    if (refused(written)) broken("a write failed");
    if (!written) return;
    if (roundTrips(section, key, value)) {
        QString read;
        settings::GetPrivateProfileString(section, key, "(none)", read, 32767, path);
        if (read != value) broken("a written value reads back different", value + " / " + read);
        bool isNumber = false;
        const int32_t number = value.toInt(&isNumber);
        if (isNumber && value.size() <= 9 && value.front() != ' ' &&
            settings::GetPrivateProfileInt(section, key, 7, path) != number) {
            broken("a written number reads back different", value);
        }
    }
    for (size_t i = 0; i < othersBefore.size(); ++i) {
        if (sectionList(others[qsizetype(i)], path) != othersBefore[i]) {
            broken("a write changed another section",
                   "'" + others[qsizetype(i)] + "' by [" + section + "] " + key + "=" + value);
        }
    }
}

// What must hold of the file after one call: a read leaves it as it was, a write changes one place and keeps how
// the file is read, and no temporary file is left behind.
void checkAfterCall(const QString& path, const QByteArray& before, const FileForm& form, bool wrote, bool deletion) {
    const bool utf16 = form.utf16();
    const bool undecided = form.form == Form::Undecided;
    const QByteArray after = fileBytes(path);
    if (!wrote && after != before) broken("a read changed the file");
    if (wrote && !utf16) checkOnePlaceChanged(before, after, deletion);
    if (undecided && after != before) broken("a file whose encoding cannot be told was changed");
    if (wrote && after != before && formOf(after) != form && (utf16 || !isAscii(after) || formOf(after).utf16())) {
        broken("a write changed the encoding the file is read in");
    }
    checkForm(after);
    if (QDir(folder()).entryList(QDir::Files | QDir::Hidden).size() != 1) broken("a temporary file was left");
}

// One call of the engine on the file at path, chosen by calls, and the promises it must keep.
void oneCall(FuzzedDataProvider& calls, const QString& path) {
    const QByteArray before = fileBytes(path);
    // A UTF-16 file is worked on as text and written back in UTF-16; one that would not come back byte for
    // byte (an odd byte, a lone surrogate), or would read otherwise after the change, is refused, and its bytes
    // say nothing of which line a write touched. A file whose encoding cannot be told is never changed.
    const FileForm form = formOf(before);
    const bool utf16 = form.utf16();
    const bool undecided = form.form == Form::Undecided;
    const QString section = pickText(calls, before);
    const QString key = pickText(calls, before);
    const QString value = pickText(calls, before);
    // A write that would change how the file reads is refused too. That needs text beyond ASCII or NUL bytes
    // in the file or in the write, and a file without a byte-order mark; every other write must succeed.
    const QByteArray writeText = (section + key + value).toUtf8();
    const bool mayChangeForm =
        form.form != Form::Utf8Marked && !utf16 &&
        (!isAscii(before) || !isAscii(writeText) || before.contains('\0') || writeText.contains('\0'));
    const auto refused = [&](bool written) {
        if (written) return false;
        if (!utf16 && !undecided && !mayChangeForm) return true;
        if (fileBytes(path) != before) broken("a refused write changed the file");
        return false;
    };
    const uint32_t bufferSize = calls.ConsumeBool() ? 32767u : calls.ConsumeIntegralInRange<uint32_t>(0, 64);
    bool wrote = false;
    bool deletion = false;
    switch (const int call = calls.ConsumeIntegralInRange(0, 6)) {
        case 0:
        case 1:
        case 2:
        case 3:
            checkedRead(call, section, key, value, bufferSize, path);
            break;
        case 4:
            checkedWrite(section, key, value, path, refused);
            wrote = true;
            break;
        case 5:
            if (refused(settings::WritePrivateProfileString(section, key, std::nullopt, path))) {
                broken("a delete failed");
            }
            wrote = deletion = true;
            break;
        case 6:
            if (refused(settings::WritePrivateProfileString(section, std::nullopt, std::nullopt, path))) {
                broken("a section delete failed");
            }
            wrote = deletion = true;
            break;
    }
    checkAfterCall(path, before, form, wrote, deletion);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The calls are chosen by bytes from the end of the input; what comes before is the file.
    const size_t control = std::min<size_t>(size, 24);
    const QByteArray original(reinterpret_cast<const char*>(data), qsizetype(size - control));
    FuzzedDataProvider calls(data + size - control, control);

    const QString path = folder() + "Horaweld.ini";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(original) != original.size()) {
            std::abort();
        }
    }
    checkForm(original);
    const int count = calls.ConsumeIntegralInRange(1, 6);
    for (int n = 0; n < count && calls.remaining_bytes() > 0; ++n) {
        oneCall(calls, path);
    }
    return 0;
}
