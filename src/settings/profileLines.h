#pragma once
// The settings engine's view of a file: its bytes, its lines found by their line ends (CR and LF are never trail
// bytes), its sections, and the changes a write makes to the bytes. Only the engine includes this header.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "settings/profileText.h"

namespace settings::ini {

struct Document : TextForm {
    QByteArray bytes;
    QByteArray lineEnd = "\r\n";  // for lines we write: the file's own style, CRLF for a new file

    QByteArrayView slice(qsizetype begin, qsizetype end) const {
        return QByteArrayView(bytes).sliced(begin, end - begin);
    }
};

// Sets the document's text form and line end from the bytes it holds.
void detectFormat(Document& doc);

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

// Calls visit for each line in order until it returns false.
void forEachLine(const Document& doc, const std::function<bool(const Line&)>& visit);

// The decoded name of a header or key line.
QString nameOf(const Document& doc, const Line& line);

// Names compare without regard to ASCII case only, as decoded text.
bool sameName(QStringView a, QStringView b);

// A name from the caller as it would stand in the file: blanks trimmed, and through the file's encoding, so that
// a character the code page cannot hold matches the '?' that a write of the same name produced.
struct Name {
    QByteArray bytes;
    QString text;
};

Name asInFile(const QString& name, Encoding encoding);

// The first section of that name, and in it the first line of the key (when a key is given).
struct SectionSpan {
    bool found = false;
    qsizetype begin = 0;  // its header line
    qsizetype end = 0;    // the next header line, or the end of the file
    Line lastEntry;       // its last key or bare line, or its header when it has none
    std::optional<Line> key;
};

SectionSpan findSection(const Document& doc, const QString& section, const QString* key);

// The file's bytes after a change, or nothing when the change leaves them as they are. Only the changed or added
// lines are written anew; every other byte stays in place.
std::optional<QByteArray> setKey(const Document& doc, const QString& section, const QString& key,
                                 const QString& value);
std::optional<QByteArray> deleteKey(const Document& doc, const QString& section, const QString& key);
std::optional<QByteArray> deleteSection(const Document& doc, const QString& section);

}  // namespace settings::ini
