// The private-profile engine, one row per behaviour that existing settings files rely on, plus code page 932,
// the byte-order mark, bad files and atomic writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "settings/profile.h"
#include "support/FileBytes.h"
#include "support/OpenFiles.h"
#include "support/ProfileFileTest.h"

// Readable failure messages for Qt's strings (found by argument-dependent lookup).
static void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"';
    for (const char c : bytes) {
        // Plain char may be signed, and a byte such as 0x83 would then be negative and give a
        // negative index into the digits below.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r') {
            *os << "\\r";
        } else if (c == '\n') {
            *os << "\\n";
        } else if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\') {
            // The upper four bits choose the first digit and the lower four the second: 0x83 is
            // shown as \x83.
            static const char* hex = "0123456789ABCDEF";
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
        } else {
            *os << c;
        }
    }
    *os << '"';
}
static void PrintTo(const QString& text, std::ostream* os) {
    // Works on a copy, since replace changes the string in place. Without the change, the NULs
    // that separate list elements would not show in a message.
    QString shown = text;
    shown.replace(QChar(u'\0'), QStringLiteral("\\0"));
    *os << '"' << shown.toStdString() << '"';
}

// Code page 932 bytes of the Japanese texts used below.
#define CP_TIRCONNAIL "\x83\x65\x83\x42\x83\x8B\x83\x52\x83\x6C\x83\x43\x83\x8B"  // ティルコネイル
// The second byte is an ASCII backslash. Code that looks at single bytes without pairing them
// would take it for a character of its own.
#define CP_SO "\x83\x5C"                                                          // ソ, trail byte '\'
#define CP_HYO "\x95\x5C"                                                         // 表, trail byte '\'
// A search for the closing bracket by single bytes would end a section header in the middle of
// this character.
#define CP_ZO "\x83\x5D"                                                          // ゾ, trail byte ']'
#define CP_NOU "\x94\x5B"                                                         // 納, trail byte '['
// Differs from CP_DI in the trail byte alone, 0x41 against 0x61. These are A and a in ASCII, so
// folding case byte by byte would make two different names equal.
#define CP_A "\x83\x41"                                                           // ア, trail byte 'A'
#define CP_DI "\x83\x61"                                                          // ヂ, trail byte 'a'
// Valid UTF-8, but only as a two-byte character, which is not enough for the engine to take a file
// without a mark for UTF-8.
#define CP_TE_XI "\xC3\xA8"      // ﾃｨ in half-width katakana, whose bytes are also the UTF-8 of è
// In UTF-8 these three bytes are one character, enough to make a file without a mark read as
// UTF-8. That is why writing this text as code page 932 is refused when nothing else in the file
// contradicts UTF-8.
#define CP_LOOKS_UTF8 "\xE8\xA0\xB1"  // 陟ｱ, whose bytes are also the UTF-8 of 蠱
#define UTF8_BOM "\xEF\xBB\xBF"

