// clsIniFile over the real settings engine and a temporary folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "settings/clsIniFile.h"
#include "support/FileBytes.h"

// Readable failure messages for Qt's strings (found by argument-dependent lookup).
static void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toHex(' ').toStdString() << '"'; }
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// Puts each element in quotes of its own, so that blanks and empty elements show in a failure
// message.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& s : list) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

namespace {

// The code page 932 texts are macros so that they can be joined to neighbouring literals. The join
// also ends a hex escape, which would otherwise take in any hex digit that follows it.
#define CP_TIRCONNAIL "\x83\x65\x83\x42\x83\x8B\x83\x52\x83\x6C\x83\x43\x83\x8B"  // ティルコネイル
#define CP_SO "\x83\x5C"                                                          // ソ, trail byte '\'
#define CP_HYO "\x95\x5C"                                                         // 表, trail byte '\'

// Replaces the sign ⏎ by CR LF in the raw bytes, so code page 932 bytes pass through undecoded.
// The text ends at its first NUL byte.
QByteArray crlf(const char* text) {
    QByteArray bytes(text);
    bytes.replace("⏎", "\r\n");
    return bytes;
}

QString u8(const char* text) { return QString::fromUtf8(text); }

class clsIniFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Names the file without creating it; it exists once writeFile or a successful SetString has
    // run.
    QString path() const { return dir.filePath("Horaweld.ini"); }

    void writeFile(const QByteArray& bytes) const { writeFileBytes(path(), bytes); }
    QByteArray readFile() const { return readFileBytes(path()); }

    // One access, as every caller makes it: a fresh object, FileName, Section.
    clsIniFile open(const QString& section) const {
        clsIniFile ini;
        ini.FileName(path());
        ini.Section(section);
        return ini;
    }

    QTemporaryDir dir;
};

TEST_F(clsIniFileTest, NewObjectHoldsTwoEmptyStrings) {
    const clsIniFile ini;
    EXPECT_EQ(ini.FileName(), QString());
    EXPECT_EQ(ini.Section(), QString());
}

TEST_F(clsIniFileTest, FileNameAndSectionReadBackWhatWasWritten) {
    clsIniFile ini;
    ini.FileName("/some/folder/Horaweld.ini");
    ini.Section("Setting");
    EXPECT_EQ(ini.FileName(), "/some/folder/Horaweld.ini");
    EXPECT_EQ(ini.Section(), "Setting");
    ini.Section("MoonGate");
    EXPECT_EQ(ini.Section(), "MoonGate");
}

// GetString, one row per rule.
struct GetStringCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    QByteArray file;
    const char* key;
    const char* strDefault;
    const char* expected;
};

void PrintTo(const GetStringCase& row, std::ostream* os) { *os << row.name; }

// Joins the temporary folder of clsIniFileTest with a row of the table as parameter.
class clsIniFileGetString : public clsIniFileTest, public ::testing::WithParamInterface<GetStringCase> {};

TEST_P(clsIniFileGetString, Row) {
    writeFile(GetParam().file);
    EXPECT_EQ(open("Setting").GetString(u8(GetParam().key), u8(GetParam().strDefault)), u8(GetParam().expected));
}

