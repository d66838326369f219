#pragma once
// Our private-profile functions: the INI engine behind every settings access.
//
// Every call opens the file, reads or changes it and closes it again; nothing is cached, so a file edited by hand
// is seen by the next call. A write replaces the file atomically (temporary file beside it, flush, rename).
// Names and values are UTF-8 in the program; in the file they are code page 932, or UTF-8 when the file begins
// with the UTF-8 byte-order mark or is, without a mark, valid UTF-8 throughout with at least one character of three
// or more bytes (it stays without a mark when written), or UTF-16 when it begins with a UTF-16 mark or, without
// one, when its NUL bytes show it (it stays UTF-16, with or without its mark, when written). A file whose NUL
// bytes show no byte order is read as bytes and never written.
// Sizes and returned lengths count bytes in the file's encoding (UTF-8 bytes for a UTF-16 file).
#include <QString>
#include <cstdint>
#include <optional>

namespace settings {

// Places in value the key's value (trimmed, one pair of matching quotes removed), or strDefault without its
// trailing blanks when the file, section or key is missing. The text is cut to at most size - 1 bytes before it
// is decoded. Returns the number of bytes placed.
uint32_t GetPrivateProfileString(const QString& section, const QString& key, const QString& strDefault, QString& value,
                                 uint32_t size, const QString& fileName);

// The integer the value begins with: leading blanks, one sign, decimal digits, wrapped modulo 2^32.
// nDefault when the key is missing or its value empty; 0 when the value does not begin with a number.
int32_t GetPrivateProfileInt(const QString& section, const QString& key, int32_t nDefault, const QString& fileName);

// Sets key=value, creating the file and the section as needed. With no value the key is removed; with no key
// (and no value) the whole section is removed. Returns false, leaving the file as it was, when it could not be
// written, when its encoding cannot be told, or when the change would make the file read in another encoding.
bool WritePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& fileName);

// Places in buffer the section's lines, each followed by a NUL, and one more NUL after the last; the list is cut
// to fit size bytes. Returns the number of bytes placed, without the final NUL.
uint32_t GetPrivateProfileSection(const QString& section, QString& buffer, uint32_t size, const QString& fileName);

// The same for the names of all sections of the file.
uint32_t GetPrivateProfileSectionNames(QString& buffer, uint32_t size, const QString& fileName);

}  // namespace settings