namespace {

// File bytes with ⏎ standing for CRLF.
QByteArray ini(const char* text) {
    // The text ends at its first NUL byte; rows that need NUL bytes build a QByteArray with an
    // explicit length instead.
    QByteArray bytes(text);
    bytes.replace("⏎", "\r\n");
    return bytes;
}

// The same text in UTF-16 with its byte-order mark.
QByteArray utf16(const char* text, QStringConverter::Encoding order = QStringConverter::Utf16LE) {
    // The encoder writes no byte-order mark unless asked to, so the mark is put in front by hand,
    // in the order of the bytes that follow it.
    QStringEncoder encoder(order);
    const QByteArray bom = order == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    return bom + QByteArray(encoder.encode(QString::fromUtf8(ini(text))));
}

// The same text in UTF-16 without a byte-order mark, as some tools save it.
QByteArray utf16WithoutMark(const char* text, QStringConverter::Encoding order = QStringConverter::Utf16LE) {
    // The mark is two bytes long in either byte order, so the rest starts at byte 2.
    return utf16(text, order).sliced(2);
}

// Hidden entries are listed as well, because the engine's temporary files begin with a dot and
// would otherwise be missed. Sorting by name lets tests compare the list directly.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString u8(const char* text) { return QString::fromUtf8(text); }

// A NUL-separated list as text: "a=1|b=2||" for "a=1\0b=2\0\0".
QString shownList(QString buffer) { return buffer.replace(QChar(u'\0'), QChar(u'|')); }

// ---------------------------------------------------------------------------------------------------------------
// The table: file bytes before, one call, the result, the file bytes after.

enum class Op { GetString, GetInt, GetSection, GetSectionNames, Set, DeleteKey, DeleteSection };

// Filled by position through the helpers below, so the order of the members matters. Members that
// an operation does not use keep their defaults.
struct Call {
    Op op;
    const char* section = "";
    const char* key = "";
    const char* text = "";  // the value to set, or the default to read
    int32_t number = 0;     // the default of GetInt
};

// One test of the table. The name becomes part of the test's name, so it must be unique over all
// groups and hold only letters, digits and underscores. An empty QByteArray in before is an empty
// file, which is not the same as no file.
struct Row {
    const char* name;
    std::optional<QByteArray> before;  // nullopt: no file
    Call call;
    const char* result;               // UTF-8; lists as shownList gives them; writes "true" or "false"
    std::optional<QByteArray> after;  // nullopt: the file stays as it was (or missing)
};

// Runs one call and turns its outcome into text, so that reads, numbers, lists and writes can all
// be compared with the one result column. The lengths returned by the reading functions are
// dropped here; the ProfileBytes tests check them.
QString perform(const Call& call, const QString& path) {
    const QString section = u8(call.section);
    const QString key = u8(call.key);
    const QString text = u8(call.text);
    QString buffer;
    switch (call.op) {
        case Op::GetString:
            settings::GetPrivateProfileString(section, key, text, buffer, 32767, path);
            return buffer;
        case Op::GetInt:
            return QString::number(settings::GetPrivateProfileInt(section, key, call.number, path));
        case Op::GetSection:
            settings::GetPrivateProfileSection(section, buffer, 32767, path);
            return shownList(buffer);
        case Op::GetSectionNames:
            settings::GetPrivateProfileSectionNames(buffer, 32767, path);
            return shownList(buffer);
        case Op::Set:
            // One function does all the writing: a value sets the key, no value deletes the key,
            // and neither key nor value deletes the whole section. An empty text is still a value
            // and leaves the line k= behind.
            return settings::WritePrivateProfileString(section, key, text, path) ? "true" : "false";
        case Op::DeleteKey:
            return settings::WritePrivateProfileString(section, key, std::nullopt, path) ? "true" : "false";
        case Op::DeleteSection:
            return settings::WritePrivateProfileString(section, std::nullopt, std::nullopt, path) ? "true" : "false";
    }
    // Reached only with a value outside the enumeration; every operation returns from within the
    // switch.
    return {};
}

// The default is a visible word, so a row that expects "default" states that the key was not
// found, while an empty result means a key with an empty value.
Call getString(const char* section, const char* key, const char* def = "default") {
    return {Op::GetString, section, key, def};
}
// The default 7 is not the value of any number in the integer rows, so a result of 7 shows that
// the default was used.
Call getInt(const char* section, const char* key, int32_t def = 7) { return {Op::GetInt, section, key, "", def}; }
Call getSection(const char* section) { return {Op::GetSection, section}; }
Call sectionNames() { return {Op::GetSectionNames}; }
Call set(const char* section, const char* key, const char* value) { return {Op::Set, section, key, value}; }
Call deleteKey(const char* section, const char* key) { return {Op::DeleteKey, section, key}; }
Call deleteSection(const char* section) { return {Op::DeleteSection, section}; }

// The leading text is ten bytes long, so the repeated group starts at an even place. Its two NULs
// fall on an odd and an even place, which makes three of each after three repeats. A change in the
// length of either part must keep this tie.
const QByteArray kNulsOfBothOrders = QByteArray("[s]\r\nk=v\r\n") + QByteArray("a\0\0b", 4).repeated(3);

// Adds the value between k= and the line end exactly as given, with its blanks and quotes.
QByteArray intFile(const char* value) { return ini("[s]⏎k=") + value + "\r\n"; }

// Rows for lookups of a single value. Nearly all of them leave after empty, which makes
// ProfileTable check that reading has not changed the file, or has not created one.
std::vector<Row> readingRows() {
    // The blanks around a value go first, then one pair of equal quotes: from "  \" v \"  "
    // remains " v " with its inner blanks. A default loses its trailing blanks but keeps the
    // leading ones. Of two sections with the same name only the first is searched, so y in the
    // second [a] is not found.
    return {
        // Reading names and values
        {"keys_ignore_ascii_case", ini("[section1]⏎name1=val1⏎"), getString("section1", "NaMe1"), "val1", {}},
        {"sections_ignore_ascii_case", ini("[section1]⏎name1=val1⏎"), getString("SECTION1", "name1"), "val1", {}},
        {"blanks_inside_brackets_trimmed", ini("[ section1 ]⏎"), sectionNames(), "section1||", {}},
        {"blanks_inside_brackets_trimmed_for_lookup", ini("[ section1 ]⏎k=v⏎"), getString("section1", "k"), "v", {}},
        {"text_after_bracket_ignored", ini("[abc] x⏎"), sectionNames(), "abc||", {}},
        {"blanks_around_name_and_value_trimmed", ini("[s]⏎  name = value  ⏎"), getString("s", "name"), "value", {}},
        {"tabs_around_name_and_value_trimmed", ini("[s]⏎\tname\t=\tvalue\t⏎"), getString("s", "name"), "value", {}},
        {"caller_names_trimmed", ini("[s]⏎name=value⏎"), getString(" s ", " name "), "value", {}},
        {"double_quotes_removed", ini("[s]⏎k=\"val2\"⏎"), getString("s", "k"), "val2", {}},
        {"single_quotes_removed", ini("[s]⏎k='val2'⏎"), getString("s", "k"), "val2", {}},
        {"only_one_pair_of_quotes_removed", ini("[s]⏎k=\"\"val2\"\"⏎"), getString("s", "k"), "\"val2\"", {}},
        {"quotes_inside_blanks_removed", ini("[s]⏎k=  \" v \"  ⏎"), getString("s", "k"), " v ", {}},
        {"unmatched_quotes_stay", ini("[s]⏎k=\"val2'⏎"), getString("s", "k"), "\"val2'", {}},
        {"lone_quote_stays", ini("[s]⏎k=\"⏎"), getString("s", "k"), "\"", {}},
        {"no_inline_comments", ini("[s]⏎k=v ;c⏎"), getString("s", "k"), "v ;c", {}},
        {"semicolon_line_is_comment", ini("[s]⏎;k=1⏎"), getString("s", "k"), "default", {}},
        {"indented_semicolon_line_is_comment", ini("[s]⏎  ;k=1⏎"), getString("s", ";k"), "default", {}},
        {"hash_line_is_no_comment", ini("[s]⏎#k=1⏎"), getString("s", "#k"), "1", {}},
        {"line_without_equals_is_no_key", ini("[s]⏎name3⏎"), getString("s", "name3"), "default", {}},
        {"empty_value_reads_empty", ini("[s]⏎k=⏎"), getString("s", "k", "d"), "", {}},
        {"empty_quotes_read_empty", ini("[s]⏎k=\"\"⏎"), getString("s", "k", "d"), "", {}},
        {"value_keeps_later_equals", ini("[s]⏎g=Alpha=Beta⏎"), getString("s", "g"), "Alpha=Beta", {}},
        {"missing_file_gives_default_without_trailing_blanks",
         std::nullopt,
         getString("s", "k", "default  "),
         "default",
         {}},
        {"missing_section_gives_default_without_trailing_blanks",
         ini("[t]⏎k=1⏎"),
         getString("s", "k", "default \t"),
         "default",
         {}},
        {"missing_key_gives_default_without_trailing_blanks",
         ini("[s]⏎j=1⏎"),
         getString("s", "k", "  default  "),
         "  default",
         {}},
        {"first_duplicate_key_wins", ini("[s]⏎k=1⏎k=2⏎"), getString("s", "k"), "1", {}},
        {"only_first_duplicate_section_searched", ini("[a]⏎x=1⏎[b]⏎[a]⏎y=2⏎"), getString("a", "y"), "default", {}},
        {"keys_of_other_sections_not_found", ini("[a]⏎x=1⏎[b]⏎"), getString("b", "x"), "default", {}},
        {"lines_before_first_section_belong_to_none", ini("k=1⏎[s]⏎"), getString("s", "k"), "default", {}},
        {"cr_only_line_ends", QByteArray("[s]\rk=v\r[t]\rk=w\r"), getString("t", "k"), "w", {}},
        {"lf_only_line_ends", QByteArray("[s]\nk=v\n[t]\nk=w\n"), getString("t", "k"), "w", {}},
        {"last_line_without_line_end", QByteArray("[s]\r\nk=v"), getString("s", "k"), "v", {}},
        {"bracket_without_close_is_no_header", ini("[s]⏎[t⏎k=v⏎"), getString("s", "k"), "v", {}},
    };
}

// A missing key, a missing file and an empty value give the default, while a value without a
// leading number gives 0. Numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and reads as 1, and
// 2147483648 is 2^31 and reads as the lowest negative number.
std::vector<Row> integerRows() {
    return {
        // Reading integers
        {"int_missing_key", ini("[s]⏎j=1⏎"), getInt("s", "k"), "7", {}},
        {"int_missing_file", std::nullopt, getInt("s", "k"), "7", {}},
        {"int_empty_value", intFile(""), getInt("s", "k"), "7", {}},
        {"int_plain", intFile("1"), getInt("s", "k"), "1", {}},
        {"int_plus_sign", intFile("+1"), getInt("s", "k"), "1", {}},
        {"int_leading_blanks", intFile("  12"), getInt("s", "k"), "12", {}},
        {"int_stops_at_non_digit", intFile("42A9"), getInt("s", "k"), "42", {}},
        {"int_no_leading_number_gives_zero", intFile("B42"), getInt("s", "k"), "0", {}},
        {"int_sign_alone_gives_zero", intFile("-"), getInt("s", "k"), "0", {}},
        {"int_two_signs_give_zero", intFile("++1"), getInt("s", "k"), "0", {}},
        {"int_quotes_removed_first", intFile("\"12\""), getInt("s", "k"), "12", {}},
        {"int_wraps_modulo_2_32", intFile("4294967297"), getInt("s", "k"), "1", {}},
        {"int_wraps_to_negative", intFile("2147483648"), getInt("s", "k"), "-2147483648", {}},
        {"int_negative", intFile("-1"), getInt("s", "k"), "-1", {}},
        {"int_fraction_cut", intFile("1.5"), getInt("s", "k"), "1", {}},
        {"int_negative_fraction_cut", intFile("-1.5"), getInt("s", "k"), "-1", {}},
        {"int_hex_is_not_read", intFile("0x10"), getInt("s", "k"), "0", {}},
    };
}

// Every element ends with a NUL and one more NUL closes the list, so two lines are shown as
// "a=1|b=2||" and an empty list as "|". Unlike the lookup of a single value, a section keeps
// quotes and also lists lines without an equals sign, such as name3.
std::vector<Row> sectionRows() {
    return {
        // Reading a whole section
        {"section_lines_as_they_stand",
         ini("[s]⏎name1=val1⏎name2=⏎name3⏎name4=val4⏎"),
         getSection("s"),
         "name1=val1|name2=|name3|name4=val4||",
         {}},
        {"section_line_with_empty_name", ini("[s3]⏎=val5⏎"), getSection("s3"), "=val5||", {}},
        {"empty_section", ini("[s]⏎[t]⏎x=1⏎"), getSection("s"), "|", {}},
        {"missing_section", ini("[t]⏎x=1⏎"), getSection("s"), "|", {}},
        {"section_of_missing_file", std::nullopt, getSection("s"), "|", {}},
        {"section_leaves_out_comments_and_blank_lines",
         ini("[s]⏎;c⏎⏎a=1⏎  ⏎  ;d=2⏎b=2⏎⏎"),
         getSection("s"),
         "a=1|b=2||",
         {}},
        {"section_trims_name_and_value", ini("[s]⏎  k  =  v  ⏎"), getSection("s"), "k=v||", {}},
        {"section_keeps_quotes", ini("[s]⏎k=\"v\"⏎"), getSection("s"), "k=\"v\"||", {}},
        {"section_keeps_whole_line_after_first_equals",
         ini("[MoonGate]⏎g=Alpha=Beta⏎"),
         getSection("moongate"),
         "g=Alpha=Beta||",
         {}},
        {"section_of_first_duplicate", ini("[a]⏎x=1⏎[b]⏎[A]⏎y=2⏎"), getSection("a"), "x=1||", {}},
        {"section_names_in_order", ini("x=0⏎[a]⏎x=1⏎[b]⏎;[c]⏎"), sectionNames(), "a|b||", {}},
        {"section_names_list_duplicates_once", ini("[a]⏎[b]⏎[A]⏎"), sectionNames(), "a|b||", {}},
        {"section_names_of_missing_file", std::nullopt, sectionNames(), "|", {}},
    };
}

// Rows for setting values. They compare the whole file, because a write must leave the lines it
// does not concern byte for byte as they were, including odd spacing and bytes that stand for no
// character.
std::vector<Row> writingRows() {
    // A new key goes after the last line of its section that is neither blank nor a comment, so a
    // blank line or a note ahead of the next header stays there. Line ends follow the file, with
    // CR LF where it has none. Setting k to old leaves "  k = old " alone, but setting v rewrites
    // a quoted "v", since the quotes belong to the stored text.
    return {
        // Writing
        {"new_file", std::nullopt, set("App", "key", "string"), "true", ini("[App]⏎key=string⏎")},
        {"new_key_at_end_of_section", ini("[App1]⏎key1=a⏎[App2]⏎"), set("App1", "key2", "b"), "true",
         ini("[App1]⏎key1=a⏎key2=b⏎[App2]⏎")},
        {"new_key_before_closing_blank_lines", ini("[A]⏎k=1⏎⏎[B]⏎"), set("A", "n", "2"), "true",
         ini("[A]⏎k=1⏎n=2⏎⏎[B]⏎")},
        {"new_key_before_closing_comment", ini("[A]⏎k=1⏎; about B⏎[B]⏎"), set("A", "n", "2"), "true",
         ini("[A]⏎k=1⏎n=2⏎; about B⏎[B]⏎")},
        {"new_key_after_bare_line", ini("[A]⏎k=1⏎bare⏎[B]⏎"), set("A", "n", "2"), "true", ini("[A]⏎k=1⏎bare⏎n=2⏎[B]⏎")},
        {"new_key_in_section_without_keys", ini("[A]⏎⏎[B]⏎"), set("A", "n", "2"), "true", ini("[A]⏎n=2⏎⏎[B]⏎")},
        {"new_key_after_header_without_line_end", QByteArray("[A]"), set("A", "n", "2"), "true", ini("[A]⏎n=2⏎")},
        {"new_key_in_last_section_without_final_line_end", QByteArray("[A]\r\nk=1"), set("A", "n", "2"), "true",
         ini("[A]⏎k=1⏎n=2⏎")},
        {"new_key_goes_to_first_duplicate_section", ini("[a]⏎x=1⏎[b]⏎[a]⏎y=2⏎"), set("a", "y", "3"), "true",
         ini("[a]⏎x=1⏎y=3⏎[b]⏎[a]⏎y=2⏎")},
        {"new_section_at_end_of_file", ini("[A]⏎k=1⏎"), set("C", "x", "y"), "true", ini("[A]⏎k=1⏎[C]⏎x=y⏎")},
        {"new_section_after_closing_blank_line", ini("[A]⏎k=1⏎⏎"), set("C", "x", "y"), "true",
         ini("[A]⏎k=1⏎⏎[C]⏎x=y⏎")},
        {"new_section_in_empty_file", QByteArray(), set("C", "x", "y"), "true", ini("[C]⏎x=y⏎")},
        {"file_without_final_line_end_gets_one", QByteArray("[A]\r\nk=1"), set("C", "x", "y"), "true",
         ini("[A]⏎k=1⏎[C]⏎x=y⏎")},
        {"names_written_trimmed", std::nullopt, set(" App ", " key ", "v"), "true", ini("[App]⏎key=v⏎")},
        {"changed_line_rewritten_as_key_value", ini("[A]⏎  k = old ⏎"), set("A", "k", "new"), "true",
         ini("[A]⏎k=new⏎")},
        {"changed_line_keeps_spelling_of_file", ini("[section1]⏎Name1=val1⏎"), set("SECTION1", "NAME1", "x"), "true",
         ini("[section1]⏎Name1=x⏎")},
        {"changed_line_without_final_line_end", QByteArray("[A]\r\nk=1"), set("A", "k", "2"), "true",
         QByteArray("[A]\r\nk=2")},
        {"first_duplicate_key_changed", ini("[s]⏎k=1⏎k=2⏎"), set("s", "k", "3"), "true", ini("[s]⏎k=3⏎k=2⏎")},
        {"same_value_leaves_file_alone", ini("[A]⏎  k = old ⏎"), set("A", "k", "old"), "true", {}},
        {"quoted_value_rewritten", ini("[A]⏎k=\"v\"⏎"), set("A", "k", "v"), "true", ini("[A]⏎k=v⏎")},
        {"empty_value_written", ini("[A]⏎k=1⏎"), set("A", "k", ""), "true", ini("[A]⏎k=⏎")},
        {"other_lines_kept_byte_for_byte",
         QByteArray("junk before\r\n;top\r\n[A]  \r\n  odd = spacing  \r\n; comment\r\n\r\nbare\r\n"
                    "\x80\xFE\xFF garbage\r\nk=1\r\n\t\r\n[B]\r\nz=9"),
         set("A", "k", "2"), "true",
         QByteArray("junk before\r\n;top\r\n[A]  \r\n  odd = spacing  \r\n; comment\r\n\r\nbare\r\n"
                    "\x80\xFE\xFF garbage\r\nk=2\r\n\t\r\n[B]\r\nz=9")},
        {"other_lines_kept_when_key_added",
         QByteArray("junk before\r\n[A]\r\n  odd = spacing  \r\n\x80\xFE\xFF\r\n\r\n[B]\r\nz=9"), set("B", "n", "1"),
         "true", QByteArray("junk before\r\n[A]\r\n  odd = spacing  \r\n\x80\xFE\xFF\r\n\r\n[B]\r\nz=9\r\nn=1\r\n")},
        {"lf_file_written_with_lf", QByteArray("[a]\nk=1\n"), set("b", "x", "y"), "true",
         QByteArray("[a]\nk=1\n[b]\nx=y\n")},
        {"cr_file_written_with_cr", QByteArray("[s]\rk=v\r"), set("s", "n", "2"), "true",
         QByteArray("[s]\rk=v\rn=2\r")},
        {"single_line_file_written_with_crlf", QByteArray("[a]"), set("b", "x", "y"), "true", ini("[a]⏎[b]⏎x=y⏎")},
    };
}

// Deleting something that is not there succeeds and changes nothing; it does not create a missing
// file either. A section goes from its header up to the next header, with its comments, bare lines
// and blank lines, while lines ahead of the first section stay. With duplicates only the first
// goes, so the second k=2 or [a] comes into force.
std::vector<Row> deletionRows() {
    return {
        // Deleting
        {"delete_key_keeps_header", ini("[App1]⏎key2=b⏎"), deleteKey("App1", "key2"), "true", ini("[App1]⏎")},
        {"delete_key_ignores_case", ini("[App1]⏎key1=a⏎key2=b⏎"), deleteKey("app1", "KEY1"), "true",
         ini("[App1]⏎key2=b⏎")},
        {"delete_first_duplicate_key", ini("[s]⏎k=1⏎k=2⏎"), deleteKey("s", "k"), "true", ini("[s]⏎k=2⏎")},
        {"delete_missing_key_succeeds", ini("[App1]⏎key1=a⏎"), deleteKey("App1", "key2"), "true", {}},
        {"delete_key_of_missing_section_succeeds", ini("[App1]⏎key1=a⏎"), deleteKey("App2", "key1"), "true", {}},
        {"delete_key_of_missing_file_succeeds", std::nullopt, deleteKey("App1", "key1"), "true", {}},
        {"delete_section_with_all_its_lines", ini("[App1]⏎k=1⏎[App2]⏎"), deleteSection("App1"), "true", ini("[App2]⏎")},
        {"delete_section_with_comments_and_blank_lines", ini("x=0⏎[A]⏎k=1⏎;c⏎bare⏎⏎[B]⏎z=9⏎"), deleteSection("a"),
         "true", ini("x=0⏎[B]⏎z=9⏎")},
        {"delete_last_section", ini("[A]⏎k=1⏎[B]⏎z=9"), deleteSection("B"), "true", ini("[A]⏎k=1⏎")},
        {"delete_first_duplicate_section", ini("[a]⏎x=1⏎[b]⏎[a]⏎y=2⏎"), deleteSection("a"), "true",
         ini("[b]⏎[a]⏎y=2⏎")},
        {"delete_missing_section_succeeds", ini("[App1]⏎k=1⏎"), deleteSection("App2"), "true", {}},
    };
}

// Rows for text outside ASCII, in code page 932 and in UTF-8 with a mark. Case is ignored for
// ASCII letters only, so ア and ヂ stay different names although their trail bytes are A and a.
std::vector<Row> textRows() {
    return {
        // Text
        {"cp932_key_read",
         ini("[Arbeit]⏎" CP_TIRCONNAIL "=1010101010101⏎"),
         getString("Arbeit", "ティルコネイル"),
         "1010101010101",
         {}},
        {"cp932_value_with_backslash_trail_bytes", ini("[s]⏎k=" CP_SO CP_HYO "⏎"), getString("s", "k"), "ソ表", {}},
        {"cp932_key_with_backslash_trail_byte", ini("[s]⏎" CP_HYO "=1⏎"), getString("s", "表"), "1", {}},
        {"cp932_section_with_bracket_trail_byte", ini("[" CP_ZO "]⏎k=1⏎"), sectionNames(), "ゾ||", {}},
        {"cp932_lookup_in_section_with_bracket_trail_byte", ini("[" CP_ZO "]⏎k=1⏎"), getString("ゾ", "k"), "1", {}},
        {"cp932_section_with_open_bracket_trail_byte", ini("[" CP_NOU "]⏎k=1⏎"), getString("納", "k"), "1", {}},
        {"cp932_section_with_backslash_trail_byte", ini("[" CP_SO "]⏎k=1⏎"), sectionNames(), "ソ||", {}},
        {"cp932_trail_bytes_keep_their_case", ini("[s]⏎" CP_DI "=1⏎"), getString("s", "ア", "none"), "none", {}},
        {"cp932_trail_bytes_match_exactly", ini("[s]⏎" CP_DI "=1⏎" CP_A "=2⏎"), getString("s", "ア"), "2", {}},
        {"cp932_section_lines",
         ini("[MoonGate]⏎1=" CP_TIRCONNAIL "⏎2=" CP_SO "⏎"),
         getSection("MoonGate"),
         "1=ティルコネイル|2=ソ||",
         {}},
        {"cp932_written", std::nullopt, set("Arbeit", "ティルコネイル", "ソ表"), "true",
         ini("[Arbeit]⏎" CP_TIRCONNAIL "=" CP_SO CP_HYO "⏎")},
        {"cp932_key_changed_in_place", ini("[Arbeit]⏎" CP_TIRCONNAIL "=0⏎x=1⏎"), set("Arbeit", "ティルコネイル", "1"),
         "true", ini("[Arbeit]⏎" CP_TIRCONNAIL "=1⏎x=1⏎")},
        {"character_outside_cp932_written_as_question_mark", std::nullopt, set("s", "k", "é😀x"), "true",
         ini("[s]⏎k=??x⏎")},
        {"name_outside_cp932_matches_its_question_mark", ini("[s]⏎?=1⏎"), getString("s", "é"), "1", {}},
        {"undecodable_bytes_in_untouched_lines_kept", ini("[s]⏎junk=\x80\xFF\xFE\x81⏎k=1⏎"), set("s", "k", "2"), "true",
         ini("[s]⏎junk=\x80\xFF\xFE\x81⏎k=2⏎")},
        // A lead byte without its trail byte stands for no character on any system (single bytes that one system
        // maps and another does not are in the code page's table below).
        {"undecodable_bytes_read_as_replacement", ini("[s]⏎k=a\x81!b⏎"), getString("s", "k"), "a\uFFFD!b", {}},
        {"bom_file_read_as_utf8", ini(UTF8_BOM "[s]⏎k=ティル⏎"), getString("s", "k"), "ティル", {}},
        {"bom_file_section_names", ini(UTF8_BOM "[ソ]⏎[表]⏎"), sectionNames(), "ソ|表||", {}},
        {"bom_file_written_as_utf8_and_keeps_its_mark", ini(UTF8_BOM "[s]⏎k=ティル⏎"), set("s", "k2", "ソé"), "true",
         ini(UTF8_BOM "[s]⏎k=ティル⏎k2=ソé⏎")},
    };
}

// The mark counts only at the very start of the file and stays there when the file is written.
// UTF-16 files keep their byte order. One with a stray byte at its end can still be read, but a
// write to it is refused and leaves it unchanged.
std::vector<Row> byteOrderMarkRows() {
    return {
        // U+FEFF inside a UTF-8 file is a character like any other, also where a name or a line begins.
        {"bom_file_section_name_opening_with_feff",
         ini(UTF8_BOM "[a]⏎[" UTF8_BOM "b]⏎"),
         sectionNames(),
         "a|\uFEFFb||",
         {}},
        {"bom_file_section_line_of_feff_alone",
         ini(UTF8_BOM "[s]⏎a=1⏎" UTF8_BOM "⏎b=2⏎"),
         getSection("s"),
         "a=1|\uFEFF|b=2||",
         {}},
        {"bom_file_feff_opens_a_different_name",
         ini(UTF8_BOM "[" UTF8_BOM "s]⏎k=1⏎"),
         getString("s", "k"),
         "default",
         {}},
        {"bom_only_file_gets_section_after_mark", QByteArray(UTF8_BOM), set("s", "k", "表"), "true",
         ini(UTF8_BOM "[s]⏎k=表⏎")},
        {"utf16_file_read", utf16("[s]⏎k=ティル⏎"), getString("s", "k"), "ティル", {}},
        {"utf16_file_section_lines", utf16("[MoonGate]⏎1=ソ⏎2=表⏎"), getSection("MoonGate"), "1=ソ|2=表||", {}},
        {"utf16_file_written_as_utf16", utf16("[s]⏎k=ティル⏎; note⏎"), set("s", "k2", "ソé"), "true",
         utf16("[s]⏎k=ティル⏎k2=ソé⏎; note⏎")},
        {"utf16_big_endian_file_written_as_such", utf16("[s]⏎k=1⏎", QStringConverter::Utf16BE), set("t", "k", "表"),
         "true", utf16("[s]⏎k=1⏎[t]⏎k=表⏎", QStringConverter::Utf16BE)},
        {"utf16_file_with_odd_byte_read", utf16("[s]⏎k=1⏎") + "x", getString("s", "k"), "1", {}},
        {"utf16_file_with_odd_byte_not_written", utf16("[s]⏎k=1⏎") + "x", set("s", "k", "2"), "false", {}},
    };
}

// Few NUL bytes are enough to recognise the order: in the row of mostly Japanese text they come
// from the two brackets, CR and LF alone. A write must leave a file that reads the same way
// afterwards. The last row adds a long value without any NUL byte, which would tip the decision,
// so it is refused.
std::vector<Row> utf16Rows() {
    return {
        // Without a mark, UTF-16 shows in its NUL bytes: every character below U+0100 has one, the second byte of
        // the unit in little-endian order, the first in big-endian order.
        {"utf16_file_without_mark_read", utf16WithoutMark("[s]⏎k=ティル⏎"), getString("s", "k"), "ティル", {}},
        {"utf16_big_endian_file_without_mark_read",
         utf16WithoutMark("[s]⏎k=ティル⏎", QStringConverter::Utf16BE),
         getString("s", "k"),
         "ティル",
         {}},
        {"utf16_file_without_mark_section_names", utf16WithoutMark("[ソ]⏎[表]⏎"), sectionNames(), "ソ|表||", {}},
        {"utf16_file_without_mark_written_without_mark", utf16WithoutMark("[s]⏎k=ティル⏎; note⏎"),
         set("s", "k2", "ソé"), "true", utf16WithoutMark("[s]⏎k=ティル⏎k2=ソé⏎; note⏎")},
        {"utf16_big_endian_file_without_mark_written_as_such", utf16WithoutMark("[s]⏎k=1⏎", QStringConverter::Utf16BE),
         set("t", "k", "表"), "true", utf16WithoutMark("[s]⏎k=1⏎[t]⏎k=表⏎", QStringConverter::Utf16BE)},
        {"utf16_file_without_mark_of_mostly_japanese_text", utf16WithoutMark("[ティルコネイルの門の行き先の名前]⏎"),
         set("ティルコネイルの門の行き先の名前", "門", "ソ表"), "true",
         utf16WithoutMark("[ティルコネイルの門の行き先の名前]⏎門=ソ表⏎")},
        {"utf16_file_without_mark_key_deleted", utf16WithoutMark("[s]⏎a=1⏎k=ティル⏎"), deleteKey("s", "a"), "true",
         utf16WithoutMark("[s]⏎k=ティル⏎")},
        {"utf16_file_without_mark_with_odd_byte_read",
         utf16WithoutMark("[s]⏎k=1⏎") + "x",
         getString("s", "k"),
         "1",
         {}},
        {"utf16_file_without_mark_with_odd_byte_not_written", utf16WithoutMark("[s]⏎k=1⏎") + "x", set("s", "k", "2"),
         "false", {}},
        {"utf16_file_without_mark_with_lone_surrogate_not_written",
         utf16WithoutMark("[s]⏎k=1⏎") + QByteArray("\x00\xD8", 2), set("t", "k", "2"), "false", {}},
        {"utf16_file_without_mark_change_that_would_make_it_read_otherwise_refused", utf16WithoutMark("表⏎[s]⏎k=1⏎"),
         set("s", "k", "ティルコネイルソ表ティルコネイルソ表ティルコネイルソ表ティルコネイル"), "false", {}},
    };
}

// Each row here turns on how a file without a mark is recognised, or on what a NUL byte does. A
// write is refused when the file would be recognised as another encoding afterwards.
std::vector<Row> undecidedRows() {
    // Deleting the line with ティル is allowed when plain ASCII remains, which reads the same either
    // way. It is refused when é remains, since a two-byte character alone would then be read as
    // code page 932. The other way round, 陟ｱ written in code page 932 would read back as 蠱.
    // Surrogates, overlong forms, values above U+10FFFF and a cut-off sequence are not valid
    // UTF-8, so one of them decides for code page 932.
    return {
        // NUL bytes as often in both places: no byte order can be told, so the file reads as bytes and is never
        // written.
        {"nul_bytes_of_both_orders_alike_read_as_bytes", kNulsOfBothOrders, getString("s", "k"), "v", {}},
        {"nul_bytes_of_both_orders_alike_not_written", kNulsOfBothOrders, set("s", "k", "1"), "false", {}},
        // Without a mark, a file that is UTF-8 throughout and holds a character of three or more bytes is UTF-8
        // and stays without a mark; every other such file is code page 932.
        {"utf8_file_without_mark_read", ini("[s]⏎k=ティル⏎"), getString("s", "k"), "ティル", {}},
        {"utf8_file_without_mark_section_names", ini("[ソ]⏎[表]⏎"), sectionNames(), "ソ|表||", {}},
        {"utf8_file_of_a_four_byte_character_read", ini("[s]⏎k=😀⏎"), getString("s", "k"), "😀", {}},
        {"utf8_file_without_mark_written_without_mark", ini("[s]⏎k=ティル⏎"), set("s", "k2", "ソé"), "true",
         ini("[s]⏎k=ティル⏎k2=ソé⏎")},
        {"utf8_file_without_mark_key_changed_in_place", ini("[Arbeit]⏎ティルコネイル=0⏎x=1⏎"),
         set("Arbeit", "ティルコネイル", "1"), "true", ini("[Arbeit]⏎ティルコネイル=1⏎x=1⏎")},
        {"utf8_file_without_mark_may_become_plain_ascii", ini("[s]⏎a=1⏎k=ティル⏎"), deleteKey("s", "k"), "true",
         ini("[s]⏎a=1⏎")},
        {"utf8_file_without_mark_keeps_its_last_wide_character_on_delete", ini("[s]⏎a=é⏎k=ティル⏎"),
         deleteKey("s", "k"), "false", {}},
        {"utf8_file_without_mark_keeps_its_last_wide_character_on_set", ini("[s]⏎a=é⏎k=ティル⏎"), set("s", "k", "x"),
         "false", {}},
        {"cp932_file_valid_as_utf8_without_wide_characters_read", ini("[s]⏎k=" CP_TE_XI "⏎"), getString("s", "k"),
         "ﾃｨ", {}},
        {"cp932_file_valid_as_utf8_without_wide_characters_written", ini("[s]⏎k=" CP_TE_XI "⏎"), set("s", "n", "表"),
         "true", ini("[s]⏎k=" CP_TE_XI "⏎n=" CP_HYO "⏎")},
        {"empty_file_written_as_cp932", QByteArray(), set("s", "k", "表"), "true", ini("[s]⏎k=" CP_HYO "⏎")},
        {"ascii_file_written_as_cp932", ini("[s]⏎k=1⏎"), set("s", "n", "表"), "true", ini("[s]⏎k=1⏎n=" CP_HYO "⏎")},
        {"utf8_and_cp932_lines_read_as_cp932", ini("[s]⏎a=ティル⏎b=" CP_SO "⏎"), getString("s", "b"), "ソ", {}},
        {"utf8_surrogate_makes_the_file_cp932", ini("[s]⏎x=\xED\xA0\x80⏎k=ティル⏎"), set("s", "n", "表"), "true",
         ini("[s]⏎x=\xED\xA0\x80⏎k=ティル⏎n=" CP_HYO "⏎")},
        {"utf8_overlong_form_makes_the_file_cp932", ini("[s]⏎x=\xE0\x80\xAF⏎k=ティル⏎"), set("s", "n", "表"), "true",
         ini("[s]⏎x=\xE0\x80\xAF⏎k=ティル⏎n=" CP_HYO "⏎")},
        {"utf8_beyond_10ffff_makes_the_file_cp932", ini("[s]⏎x=\xF4\x90\x80\x80⏎k=ティル⏎"), set("s", "n", "表"),
         "true", ini("[s]⏎x=\xF4\x90\x80\x80⏎k=ティル⏎n=" CP_HYO "⏎")},
        {"utf8_cut_off_at_the_end_makes_the_file_cp932", QByteArray("[s]\r\nk=ティル\r\nx=\xE3\x83"), set("s", "n", "表"),
         "true", QByteArray("[s]\r\nk=ティル\r\nx=\xE3\x83\r\nn=" CP_HYO "\r\n")},
        {"cp932_write_that_would_pass_for_utf8_refused", ini("[s]⏎k=1⏎"), set("s", "n", "陟ｱ"), "false", {}},
        {"cp932_new_file_that_would_pass_for_utf8_not_written", std::nullopt, set("s", "k", "陟ｱ"), "false", {}},
        {"cp932_value_that_passes_for_utf8_read_as_cp932", ini("[s]⏎k=" CP_LOOKS_UTF8 "⏎" CP_SO "=1⏎"),
         getString("s", "k"), "陟ｱ", {}},
        {"cp932_delete_that_would_leave_utf8_refused", ini("[a]⏎k=" CP_SO "⏎[b]⏎k=ティル⏎"), deleteSection("a"),
         "false", {}},
        {"bom_file_with_bytes_that_are_no_utf8_stays_utf8", ini(UTF8_BOM "[s]⏎x=" CP_SO "⏎"), set("s", "n", "表"),
         "true", ini(UTF8_BOM "[s]⏎x=" CP_SO "⏎n=表⏎")},
        {"nul_byte_ends_a_value", QByteArray("[s]\r\nk=a\0b\r\n", 12), getString("s", "k"), "a", {}},
        {"nul_byte_ends_a_section_line",
         QByteArray("[s]\r\nk=a\0b\r\n\0x\r\nz=1\r\n", 21),
         getSection("s"),
         "k=a|z=1||",
         {}},
    };
}

// The whole table, group after group.
const std::vector<Row>& rows() {
    // The lambda runs at the first call only; later calls get the same table by reference.
    static const std::vector<Row> table = [] {
        std::vector<Row> all;
        // A new group of rows has to be named in this list, or its rows compile but do not run.
        for (const auto& group : {readingRows(), integerRows(), sectionRows(), writingRows(), deletionRows(), textRows(),
                                  byteOrderMarkRows(), utf16Rows(), undecidedRows()}) {
            all.insert(all.end(), group.begin(), group.end());
        }
        return all;
    }();
    return table;
}

// Without this, a failure would print the raw bytes of the row. It has to stay in the namespace of
// Row to be found.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class ProfileTable : public ::testing::TestWithParam<Row> {};

TEST_P(ProfileTable, Row) {
    const Row& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Horaweld.ini");
    // A row without before starts with no file at all, while an empty QByteArray creates an empty
    // one; the engine must cope with both.
    if (row.before) writeFileBytes(path, *row.before);

    EXPECT_EQ(perform(row.call, path), u8(row.result));

    // Three outcomes are possible: the file given in after, the unchanged file from before, or
    // still no file when the row has neither.
    if (row.after) {
        EXPECT_EQ(readFileBytes(path), *row.after);
    } else if (row.before) {
        EXPECT_EQ(readFileBytes(path), *row.before);
    } else {
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // The file is expected when it was there before or the call had to create it. Any other entry
    // would be a leftover of the write, whether that write succeeded or was refused.
    EXPECT_EQ(folderEntries(dir.path()), row.before || row.after ? QStringList{"Horaweld.ini"} : QStringList{})
        << "no temporary file is left behind";
}

// The row's name is used as the test's suffix, so a single rule can be picked by name with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Behaviour, ProfileTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------------------
// Where the systems' code page 932 differ. Windows' own conversion is the reference there; glibc's iconv adds
// one-way mappings for characters of the JIS standard that the code page holds under other characters (the yen
// sign as the backslash byte, the wave dash as the full-width tilde), and Windows maps single bytes that glibc
// leaves undefined. Everything else (every double-byte character both ways, the user-defined area, the
// duplicates of the vendor's extensions) is the same on both.

struct Cp932Difference {
    const char* name;
    const char* text;    // UTF-8
    QByteArray posix;    // the bytes written on POSIX systems
    QByteArray windows;  // the bytes written on Windows
};

// The first nine characters have bytes on POSIX systems but become a question mark on Windows; for
// the last three it is the other way round. The yen sign shows why this matters: on POSIX systems
// it is stored as 0x5C, the same byte as a backslash.
const Cp932Difference kEncodingDifferences[] = {
    {"yen_sign", "\u00A5", "\x5C", "?"},
    {"overline", "\u203E", "\x7E", "?"},
    {"wave_dash", "\u301C", "\x81\x60", "?"},
    {"minus_sign", "\u2212", "\x81\x7C", "?"},
    {"double_vertical_line", "\u2016", "\x81\x61", "?"},
    {"em_dash", "\u2014", "\x81\x5C", "?"},
    {"cent_sign", "\u00A2", "\x81\x91", "?"},
    {"pound_sign", "\u00A3", "\x81\x92", "?"},
    {"not_sign", "\u00AC", "\x81\xCA", "?"},
    {"control_0080", "\u0080", "?", "\x80"},
    {"private_use_f8f0", "\uF8F0", "?", "\xA0"},
    {"private_use_f8f3", "\uF8F3", "?", "\xFF"},
};

void PrintTo(const Cp932Difference& c, std::ostream* os) { *os << c.name; }

class Cp932Differences : public ::testing::TestWithParam<Cp932Difference> {};

// Creates a new file with one value, which makes it code page 932, and compares the bytes with the
// column of the system the test was built for.
TEST_P(Cp932Differences, WrittenAsTheSystemMapsThem) {
    const Cp932Difference& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Horaweld.ini");
    // The write has to succeed even for a character without a mapping: a question mark in its
    // place is no error.
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), u8(c.text), path));
#ifdef _WIN32
    const QByteArray expected = c.windows;