// An empty value gives the default here, although GetPrivateProfileString itself returns it as
// empty. Trailing blanks of a default are cut, so "0  " comes back as "0", but a default of
// nothing but blanks comes back as it was given.
INSTANTIATE_TEST_SUITE_P(
    Rules, clsIniFileGetString,
    ::testing::Values(
        GetStringCase{"value_read", crlf("[Setting]⏎Adjust=1.5⏎"), "Adjust", "0", "1.5"},
        GetStringCase{"missing_key_gives_default", crlf("[Setting]⏎"), "Adjust", "0", "0"},
        GetStringCase{"missing_section_gives_default", crlf("[Other]⏎Adjust=3⏎"), "Adjust", "0", "0"},
        GetStringCase{"empty_value_gives_default", crlf("[Setting]⏎BackColor=⏎"), "BackColor", "FFFFFF", "FFFFFF"},
        GetStringCase{"blank_value_gives_default", crlf("[Setting]⏎BackColor=   ⏎"), "BackColor", "x", "x"},
        GetStringCase{"platform_trims_default", crlf("[Setting]⏎"), "Adjust", "0  ", "0"},
        GetStringCase{"default_of_blanks_only_comes_back_whole", crlf("[Setting]⏎"), "Adjust", "  ", "  "},
        GetStringCase{"key_ignores_case", crlf("[setting]⏎ADJUST=-1.5⏎"), "Adjust", "0", "-1.5"},
        GetStringCase{"japanese_value_read_whole", crlf("[Setting]⏎Name=" CP_TIRCONNAIL "⏎"), "Name", "",
                      "ティルコネイル"},
        GetStringCase{"japanese_value_with_backslash_trail_bytes", crlf("[Setting]⏎Name=" CP_SO CP_HYO "⏎"), "Name", "",
                      "ソ表"},
        GetStringCase{"japanese_key", crlf("[Setting]⏎" CP_TIRCONNAIL "=0101⏎"), "ティルコネイル", "", "0101"}),
    [](const ::testing::TestParamInfo<GetStringCase>& info) { return std::string(info.param.name); });

TEST_F(clsIniFileTest, GetStringCutsLongJapaneseValueOnBytes) {
    // 20000 double-byte characters: the 32767-byte buffer holds 32766 bytes, which are 16383 whole characters.
    QByteArray value;
    for (int i = 0; i < 20000; ++i) value += CP_SO;
    writeFile("[Setting]\r\nName=" + value + "\r\n");
    // The cut falls between two characters because 32766 is even, so no replacement character
    // closes the value.
    EXPECT_EQ(open("Setting").GetString("Name", ""), QString(16383, QChar(u'ソ')));
}

TEST_F(clsIniFileTest, GetIntegerReadsLeadingWholeNumber) {
    writeFile(crlf("[Setting]⏎Adjust=1.5⏎AlwaysOnTop=1⏎ConfirmTop=-1⏎Empty=⏎Text=abc⏎"));
    clsIniFile ini = open("Setting");
    EXPECT_EQ(ini.GetInteger("Adjust", 9), 1);
    EXPECT_EQ(ini.GetInteger("AlwaysOnTop", 0), 1);
    EXPECT_EQ(ini.GetInteger("ConfirmTop", 5), -1);
    EXPECT_EQ(ini.GetInteger("Missing", -1), -1);
    // An empty value counts as missing and gives the default, while a text without a leading
    // number counts as 0, as the next line shows.
    EXPECT_EQ(ini.GetInteger("Empty", 780), 780);
    EXPECT_EQ(ini.GetInteger("Text", 780), 0);
}

TEST_F(clsIniFileTest, SetStringCreatesFileAndReportsSuccess) {
    EXPECT_TRUE(open("Setting").SetString("Adjust", "1.5"));
    EXPECT_TRUE(open("Setting").SetString("AlwaysOnTop", "1"));
    // The second write to Adjust changes its line in place, so Adjust stays ahead of AlwaysOnTop
    // in the file.
    EXPECT_TRUE(open("Setting").SetString("Adjust", "3"));
    EXPECT_EQ(readFile(), crlf("[Setting]⏎Adjust=3⏎AlwaysOnTop=1⏎"));
}

TEST_F(clsIniFileTest, SetStringReportsFailureOnImpossiblePath) {
    writeFile(crlf("[Setting]⏎"));
    clsIniFile ini;
    ini.FileName(path() + "/Horaweld.ini");  // the parent is a regular file
    ini.Section("Setting");
    EXPECT_FALSE(ini.SetString("Adjust", "1.5"));
    ini.FileName(dir.filePath("no-such-folder/Horaweld.ini"));
    EXPECT_FALSE(ini.SetString("Adjust", "1.5"));
    // A failed write must not create the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no-such-folder")));
    EXPECT_EQ(readFile(), crlf("[Setting]⏎"));
}

