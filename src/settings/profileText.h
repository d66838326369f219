#pragma once
// The settings engine's text codec: how a settings file's bytes stand for text, and the conversions between the
// program's UTF-8 and the file's encoding. Only the engine includes this header.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace settings::ini {

enum class Encoding { Cp932, Utf8 };

// How the file stands on disk. A UTF-16 file (with its byte-order mark, or without one when its NUL bytes show it)
// is worked on as UTF-8 text and written back in UTF-16, so that nothing of another encoding is ever put into it.
enum class Storage { Bytes, Utf16Le, Utf16Be };

// Blanks as the profile functions trim them. None of them can be a trail byte of code page 932 (trail bytes are
// 0x40 and above), so trimming may work on bytes.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
constexpr bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Length in bytes of the character that starts at p. A lead byte without a valid trail byte is a character of its
// own (undecodable), so scanning and decoding always agree on where characters begin.
qsizetype charLength(const char* p, const char* end, Encoding encoding);

QString decode(QByteArrayView bytes, Encoding encoding);

// A character that code page 932 cannot hold becomes '?', as the ANSI functions of Windows write it.
QByteArray encode(const QString& text, Encoding encoding);

// What the file's bytes say of their text.
struct TextForm {
    Encoding encoding = Encoding::Cp932;
    Storage storage = Storage::Bytes;
    qsizetype bodyStart = 0;  // after the byte-order mark
    bool utf16Mark = false;   // a UTF-16 file that begins with its byte-order mark
    // False for a UTF-16 file that its UTF-8 form cannot give back byte for byte, and for a file whose encoding
    // cannot be told: neither is ever written.
    bool writable = true;

    bool operator==(const TextForm&) const = default;
};

// The form of a file that is not UTF-16: UTF-8 after its byte-order mark; UTF-8 without a mark when it is valid
// UTF-8 as a whole and holds a character of three or more bytes; else code page 932.
TextForm formOfBytes(QByteArrayView bytes);

// Finds the file's form from its bytes. The bytes of a UTF-16 file are replaced by their UTF-8 form, which the
// rest of the engine works on. Without a byte-order mark, a file is UTF-16 when it holds NUL bytes where the
// characters below U+0100 of UTF-16 text have them (see profileText.cpp); a file whose NUL bytes stand as often in
// either place is read as bytes and never written.
TextForm takeTextForm(QByteArray& bytes);

// The UTF-16 bytes of UTF-8 text, in the byte order of form.storage, with the byte-order mark when the form has it.
QByteArray toUtf16(QByteArrayView utf8, const TextForm& form);

}  // namespace settings::ini