#else
    const QByteArray expected = c.posix;
#endif
    EXPECT_EQ(readFileBytes(path), ini("[s]⏎k=") + expected + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cp932, Cp932Differences, ::testing::ValuesIn(kEncodingDifferences),
                         [](const ::testing::TestParamInfo<Cp932Difference>& info) {
                             return std::string(info.param.name);
                         });

// The single byte 0x80 is U+0080 to Windows and no character to glibc.
TEST(Cp932Differences, SingleByte80) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Horaweld.ini");
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and the letter b is one.
    writeFileBytes(path, ini("[s]⏎k=a\x80"
                             "b⏎"));
    QString value;
    settings::GetPrivateProfileString("s", "k", "", value, 32767, path);
#ifdef _WIN32
    EXPECT_EQ(value, u8("a\u0080b"));
#else
    // The neighbours a and b must survive: the byte is replaced on its own and does not swallow
    // the letter after it as a trail byte.
    EXPECT_EQ(value, u8("a\uFFFDb"));
#endif
}

// ---------------------------------------------------------------------------------------------------------------
// Lengths count bytes; cuts fall on bytes.

class ProfileBytes : public ProfileFileTest {};

// The returned length is not the length of the string: two characters of two bytes each give 4,
// while the value itself has two. Callers must not use it as an index into the text.
TEST_F(ProfileBytes, LengthCountsCp932Bytes) {
    writeFileBytes(path, ini("[s]⏎k=" CP_SO CP_HYO "⏎"));
    QString value;
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 32767, path), 4u);
    EXPECT_EQ(value, u8("ソ表"));
}