TEST_F(clsIniFileTest, JapaneseRoundTripInCodePage932) {
    EXPECT_TRUE(open("Arbeit").SetString(u8("ティルコネイル"), "0101010101010"));
    EXPECT_TRUE(open("Arbeit").SetString(u8("ソ表"), u8("表ソ")));
    // Comparing bytes and then reading back checks both directions; a wrong code page used both
    // ways would pass the reading alone. The trail bytes equal to a backslash must come through as
    // they are.
    EXPECT_EQ(readFile(), crlf("[Arbeit]⏎" CP_TIRCONNAIL "=0101010101010⏎" CP_SO CP_HYO "=" CP_HYO CP_SO "⏎"));
    EXPECT_EQ(open("Arbeit").GetString(u8("ティルコネイル"), ""), "0101010101010");
    EXPECT_EQ(open("Arbeit").GetString(u8("ソ表"), ""), u8("表ソ"));
}

// The section MoonGate has 21 lines, twenty numbered ones and g=Alpha=Beta. It lies between two
// other sections, so a deletion that takes too much shows on either side.
const QByteArray kMoonGate = crlf(
    "[Setting]⏎Adjust=0⏎[MoonGate]⏎1=Tir Chonaill⏎2=Dunbarton⏎3=Bangor⏎4=Emain Macha⏎5=Ceo⏎6=Dugald⏎7=Sen Mag⏎"
    "8=Taillteann⏎9=Tara⏎10=Abb Neagh⏎11=Rano⏎12=Connous⏎13=Physis⏎14=Courcle⏎15=Zardine⏎16=Raspa⏎17=Qilla⏎"
    "18=Belvast⏎19=Osna Sail⏎20=Port Cobh⏎g=Alpha=Beta⏎[Arbeit]⏎Check=0⏎");

TEST_F(clsIniFileTest, EnumSectionStringReturnsEachLineWhole) {
    writeFile(kMoonGate);
    QStringList lines;
    EXPECT_EQ(open("MoonGate").EnumSectionString(lines), 21);
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines.first(), "1=Tir Chonaill");
    EXPECT_EQ(lines[19], "20=Port Cobh");
    EXPECT_EQ(lines.last(), "g=Alpha=Beta") << "the name is the text after the first '='";
}

TEST_F(clsIniFileTest, EnumSectionStringReplacesLargerArrayByExactlyTheElements) {
    writeFile(crlf("[MoonGate]⏎a=1⏎b=2⏎"));
    // The list starts longer than the result, so elements left over from before would show.
    QStringList lines{"x", "y", "z", "w", "v"};
    EXPECT_EQ(open("MoonGate").EnumSectionString(lines), 2);
    EXPECT_EQ(lines, (QStringList{"a=1", "b=2"}));
}

TEST_F(clsIniFileTest, EmptyMoonGateSectionCountsZeroAndLeavesArray) {
    writeFile(crlf("[MoonGate]⏎[Setting]⏎Adjust=0⏎"));
    // With a count of 0 the caller's list keeps its old elements, so callers have to go by the
    // returned count and not by the size of the list.
    QStringList lines{"keep", "me"};
    EXPECT_EQ(open("MoonGate").EnumSectionString(lines), 0);
    EXPECT_EQ(lines, (QStringList{"keep", "me"}));
}

TEST_F(clsIniFileTest, MissingSectionOrFileCountsZeroAndLeavesArray) {
    writeFile(crlf("[Setting]⏎Adjust=0⏎"));
    QStringList lines{"keep"};
    EXPECT_EQ(open("MoonGate").EnumSectionString(lines), 0);
    EXPECT_EQ(lines, QStringList{"keep"});
    clsIniFile missing;
    missing.FileName(dir.filePath("absent.ini"));
    missing.Section("MoonGate");
    EXPECT_EQ(missing.EnumSectionString(lines), 0);
    EXPECT_EQ(missing.EmnumSection(lines), 0);
    EXPECT_EQ(lines, QStringList{"keep"});
}

