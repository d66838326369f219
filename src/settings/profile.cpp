#include "settings/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringView>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// Text: code page 932 in the file, or UTF-8 when the file begins with the byte-order mark.

enum class Encoding { Cp932, Utf8 };

constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
constexpr char16_t kReplacement = u'\uFFFD';

// Blanks as the profile functions trim them. None of them can be a trail byte of code page 932 (trail bytes are
// 0x40 and above), so trimming may work on bytes.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
constexpr bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

constexpr bool isLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool isTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Length in bytes of the character that starts at p. A lead byte without a valid trail byte is a character of its
// own (undecodable), so scanning and decoding always agree on where characters begin.
qsizetype charLength(const char* p, const char* end, Encoding encoding) {
    if (encoding == Encoding::Cp932 && isLeadByte(static_cast<uint8_t>(*p)) && p + 1 < end &&
        isTrailByte(static_cast<uint8_t>(p[1]))) {
        return 2;
    }
    // In UTF-8 the ASCII bytes we look for never occur inside a multi-byte character, so bytes are enough.
    return 1;
}

// The code page 932 mapping of glibc's iconv ("CP932"), as a table built once: decoding is a lookup per
// character, which keeps big files cheap and lets an unmapped character become U+FFFD without losing the
// character boundaries that the scanner found.
class Cp932Decoder {
  public:
    static const Cp932Decoder& instance() {
        static const Cp932Decoder decoder;
        return decoder;
    }
    char16_t single(uint8_t b) const { return m_single[b]; }
    char16_t pair(uint8_t lead, uint8_t trail) const { return m_pair[(size_t{lead} << 8) | trail]; }

  private:
    Cp932Decoder() : m_pair(size_t{1} << 16, kReplacement) {
        for (size_t b = 0; b < m_single.size(); ++b) m_single[b] = b < 0x80 ? char16_t(b) : kReplacement;
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;  // no converter: ASCII only, the rest reads as U+FFFD
        auto convert = [cd](const char* bytes, size_t length) -> char16_t {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
            char out[8] = {};
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = length;
            size_t outLeft = sizeof out;
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
                sizeof out - outLeft != 2) {
                return kReplacement;
            }
            return char16_t(static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
        };
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (isLeadByte(uint8_t(b))) continue;
            const char c = char(b);
            m_single[size_t(b)] = convert(&c, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLeadByte(uint8_t(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!isTrailByte(uint8_t(trail))) continue;
                const char bytes[2] = {char(lead), char(trail)};
                m_pair[(size_t(lead) << 8) | size_t(trail)] = convert(bytes, 2);
            }
        }
        iconv_close(cd);
    }

    std::array<char16_t, 256> m_single{};
    std::vector<char16_t> m_pair;
};

QString decode(QByteArrayView bytes, Encoding encoding) {
    if (encoding == Encoding::Utf8) {
        // Each piece is decoded on its own: a U+FEFF at its start is a character of the name or value, not a
        // byte-order mark to drop (the file's own mark was skipped before the first line).
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    const Cp932Decoder& table = Cp932Decoder::instance();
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

// Length of the UTF-8 sequence that starts with b, for skipping a character iconv cannot convert.
size_t utf8SequenceLength(uint8_t b) {
    if (b >= 0xF0 && b <= 0xF7) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

// A character that code page 932 cannot hold becomes '?', as the ANSI functions of Windows write it.
QByteArray encode(const QString& text, Encoding encoding) {
    QByteArray utf8 = text.toUtf8();
    if (encoding == Encoding::Utf8) return utf8;
    QByteArray result;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (const char c : std::as_const(utf8)) {
            if (static_cast<uint8_t>(c) < 0x80) {
                result.append(c);
            } else if ((static_cast<uint8_t>(c) & 0xC0) != 0x80) {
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
        char* out = result.data() + used;
        size_t outLeft = size_t(result.size()) - used;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        used = size_t(result.size()) - outLeft;
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            result.resize(result.size() * 2);
            continue;
        }
        // EILSEQ (no such character in code page 932) or EINVAL (a cut-off sequence): one '?' per character.
        const size_t skip = std::min(inLeft, utf8SequenceLength(static_cast<uint8_t>(*in)));
        in += skip;
        inLeft -= skip;
        if (used >= size_t(result.size())) result.resize(result.size() * 2);
        result[qsizetype(used++)] = '?';
    }
    iconv_close(cd);
    result.resize(qsizetype(used));
    return result;
}

QByteArrayView trimmed(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin])) ++begin;
    while (end > begin && isBlank(bytes[end - 1])) --end;
    return bytes.sliced(begin, end - begin);
}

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