TEST_F(ProfileBytes, LengthCountsUtf8BytesInUtf8File) {
    // The same text with and without a mark must give the same lengths; the three bytes of the
    // mark do not count, and the wide characters alone let the second file be read as UTF-8.
    for (const QByteArray& mark : {QByteArray(UTF8_BOM), QByteArray()}) {
        SCOPED_TRACE(mark.isEmpty() ? "without a mark" : "with the mark");
        writeFileBytes(path, mark + ini("[s]⏎k=ソ表⏎"));
        QString value;
        EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 32767, path), 6u);
        EXPECT_EQ(value, u8("ソ表"));
        // Five bytes: ソ and the first two of the three bytes of 表, which decode as replacement characters.
        EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 6, path), 5u);
        // Decoders may put one or two replacement characters for the two bytes left over, so only
        // the first is checked, along with the absence of the whole character.
        EXPECT_TRUE(value.startsWith(u8("ソ\uFFFD")) && !value.contains(u8("表"))) << value.toStdString();
    }
}

TEST_F(ProfileBytes, ValueOpeningWithFeffInBomFileKeepsIt) {
    writeFileBytes(path, ini(UTF8_BOM "[s]⏎k=" UTF8_BOM "v⏎"));
    QString value;
    // U+FEFF takes three bytes in UTF-8 and v takes one. Only the mark at the start of the file is
    // removed, so the same character at the start of a value stays.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 32767, path), 4u);
    EXPECT_EQ(value, QString(QChar(0xFEFF)) + QChar(u'v'));
}

