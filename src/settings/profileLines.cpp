/*
 * Parses a settings file's bytes into lines, finds sections and keys among them, and builds the
 * new bytes for a write. For bytes read from a file, detectFormat has to run first, since the
 * encoding, body start and line end it sets steer all later steps. Lookups walk the lines through
 * forEachLine; findSection turns them into byte offsets, and the set and delete functions cut the
 * document there. Nothing is indexed or cached, so offsets hold only for the bytes they came from.
 * An edit returns a new array and leaves the document as it was.
 */
#include "settings/profileLines.h"

namespace settings::ini {
namespace {

// The result is a view into the caller's bytes, so it must not outlive them. Input of blanks alone
// gives an empty view.
QByteArrayView trimmed(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin])) ++begin;
    while (end > begin && isBlank(bytes[end - 1])) --end;
    return bytes.sliced(begin, end - begin);
}

// Finds the first occurrence of the ASCII character c at a character boundary in [from, to).
qsizetype findChar(const Document& doc, qsizetype from, qsizetype to, char c) {
    const char* base = doc.bytes.constData();
    // Stepping by whole characters matters for ']' (0x5D), which can be a trail byte in code page
    // 932: in 0x83 0x5D it belongs to the character and closes no header.
    for (qsizetype i = from; i < to; i += charLength(base + i, base + to, doc.encoding)) {
        if (base[i] == c) return i;
    }
    return -1;
}

void trimRange(const Document& doc, qsizetype& begin, qsizetype& end) {
    while (begin < end && isBlank(doc.bytes[begin])) ++begin;
    while (end > begin && isBlank(doc.bytes[end - 1])) --end;
}

// begin must be the first byte of a line. For "a = 1\r\n" at offset 0, end is 5, next is 7, the
// name is [0, 1) and the value [4, 5).
Line parseLine(const Document& doc, qsizetype begin) {
    const QByteArray& b = doc.bytes;
    const qsizetype size = b.size();
    Line line;
    line.begin = begin;
    qsizetype end = begin;
    while (end < size && !isLineEnd(b[end])) ++end;
    line.end = end;
    // A last line without a line end keeps next equal to end, which is what hasLineEnd tests.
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
    // The first '=' splits the line, so "a=b=c" has the value "b=c". An unclosed '[' also arrives
    // here: "[x=1" is a key named "[x".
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

// Replaces [from, to) by insert: equal offsets make it a pure insertion, an empty insert a
// deletion.
QByteArray spliced(const Document& doc, qsizetype from, qsizetype to, QByteArrayView insert) {
    QByteArray result;
    result.reserve(doc.bytes.size() - (to - from) + insert.size());
    result.append(doc.slice(0, from));
    result.append(insert);
    result.append(doc.slice(to, doc.bytes.size()));
    return result;
}

}  // namespace

void detectFormat(Document& doc) {
    // This comes before the scan because it may replace the bytes of a UTF-16 file by UTF-8. The
    // cast assigns the TextForm part alone, leaving bytes and lineEnd in place.
    static_cast<TextForm&>(doc) = takeTextForm(doc.bytes);
    const QByteArray& b = doc.bytes;
    // The first line end found decides for a file of mixed styles; without one, lineEnd keeps its
    // value.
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

void forEachLine(const Document& doc, const std::function<bool(const Line&)>& visit) {
    // Each parsed line holds at least one byte, text or line end, so pos always advances. "a\n" is
    // one line, with no empty line after it.
    for (qsizetype pos = doc.bodyStart; pos < doc.bytes.size();) {
        const Line line = parseLine(doc, pos);
        if (!visit(line)) return;
        pos = line.next;
    }
}

QString nameOf(const Document& doc, const Line& line) {
    return decode(doc.slice(line.nameBegin, line.nameEnd), doc.encoding);
}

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

Name asInFile(const QString& name, Encoding encoding) {
    const QByteArray encoded = encode(name, encoding);
    Name result{trimmed(encoded).toByteArray(), {}};
    // Decoding the trimmed bytes, not reusing name, gives the same text that nameOf reads back
    // from a file holding them.
    result.text = decode(result.bytes, encoding);
    return result;
}

// In "[A]\nx=1\n\n[B]\n", section A spans [0, 9) and its lastEntry is the x line. The walk stops
// at the next header, so a later section of the same name is not seen.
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
                // The first of duplicate keys wins, while later ones still move lastEntry.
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

std::optional<QByteArray> setKey(const Document& doc, const QString& section, const QString& key,
                                 const QString& value) {
    const Name sectionName = asInFile(section, doc.encoding);
    const Name keyName = asInFile(key, doc.encoding);
    const QByteArray valueBytes = encode(value, doc.encoding);
    const SectionSpan span = findSection(doc, sectionName.text, &keyName.text);

    if (!span.found) {
        QByteArray insert;
        // Without this, a file ending in "x=1" would get the header on that same line. Comparing
        // with bodyStart keeps a file that holds just a byte-order mark from starting with an
        // empty line.
        if (doc.bytes.size() > doc.bodyStart && !isLineEnd(doc.bytes.back())) insert += doc.lineEnd;
        insert += '[' + sectionName.bytes + ']' + doc.lineEnd + keyName.bytes + '=' + valueBytes + doc.lineEnd;
        return spliced(doc, doc.bytes.size(), doc.bytes.size(), insert);
    }
    if (span.key) {
        const Line& line = *span.key;
        if (doc.slice(line.valueBegin, line.valueEnd) == valueBytes) return std::nullopt;  // nothing changes
        // The changed line is rewritten as key=value, with the key spelled as the file has it.
        const QByteArray rewritten = doc.slice(line.nameBegin, line.nameEnd).toByteArray() + '=' + valueBytes;
        // Stopping at line.end keeps the line's own line end. Blanks around the name go: "  Key =
        // 1" set to 2 becomes "Key=2".
        return spliced(doc, line.begin, line.end, rewritten);
    }
    // A new key goes after the last key (or bare) line of its section, before the comments and blank lines that
    // close it.
    const Line& after = span.lastEntry;
    const QByteArray entry = keyName.bytes + '=' + valueBytes + doc.lineEnd;
    if (after.hasLineEnd()) return spliced(doc, after.next, after.next, entry);
    // Here the entry line ends the file, so the line end goes in front as well: "[A]" becomes
    // "[A]\r\nx=1\r\n" in CRLF style.
    return spliced(doc, after.end, after.end, doc.lineEnd + entry);
}

std::optional<QByteArray> deleteKey(const Document& doc, const QString& section, const QString& key) {
    const Name keyName = asInFile(key, doc.encoding);
    const SectionSpan span = findSection(doc, asInFile(section, doc.encoding).text, &keyName.text);
    if (!span.key) return std::nullopt;  // a missing key is already deleted
    // Cutting up to next takes the line end too, so no empty line stays behind.
    return spliced(doc, span.key->begin, span.key->next, {});
}

std::optional<QByteArray> deleteSection(const Document& doc, const QString& section) {
    const SectionSpan span = findSection(doc, asInFile(section, doc.encoding).text, nullptr);
    if (!span.found) return std::nullopt;
    // The comments and blank lines before the next header go with the section.
    return spliced(doc, span.begin, span.end, {});
}

}  // namespace settings::ini