// Names compare without regard to ASCII case only, as decoded text.
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

QString foldedName(QStringView name) {
    QString folded = name.toString();
    for (QChar& c : folded) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z') c = QChar(char16_t(c.unicode() + 32));
    }
    return folded;
}

// ---------------------------------------------------------------------------------------------------------------
// The file as bytes, and its lines found by their line ends (CR and LF are never trail bytes).

// How the file stands on disk. A UTF-16 file (one that begins with its byte-order mark) is worked on as UTF-8
// text and written back in UTF-16, so that nothing of another encoding is ever put into it.
enum class Storage { Bytes, Utf16Le, Utf16Be };

struct Document {
    QByteArray bytes;
    qsizetype bodyStart = 0;  // after the byte-order mark
    Encoding encoding = Encoding::Cp932;
    Storage storage = Storage::Bytes;
    bool writable = true;         // false for a UTF-16 file that its UTF-8 form cannot give back byte for byte
    QByteArray lineEnd = "\r\n";  // for lines we write: the file's own style, CRLF for a new file

    QByteArrayView slice(qsizetype begin, qsizetype end) const {
        return QByteArrayView(bytes).sliced(begin, end - begin);
    }
};

enum class LineKind { Blank, Comment, Header, Key, Bare };

struct Line {
    qsizetype begin = 0;  // first byte of the line
    qsizetype end = 0;    // end of its text, before the line end
    qsizetype next = 0;   // first byte of the next line
    LineKind kind = LineKind::Blank;
    qsizetype nameBegin = 0, nameEnd = 0;    // Header: inside the brackets; Key: before '='; both trimmed
    qsizetype valueBegin = 0, valueEnd = 0;  // Key: after '=', trimmed

    bool hasLineEnd() const { return next > end; }
};

// Finds the first occurrence of the ASCII character c at a character boundary in [from, to).
qsizetype findChar(const Document& doc, qsizetype from, qsizetype to, char c) {
    const char* base = doc.bytes.constData();
    for (qsizetype i = from; i < to; i += charLength(base + i, base + to, doc.encoding)) {
        if (base[i] == c) return i;
    }
    return -1;
}

void trimRange(const Document& doc, qsizetype& begin, qsizetype& end) {
    while (begin < end && isBlank(doc.bytes[begin])) ++begin;
    while (end > begin && isBlank(doc.bytes[end - 1])) --end;
}

Line parseLine(const Document& doc, qsizetype begin) {
    const QByteArray& b = doc.bytes;
    const qsizetype size = b.size();
    Line line;
    line.begin = begin;
    qsizetype end = begin;
    while (end < size && !isLineEnd(b[end])) ++end;
    line.end = end;
    line.next = end;
    if (line.next < size && b[line.next] == '\r') ++line.next;
    if (line.next < size && b[line.next] == '\n') ++line.next;  // LF, or the LF of CRLF

    qsizetype first = begin;
    while (first < end && isBlank(b[first])) ++first;
    if (first == end) return line;  // Blank
    if (b[first] == ';') {
        line.kind = LineKind::Comment;
        return line;
    }
    if (b[first] == '[') {
        const qsizetype close = findChar(doc, first + 1, end, ']');
        if (close >= 0) {  // text after ']' is ignored; a '[' without ']' is no header
            line.kind = LineKind::Header;
            line.nameBegin = first + 1;
            line.nameEnd = close;
            trimRange(doc, line.nameBegin, line.nameEnd);
            return line;
        }
    }
    const qsizetype equals = findChar(doc, first, end, '=');
    if (equals < 0) {
        line.kind = LineKind::Bare;
        return line;
    }
    line.kind = LineKind::Key;
    line.nameBegin = first;
    line.nameEnd = equals;
    line.valueBegin = equals + 1;
    line.valueEnd = end;
    trimRange(doc, line.nameBegin, line.nameEnd);
    trimRange(doc, line.valueBegin, line.valueEnd);
    return line;
}