TEST_F(ProfileBytes, LengthOfDefaultCountsCp932Bytes) {
    QString value;
    // There is no file here, so the default is used. It loses its two blanks first and is then
    // counted as code page 932, which gives two bytes for 表.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", u8("表  "), value, 32767, path), 2u);
    EXPECT_EQ(value, u8("表"));
}

TEST_F(ProfileBytes, CutFallsOnBytesBeforeDecoding) {
    writeFileBytes(path, ini("[s]⏎k=" CP_SO CP_HYO "x⏎"));
    QString value;
    // Three bytes fit a buffer of four: ソ and the lead byte of 表, which alone decodes as U+FFFD.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 4, path), 3u);
    EXPECT_EQ(value, u8("ソ\uFFFD"));
    // One byte less and the cut falls between the characters, so ソ comes out whole without a
    // replacement character.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 3, path), 2u);
    EXPECT_EQ(value, u8("ソ"));
}

TEST_F(ProfileBytes, TinyBuffers) {
    writeFileBytes(path, ini("[s]⏎k=abc⏎"));
    QString value = "unchanged";
    // A buffer of one byte has room for the closing NUL alone, so the old text must be replaced by
    // an empty one.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 1, path), 0u);
    EXPECT_EQ(value, QString());
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", value, 0, path), 0u);
    // A default is cut like a stored value: a buffer of four holds abc and the closing NUL.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "missing", "abcdef", value, 4, path), 3u);
    EXPECT_EQ(value, "abc");
}