TEST_F(clsIniFileTest, EnumSectionStringReturnsTheElementsThatFitTheBuffer) {
    // 5000 lines of 10 bytes: each takes 11 bytes with its NUL; 2978 fit with the final NUL in 32767.
    QByteArray file = "[MoonGate]\r\n";
    // The padding to four digits gives every line the same length. 2978 lines take 32758 bytes and
    // the final NUL makes 32759; one more line would need 32770, over the 32767 of the buffer.
    // Counting from 0, the last one that fits is k2977.
    for (int i = 0; i < 5000; ++i) file += "k" + QByteArray::number(i).rightJustified(4, '0') + "=abcd\r\n";
    writeFile(file);
    QStringList lines;
    EXPECT_EQ(open("MoonGate").EnumSectionString(lines), 2978);
    ASSERT_EQ(lines.size(), 2978);
    EXPECT_EQ(lines.last(), "k2977=abcd");
}

TEST_F(clsIniFileTest, EmnumSectionListsSectionNames) {
    writeFile(kMoonGate);
    QStringList names{"old"};
    // The names come from the whole file, so the empty Section does not matter here. The old
    // element of the list is replaced.
    EXPECT_EQ(open("").EmnumSection(names), 3);
    EXPECT_EQ(names, (QStringList{"Setting", "MoonGate", "Arbeit"}));
}

TEST_F(clsIniFileTest, DeleteSectionWithEmptyNameUsesSectionAndHandsItBack) {
    writeFile(kMoonGate);
    clsIniFile ini = open("MoonGate");
    // The name is passed in and out: when empty, it takes the object's Section and hands that name
    // back, so it has to be a variable.
    QString name;
    ini.DeleteSection(name);
    EXPECT_EQ(name, "MoonGate");
    EXPECT_EQ(readFile(), crlf("[Setting]⏎Adjust=0⏎[Arbeit]⏎Check=0⏎"));
}

TEST_F(clsIniFileTest, DeleteSectionWithNameLeavesItAndSectionAlone) {
    writeFile(kMoonGate);
    clsIniFile ini = open("Setting");
    QString name = "MoonGate";
    ini.DeleteSection(name);
    EXPECT_EQ(name, "MoonGate");
    EXPECT_EQ(ini.Section(), "Setting");
    EXPECT_EQ(readFile(), crlf("[Setting]⏎Adjust=0⏎[Arbeit]⏎Check=0⏎"));
}

TEST_F(clsIniFileTest, DeleteKeyNameRemovesOnlyThatLine) {
    writeFile(crlf("[Setting]⏎Adjust=1.5⏎Top=0⏎"));
    clsIniFile ini = open("Setting");
    ini.DeleteKeyName("Adjust");
    // Deleting a key that does not exist changes nothing in the file.
    ini.DeleteKeyName("Missing");
    EXPECT_EQ(readFile(), crlf("[Setting]⏎Top=0⏎"));
    EXPECT_EQ(ini.GetString("Adjust", "0"), "0");
}

TEST_F(clsIniFileTest, SectionMayChangeBetweenCalls) {
    writeFile(crlf("[Setting]⏎Check=5⏎[Arbeit]⏎Check=1⏎"));
    clsIniFile ini = open("Setting");
    EXPECT_EQ(ini.GetInteger("Check", 0), 5);
    // The object keeps its FileName, and the new section holds for reads and writes from here on.
    // Both sections have a key Check, so a mix-up would show.
    ini.Section("Arbeit");
    EXPECT_EQ(ini.GetInteger("Check", 0), 1);
    EXPECT_TRUE(ini.SetString("Check", "0"));
    EXPECT_EQ(readFile(), crlf("[Setting]⏎Check=5⏎[Arbeit]⏎Check=0⏎"));
}

TEST_F(clsIniFileTest, HandEditSeenByNextRead) {
    clsIniFile ini = open("Setting");
    EXPECT_TRUE(ini.SetString("ForeColor", "FF0000"));
    EXPECT_EQ(ini.GetString("ForeColor", ""), "FF0000");
    // The same object wrote FF0000 and read it back. It must still see this change from outside,
    // so values may not be kept between calls.
    writeFile(crlf("[Setting]⏎ForeColor=00FF00⏎"));
    EXPECT_EQ(ini.GetString("ForeColor", ""), "00FF00");
}

}  // namespace