// Calls visit for each line in order until it returns false.
void forEachLine(const Document& doc, const std::function<bool(const Line&)>& visit) {
    for (qsizetype pos = doc.bodyStart; pos < doc.bytes.size();) {
        const Line line = parseLine(doc, pos);
        if (!visit(line)) return;
        pos = line.next;
    }
}

QString nameOf(const Document& doc, const Line& line) {
    return decode(doc.slice(line.nameBegin, line.nameEnd), doc.encoding);
}

// A name from the caller as it would stand in the file: blanks trimmed, and through the file's encoding, so that
// a character the code page cannot hold matches the '?' that a write of the same name produced.
struct Name {
    QByteArray bytes;
    QString text;
};

Name asInFile(const QString& name, Encoding encoding) {
    const QByteArray encoded = encode(name, encoding);
    Name result{trimmed(encoded).toByteArray(), {}};
    result.text = decode(result.bytes, encoding);
    return result;
}

// The first section of that name, and in it the first line of the key (when a key is given).
struct SectionSpan {
    bool found = false;
    qsizetype begin = 0;  // its header line
    qsizetype end = 0;    // the next header line, or the end of the file
    Line lastEntry;       // its last key or bare line, or its header when it has none
    std::optional<Line> key;
};

SectionSpan findSection(const Document& doc, const QString& section, const QString* key) {
    SectionSpan span;
    span.end = doc.bytes.size();
    forEachLine(doc, [&](const Line& line) {
        if (!span.found) {
            if (line.kind == LineKind::Header && sameName(nameOf(doc, line), section)) {
                span.found = true;
                span.begin = line.begin;
                span.lastEntry = line;
            }
            return true;
        }
        switch (line.kind) {
            case LineKind::Header:
                span.end = line.begin;
                return false;
            case LineKind::Key:
                if (key && !span.key && sameName(nameOf(doc, line), *key)) span.key = line;
                span.lastEntry = line;
                return true;
            case LineKind::Bare:
                span.lastEntry = line;
                return true;
            case LineKind::Blank:
            case LineKind::Comment:
                return true;
        }
        return true;
    });
    return span;
}

// ---------------------------------------------------------------------------------------------------------------
// The file on disk.

enum class ReadResult { Ok, Missing, Failed };

QByteArray localPath(const QString& fileName) { return QFile::encodeName(fileName); }

ReadResult readBytes(const QByteArray& path, QByteArray& bytes, struct stat& info) {
    if (path.isEmpty()) return ReadResult::Missing;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program; only regular files are read.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::Failed;
    } else {
        bytes.clear();
        qsizetype capacity = qsizetype(info.st_size) + 1;
        bytes.resize(capacity);
        qsizetype used = 0;
        for (;;) {
            if (used == capacity) {
                capacity *= 2;
                bytes.resize(capacity);
            }
            const ssize_t n = ::read(fd, bytes.data() + used, size_t(capacity - used));
            if (n < 0) {
                if (errno == EINTR) continue;
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            used += n;
        }
        bytes.resize(used);
    }
    ::close(fd);
    return result;
}

constexpr QByteArrayView kUtf16LeBom("\xFF\xFE", 2);
constexpr QByteArrayView kUtf16BeBom("\xFE\xFF", 2);