TEST_F(ProfileBytes, SectionCountsBytesAndKeepsWholeElements) {
    writeFileBytes(path, ini("[s]⏎a=1⏎b=" CP_SO "⏎"));
    QString buffer;
    // "a=1\0" and "b=ソ\0" (five bytes) and the final NUL: ten bytes.
    EXPECT_EQ(settings::GetPrivateProfileSection("s", buffer, 10, path), 9u);
    EXPECT_EQ(shownList(buffer), u8("a=1|b=ソ||"));
    // With one byte less the second element no longer fits. It is left out whole rather than cut,
    // so a list does not end in half a line as a single value may end in half a character.
    EXPECT_EQ(settings::GetPrivateProfileSection("s", buffer, 9, path), 4u);
    EXPECT_EQ(shownList(buffer), "a=1||");
    EXPECT_EQ(settings::GetPrivateProfileSection("s", buffer, 1, path), 0u);
    EXPECT_EQ(shownList(buffer), "|");
}

TEST_F(ProfileBytes, SectionNamesCountBytes) {
    writeFileBytes(path, ini("[" CP_SO "]⏎[ab]⏎"));
    QString buffer;
    // Each name counts with its NUL: two bytes for ソ plus one, and two for ab plus one.
    EXPECT_EQ(settings::GetPrivateProfileSectionNames(buffer, 32767, path), 6u);
    EXPECT_EQ(shownList(buffer), u8("ソ|ab||"));
}