QStringConverter::Encoding utf16Of(Storage storage) {
    return storage == Storage::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

// The UTF-16 bytes of UTF-8 text, with the byte-order mark.
QByteArray toUtf16(QByteArrayView utf8, Storage storage) {
    QStringEncoder encoder(utf16Of(storage));
    const QByteArray body = encoder.encode(QString::fromUtf8(utf8));
    return (storage == Storage::Utf16Le ? kUtf16LeBom : kUtf16BeBom).toByteArray() + body;
}

void fromUtf16(Document& doc) {
    const QByteArrayView b(doc.bytes);
    if (b.startsWith(kUtf16LeBom)) {
        doc.storage = Storage::Utf16Le;
    } else if (b.startsWith(kUtf16BeBom)) {
        doc.storage = Storage::Utf16Be;
    } else {
        return;
    }
    QStringDecoder decoder(utf16Of(doc.storage));
    const QString text = decoder.decode(b.sliced(2));
    QByteArray utf8 = text.toUtf8();
    // An odd byte at the end or a lone surrogate does not survive the way through UTF-8: such a file is read
    // but never written.
    doc.writable = !decoder.hasError() && toUtf16(utf8, doc.storage) == doc.bytes;
    doc.bytes = std::move(utf8);
    doc.encoding = Encoding::Utf8;
}

void detectFormat(Document& doc) {
    fromUtf16(doc);
    const QByteArray& b = doc.bytes;
    if (doc.storage == Storage::Bytes && QByteArrayView(b).startsWith(kUtf8Bom)) {
        doc.encoding = Encoding::Utf8;
        doc.bodyStart = kUtf8Bom.size();
    }
    for (qsizetype i = doc.bodyStart; i < b.size(); ++i) {
        if (b[i] == '\n') {
            doc.lineEnd = "\n";
            return;
        }
        if (b[i] == '\r') {
            doc.lineEnd = (i + 1 < b.size() && b[i + 1] == '\n') ? "\r\n" : "\r";
            return;
        }
    }
}

// Reads for a lookup: a file that cannot be read reads like a missing one.
Document load(const QString& fileName) {
    Document doc;
    struct stat info {};
    if (readBytes(localPath(fileName), doc.bytes, info) != ReadResult::Ok) doc.bytes.clear();
    detectFormat(doc);
    return doc;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Our temporary files are named ".<file>.tmp-<pid>-<counter>".
bool isTemporaryName(const char* entry, const QByteArray& prefix) {
    const QByteArrayView name(entry);
    if (!name.startsWith(prefix)) return false;
    const QByteArrayView rest = name.sliced(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    if (dash <= 0 || dash == rest.size() - 1) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

// A writer holds an exclusive lock on its temporary file until the file is renamed into place. A temporary file
// that nobody holds was left by a writer that died (a crash, a kill) before its rename: it is removed, so that
// killed writers cannot fill the folder.
void removeLeftTemporaries(const QByteArray& folder, const QByteArray& prefix) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, prefix)) continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(path.constData(), &named) == 0 && sameFile(held, named)) {
            ::unlink(path.constData());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// A fresh temporary file in folder, created and locked, or -1.
int createTemporary(const QByteArray& folder, const QByteArray& prefix, QByteArray& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + '/' + prefix + QByteArray::number(qint64(::getpid())) + '-' +
               QByteArray::number(counter.fetch_add(1));
        // Mode 0666 lets the umask decide for a new file, as for any file the program creates.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // Between the open and the lock another writer may have taken the file for a dead one's and removed it:
        // then the name no longer leads to our file, and we start again with a new name.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(temp.constData(), &named) == 0 &&
            sameFile(held, named)) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// The new contents go to a temporary file in the same folder, reach the disk, and are renamed over the old file:
// a crash or a full disk leaves either the old file or the new one, never a mix.
bool replaceFile(QByteArray path, const QByteArray& bytes, const struct stat* old) {
    // Through a symbolic link, the file it names is replaced and the link stays.
    struct stat linkInfo {};
    if (::lstat(path.constData(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        if (char* real = ::realpath(path.constData(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray base = path.mid(slash + 1);
    if (base.isEmpty()) return false;
    const QByteArray prefix = '.' + base + ".tmp-";

    removeLeftTemporaries(folder, prefix);
    QByteArray temp;
    const int fd = createTemporary(folder, prefix, temp);
    if (fd < 0) return false;

    bool ok = true;
    if (old) {
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);  // best effort
        }
        ok = ::fchmod(fd, old->st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The lock is held until the file has its final name, so no other writer takes it for a dead one's.
    ok = ok && ::rename(temp.constData(), path.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        ::close(fd);
        return false;
    }
    ::close(fd);  // the data reached the disk with the fsync above
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // the rename itself reaches the disk
        ::close(dirFd);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Changes to the bytes. Only the changed or added lines are written anew; every other byte stays in place.

QByteArray spliced(const Document& doc, qsizetype from, qsizetype to, QByteArrayView insert) {
    QByteArray result;
    result.reserve(doc.bytes.size() - (to - from) + insert.size());
    result.append(doc.slice(0, from));
    result.append(insert);
    result.append(doc.slice(to, doc.bytes.size()));
    return result;
}

std::optional<QByteArray> setKey(const Document& doc, const QString& section, const QString& key,
                                 const QString& value) {
    const Name sectionName = asInFile(section, doc.encoding);
    const Name keyName = asInFile(key, doc.encoding);
    const QByteArray valueBytes = encode(value, doc.encoding);
    const SectionSpan span = findSection(doc, sectionName.text, &keyName.text);

    if (!span.found) {
        QByteArray insert;
        if (doc.bytes.size() > doc.bodyStart && !isLineEnd(doc.bytes.back())) insert += doc.lineEnd;
        insert += '[' + sectionName.bytes + ']' + doc.lineEnd + keyName.bytes + '=' + valueBytes + doc.lineEnd;
        return spliced(doc, doc.bytes.size(), doc.bytes.size(), insert);
    }
    if (span.key) {
        const Line& line = *span.key;
        if (doc.slice(line.valueBegin, line.valueEnd) == valueBytes) return std::nullopt;  // nothing changes
        // The changed line is rewritten as key=value, with the key spelled as the file has it.
        const QByteArray rewritten = doc.slice(line.nameBegin, line.nameEnd).toByteArray() + '=' + valueBytes;
        return spliced(doc, line.begin, line.end, rewritten);
    }
    // A new key goes after the last key (or bare) line of its section, before the comments and blank lines that
    // close it.
    const Line& after = span.lastEntry;
    const QByteArray entry = keyName.bytes + '=' + valueBytes + doc.lineEnd;
    if (after.hasLineEnd()) return spliced(doc, after.next, after.next, entry);
    return spliced(doc, after.end, after.end, doc.lineEnd + entry);
}

std::optional<QByteArray> deleteKey(const Document& doc, const QString& section, const QString& key) {
    const Name keyName = asInFile(key, doc.encoding);
    const SectionSpan span = findSection(doc, asInFile(section, doc.encoding).text, &keyName.text);
    if (!span.key) return std::nullopt;  // a missing key is already deleted
    return spliced(doc, span.key->begin, span.key->next, {});
}

std::optional<QByteArray> deleteSection(const Document& doc, const QString& section) {
    const SectionSpan span = findSection(doc, asInFile(section, doc.encoding).text, nullptr);
    if (!span.found) return std::nullopt;
    return spliced(doc, span.begin, span.end, {});
}

// ---------------------------------------------------------------------------------------------------------------
// Results for the caller.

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
    const QByteArray path = localPath(fileName);
    if (path.isEmpty()) return false;
    Document doc;
    struct stat info {};
    const ReadResult read = readBytes(path, doc.bytes, info);
    if (read == ReadResult::Failed) return false;  // never overwrite what could not be read
    if (read == ReadResult::Missing) doc.bytes.clear();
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
    if (doc.storage != Storage::Bytes) *changed = toUtf16(*changed, doc.storage);
    // A read-only file: one without any write permission is read-only for every user, root included, as the
    // read-only mark of a file stops every writer.
    if (read == ReadResult::Ok &&
        (::access(path.constData(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
        return false;
    }
    return replaceFile(path, *changed, read == ReadResult::Ok ? &info : nullptr);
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

}  // namespace platform