// ---------------------------------------------------------------------------------------------------------------
// Bad files, huge files and failed writes.

class ProfileRobustness : public ProfileBytes {};

TEST_F(ProfileRobustness, BinaryGarbageIsReadAndWrittenAsTextLines) {
    // The fixed seed gives the same bytes in every run and on every system, as the standard
    // defines the sequence of mt19937, so a failure can be repeated.
    std::mt19937 random(20050721);
    QByteArray garbage(64 * 1024, '\0');
    for (char& c : garbage) c = char(random() & 0xFF);
    writeFileBytes(path, garbage);

    QString buffer;
    // The key is not in the garbage, so the default "0" with its single byte comes back.
    EXPECT_EQ(settings::GetPrivateProfileString("Setting", "Adjust", "0", buffer, 32767, path), 1u);
    settings::GetPrivateProfileSectionNames(buffer, 32767, path);
    // The explicit length is needed, since a view made from the literal alone would end at its
    // first NUL.
    const QStringView listEnd(u"\0\0", 2);
    // A well-formed list is either a single NUL or has its first pair of NULs at the very end; a
    // pair further ahead would hide the rest from a reader.
    EXPECT_TRUE(buffer == QStringView(u"\0", 1) || buffer.indexOf(listEnd) == buffer.size() - 2)
        << "the list is well formed";

    ASSERT_TRUE(settings::WritePrivateProfileString("Setting", QString("Adjust"), QString("1.5"), path));
    // The lines written use the garbage's first line end; one goes first when the garbage does not end with one.
    qsizetype firstEnd = 0;
    while (garbage[firstEnd] != '\r' && garbage[firstEnd] != '\n') ++firstEnd;
    // A leading LF means LF, a CR followed by LF means CR LF, and a CR with anything else after it
    // means CR. The order of the tests matters, because a CR has to be looked at together with its
    // successor.
    const QByteArray eol = garbage[firstEnd] == '\n' ? "\n" : garbage.mid(firstEnd, 2) == "\r\n" ? "\r\n" : "\r";
    const bool endsWithLineEnd = garbage.endsWith('\r') || garbage.endsWith('\n');
    EXPECT_EQ(readFileBytes(path),
              garbage + (endsWithLineEnd ? QByteArray() : eol) + "[Setting]" + eol + "Adjust=1.5" + eol)
        << "the garbage stays byte for byte";
    // The new section is found behind 64 KiB of noise, so the bytes ahead of it do not stop the
    // search.
    EXPECT_EQ(settings::GetPrivateProfileInt("Setting", "Adjust", 7, path), 1);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Horaweld.ini"});
}

TEST_F(ProfileRobustness, FileOfNulBytes) {
    writeFileBytes(path, QByteArray(4096, '\0'));
    QString buffer;
    EXPECT_EQ(settings::GetPrivateProfileSectionNames(buffer, 32767, path), 0u);
    EXPECT_EQ(settings::GetPrivateProfileInt("s", "k", 7, path), 7);
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("v"), path));
    // The NUL bytes form one line without an end, so a CR LF is added before the new section. It
    // is CR LF because the file shows no line end of its own.
    EXPECT_EQ(readFileBytes(path), QByteArray(4096, '\0') + ini("⏎[s]⏎k=v⏎"));
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "", buffer, 32767, path), 1u);
    EXPECT_EQ(buffer, "v");
}

TEST_F(ProfileRobustness, TenMegabyteFile) {
    QByteArray big = ini("[MoonGate]⏎");
    // The size ends the loop, not a number of lines, so the file is at least 10 MiB whatever the
    // lengths of the names.
    for (int i = 0; big.size() < 10 * 1024 * 1024; ++i) big += "gate" + QByteArray::number(i) + "=name\r\n";
    big += ini("[Setting]⏎Adjust=1.5⏎");
    writeFileBytes(path, big);

    // The key lies behind the large section, which shows that the buffer size limits what is
    // returned and not how far the file is read.
    EXPECT_EQ(settings::GetPrivateProfileInt("Setting", "Adjust", 7, path), 1);
    QString buffer;
    const uint32_t placed = settings::GetPrivateProfileSection("MoonGate", buffer, 32767, path);
    // One byte of the 32767 has to stay free for the final NUL, which the returned count leaves
    // out.
    EXPECT_LE(placed, 32766u);
    // Each element is ten characters and a NUL, so two make 22. The length is given because the
    // literal holds NULs.
    EXPECT_TRUE(buffer.startsWith(QStringView(u"gate0=name\0gate1=name\0", 22)));
    ASSERT_TRUE(settings::WritePrivateProfileString("Setting", QString("Top"), QString("15"), path));
    // Setting is the last section and its lines are all complete, so the new key is simply added
    // at the end and the 10 MiB before it stay the same.
    EXPECT_EQ(readFileBytes(path), big + "Top=15\r\n");
}

TEST_F(ProfileRobustness, TenMegabyteLineWithoutLineEnds) {
    // One line of 10 MiB with a NUL and an equals sign inside. It stands ahead of any section, so
    // it is not a key, and the write only closes it with a CR LF before the new section.
    QByteArray big(10 * 1024 * 1024, 'x');
    big[100] = '\0';
    big[200] = '=';
    writeFileBytes(path, big);
    QString buffer;
    EXPECT_EQ(settings::GetPrivateProfileSectionNames(buffer, 32767, path), 0u);
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("v"), path));
    EXPECT_EQ(readFileBytes(path), big + ini("⏎[s]⏎k=v⏎"));
}

TEST_F(ProfileRobustness, MissingFileReadsDefaults) {
    QString buffer;
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "d", buffer, 32767, path), 1u);
    EXPECT_EQ(buffer, "d");
    EXPECT_EQ(settings::GetPrivateProfileInt("s", "k", -1, path), -1);
    // Sections and section names have no default to fall back on, so a missing file gives 0 here.
    EXPECT_EQ(settings::GetPrivateProfileSection("s", buffer, 32767, path), 0u);
    EXPECT_EQ(settings::GetPrivateProfileSectionNames(buffer, 32767, path), 0u);
    EXPECT_FALSE(QFileInfo::exists(path)) << "reads never create the file";
}

TEST_F(ProfileRobustness, ParentIsRegularFileWriteFails) {
    const QString parent = dir.filePath("notAFolder");
    writeFileBytes(parent, "plain file");
    // The path leads through a regular file, so neither the file nor a temporary one beside it can
    // be created.
    const QString impossible = parent + "/Horaweld.ini";
    EXPECT_FALSE(settings::WritePrivateProfileString("s", QString("k"), QString("v"), impossible));
    EXPECT_EQ(readFileBytes(parent), "plain file");
    QString buffer;
    // Reading such a path is no error: it gives the default, just as a missing file does.
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "d", buffer, 32767, impossible), 1u);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"notAFolder"});
}

TEST_F(ProfileRobustness, MissingFolderWriteFails) {
    const QString impossible = dir.filePath("missing/Horaweld.ini");
    EXPECT_FALSE(settings::WritePrivateProfileString("s", QString("k"), QString("v"), impossible));
    // The engine does not create folders; the caller has to see to it that the folder exists.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{});
}

TEST_F(ProfileRobustness, FolderInPlaceOfFileWriteFails) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Horaweld.ini"));
    EXPECT_FALSE(settings::WritePrivateProfileString("s", QString("k"), QString("v"), path));
    // Deleting fails here too, although deleting from a missing file succeeds. Something that
    // cannot be read as a file is not treated as absent.
    EXPECT_FALSE(settings::WritePrivateProfileString("s", std::nullopt, std::nullopt, path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Horaweld.ini"});
    QString buffer;
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "d", buffer, 32767, path), 1u);
}

TEST_F(ProfileRobustness, EmptyFileNameWriteFails) {
    // A write without a file name reports failure, and the read below falls back to its default as
    // for a missing file.
    EXPECT_FALSE(settings::WritePrivateProfileString("s", QString("k"), QString("v"), QString()));
    QString buffer;
    EXPECT_EQ(settings::GetPrivateProfileString("s", "k", "d", buffer, 32767, QString()), 1u);
}

// Also when the program runs as root, whom permissions do not stop.
TEST_F(ProfileRobustness, ReadOnlyFileWriteFails) {
    writeFileBytes(path, ini("[s]⏎k=1⏎"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // On POSIX systems replacing a file by renaming needs rights on the folder and not on the
    // file, so the old file's own permissions would not stop it. The refusal therefore has to come
    // from a check of the file itself.
    EXPECT_FALSE(settings::WritePrivateProfileString("s", QString("k"), QString("2"), path));
    EXPECT_EQ(readFileBytes(path), ini("[s]⏎k=1⏎"));
}

// ---------------------------------------------------------------------------------------------------------------
// Atomic replacement.

class ProfileAtomicWrite : public ProfileBytes {};

TEST_F(ProfileAtomicWrite, LeavesNoTemporaryFile) {
    writeFileBytes(path, ini("[s]⏎k=1⏎"));
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("2"), path));
    ASSERT_TRUE(settings::WritePrivateProfileString("t", QString("k"), QString("3"), path));
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), std::nullopt, path));
    ASSERT_TRUE(settings::WritePrivateProfileString("t", std::nullopt, std::nullopt, path));
    // The four writes change k, add the section t, delete k and delete t, so only the header of s
    // remains. Each of them replaces the file, and a temporary file left by any of them would show
    // in the next check.
    EXPECT_EQ(readFileBytes(path), ini("[s]⏎"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Horaweld.ini"});
}

TEST_F(ProfileAtomicWrite, RemovesTemporaryFilesOnlyOfDeadWriters) {
    writeFileBytes(path, ini("[s]⏎k=1⏎"));
    // Both leftovers have names of the form the engine gives, two numbers after tmp. Nothing but
    // the lock tells the abandoned one from the one in use.
    const QString dead = dir.filePath(".Horaweld.ini.tmp-4242-7");
    const QString live = dir.filePath(".Horaweld.ini.tmp-4243-0");
    writeFileBytes(dead, "half a fil");
    writeFileBytes(live, "being writ");
    writeFileBytes(dir.filePath(".Horaweld.ini.tmp-mine"), "x");  // not a name the engine gives
    writeFileBytes(dir.filePath(".Other.ini.tmp-1-2"), "x");      // another file's
    // A writer that is still at work holds a lock on its temporary file.
    QFile liveWriter(live);
    ASSERT_TRUE(liveWriter.open(QIODevice::ReadOnly));
    ASSERT_TRUE(LockAsWriterAtWork(liveWriter));

    // An ordinary write also does the clearing up; there is no separate call for it.
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("2"), path));
    EXPECT_EQ(readFileBytes(path), ini("[s]⏎k=2⏎"));
    // Only the unlocked file with a fitting name is gone. The locked one, the one with an
    // unfitting name and the one that belongs to another settings file must all stay.
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{".Horaweld.ini.tmp-4243-0", ".Horaweld.ini.tmp-mine",
                                                      ".Other.ini.tmp-1-2", "Horaweld.ini"}));
}

TEST_F(ProfileAtomicWrite, ReplacesTheFileInsteadOfRewritingIt) {
    const QByteArray old = ini("[s]⏎k=1⏎");
    writeFileBytes(path, old);
    FileIdentity before;
    {
        // The reader lives only in this block. It must be closed before the write, because on
        // Windows an open file cannot be replaced and the write would fail.
        const OpenReader reader(path);
        ASSERT_TRUE(reader.isOpen());
        before = reader.identity();
    }
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("2"), path));
    const OpenReader now(path);
    // The old and the new file exist side by side until the rename, so the new one cannot have
    // been given the identity of the old.
    EXPECT_NE(before, now.identity()) << "a new file was renamed over the old one";
    EXPECT_EQ(readFileBytes(path), ini("[s]⏎k=2⏎"));
}

// A reader that holds the file open while it is written: on POSIX systems it keeps seeing all of the old file,
// and the new one takes the name; Windows replaces no file that is open (even shared for deletion), so there
// the write fails and leaves the file whole, as a full disk would.
TEST_F(ProfileAtomicWrite, ReaderHoldingTheFileSeesOneWholeFile) {
    const QByteArray old = ini("[s]⏎k=1⏎");
    writeFileBytes(path, old);
    OpenReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    // The result is kept and checked further down, because it differs between the systems while
    // what the reader sees must not.
    const bool written = settings::WritePrivateProfileString("s", QString("k"), QString("2"), path);
    // Reads through the handle opened before the write, so a file rewritten in place would show
    // here as new or mixed content.
    EXPECT_EQ(reader.readAll(), old);
#ifdef _WIN32
    EXPECT_FALSE(written);
    EXPECT_EQ(readFileBytes(path), old);
#else
    EXPECT_TRUE(written);
    EXPECT_EQ(readFileBytes(path), ini("[s]⏎k=2⏎"));
#endif
    // Holds on both systems: where the replacement fails, the temporary file has to be removed as
    // well.
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Horaweld.ini"});
}

TEST_F(ProfileAtomicWrite, HandEditSeenByNextRead) {
    ASSERT_TRUE(settings::WritePrivateProfileString("Setting", QString("Adjust"), QString("1.5"), path));
    QString value;
    settings::GetPrivateProfileString("Setting", "Adjust", "0", value, 32767, path);
    EXPECT_EQ(value, "1.5");
    // The file changes behind the engine's back. The next reads must give -3, as text and as a
    // number, so nothing may be remembered from the write or the first read.
    writeFileBytes(path, ini("[Setting]⏎Adjust=-3⏎"));
    settings::GetPrivateProfileString("Setting", "Adjust", "0", value, 32767, path);
    EXPECT_EQ(value, "-3");
    EXPECT_EQ(settings::GetPrivateProfileInt("Setting", "Adjust", 0, path), -3);
    // Even the removal of the file has to be noticed: the next read gives the default and not the
    // last value seen.
    QFile::remove(path);
    settings::GetPrivateProfileString("Setting", "Adjust", "0", value, 32767, path);
    EXPECT_EQ(value, "0");
}

}  // namespace
