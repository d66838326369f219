#include <gtest/gtest.h>

#include <QFile>

#include "alerts/AlertSettings.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"

namespace {

using alerts::AlertChoice;

TEST(AlertLead, ReadsANumberOfMinutesHeldToItsBounds) {
    struct Case {
        const char* text;
        int16_t lead;
    };
    const Case cases[] = {
        {"", 3},     {"abc", 3},  {"42A9", 3}, {"nan", 3},  {"5", 5},   {" 7 ", 7},   {"+4", 4}, {"0", 0},
        {"60", 60},  {"-1", 0},   {"-0.4", 0}, {"61", 60},  {"1e9", 60}, {"inf", 60}, {"-inf", 0},
        {"2.5", 2},  {"3.5", 4},  {"59.6", 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alerts::leadFromText(QString::fromLatin1(c.text)), c.lead) << '"' << c.text << '"';
    }
}

class AlertSettings : public SettingsFolderTest {};

TEST_F(AlertSettings, MissingSectionGivesTheDefaults) {
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=0\r\n");
    const AlertChoice choice = alerts::readAlertChoice(folder);
    EXPECT_TRUE(choice.watched.isEmpty());
    EXPECT_EQ(choice.lead, 3);
    EXPECT_TRUE(choice.atOpening);
    EXPECT_FALSE(choice.sound);
}

// A bad lead reads as its default or bound, and reading leaves the file as it was.
TEST_F(AlertSettings, ABadLeadIsReadWithoutRewritingTheFile) {
    for (const char* text : {"many", "-5", "600"}) {
        const QByteArray bytes = QByteArray("[Alert]\r\nLead=") + text + "\r\nSound=1\r\n";
        writeFileBytes(iniPath(), bytes);
        const AlertChoice choice = alerts::readAlertChoice(folder);
        EXPECT_EQ(choice.lead, QByteArray(text) == "many" ? 3 : QByteArray(text) == "-5" ? 0 : 60) << text;
        EXPECT_TRUE(choice.sound);
        EXPECT_EQ(readFileBytes(iniPath()), bytes);
    }
}

// Names of any characters come back as they were written, beside names the program never wrote (a hand edit in
// another spelling of the key, a name no longer in the list), and the rest of the file keeps its bytes.
TEST_F(AlertSettings, WatchedNamesSurviveARoundTrip) {
    const QByteArray before = "; my settings\r\n[Setting]\r\nAdjust=4.5\r\n[MoonGate]\r\nA=ソ表\r\n"
                              "[Alert]\r\n watch7 = \x83\x65\x83\x42\x83\x8B \r\nWatch2=Gone\r\n";
    writeFileBytes(iniPath(), before);
    const QStringList names = {
        QStringLiteral("a=b"),          QStringLiteral("x,y;z"),   QStringLiteral("ソ表"),
        QStringLiteral("  blanks at both ends  "), QStringLiteral("\"quoted\""), QStringLiteral("'single'"),
        QStringLiteral(";semicolon"),   QStringLiteral("[section]"), QStringLiteral("ダンバートン=2"),
    };
    for (const QString& name : names) ASSERT_TRUE(alerts::storeWatched(folder, name, true)) << name.toStdString();
    // Storing a name again adds nothing.
    ASSERT_TRUE(alerts::storeWatched(folder, names[0], true));

    const AlertChoice choice = alerts::readAlertChoice(folder);
    QStringList expected = {QStringLiteral("ティル"), QStringLiteral("Gone")};
    expected += names;
    EXPECT_EQ(choice.watched, expected);

    const QByteArray after = readFileBytes(iniPath());
    EXPECT_TRUE(after.startsWith(before.left(before.indexOf("[Alert]"))));
    // Code page 932 in the file: ソ and 表 end in the byte of a backslash.
    EXPECT_TRUE(after.contains("=\"\x83\x5C\x95\x5C\"\r\n"));
    EXPECT_TRUE(after.contains("Watch1=\"a=b\"\r\n"));
    EXPECT_TRUE(after.contains("watch7 = \x83\x65\x83\x42\x83\x8B \r\nWatch2=Gone\r\n"));

    // Unwatching removes the one key; the others stay.
    ASSERT_TRUE(alerts::storeWatched(folder, QStringLiteral("x,y;z"), false));
    ASSERT_TRUE(alerts::storeWatched(folder, QStringLiteral("ティル"), false));
    expected.removeAll(QStringLiteral("x,y;z"));
    expected.removeAll(QStringLiteral("ティル"));
    EXPECT_EQ(alerts::readAlertChoice(folder).watched, expected);
    // A freed number is used again.
    ASSERT_TRUE(alerts::storeWatched(folder, QStringLiteral("new"), true));
    EXPECT_TRUE(readFileBytes(iniPath()).contains("Watch3=\"new\"\r\n")) << readFileBytes(iniPath()).toStdString();
}

TEST_F(AlertSettings, ChoicesAreWrittenAtOnceAndReadBack) {
    ASSERT_TRUE(alerts::storeLead(folder, 17));
    ASSERT_TRUE(alerts::storeAtOpening(folder, false));
    ASSERT_TRUE(alerts::storeSound(folder, true));
    EXPECT_EQ(readFileBytes(iniPath()), QByteArray("[Alert]\r\nLead=17\r\nAtOpening=0\r\nSound=1\r\n"));
    const AlertChoice choice = alerts::readAlertChoice(folder);
    EXPECT_EQ(choice.lead, 17);
    EXPECT_FALSE(choice.atOpening);
    EXPECT_TRUE(choice.sound);
}

TEST_F(AlertSettings, AReadOnlyFileIsLeftAsItWasAndEveryStoreSaysSo) {
    const QByteArray bytes = "[Alert]\r\nWatch1=\"P1\"\r\nLead=5\r\n";
    writeFileBytes(iniPath(), bytes);
    ASSERT_TRUE(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(alerts::storeWatched(folder, QStringLiteral("P2"), true));
    EXPECT_FALSE(alerts::storeWatched(folder, QStringLiteral("P1"), false));
    EXPECT_FALSE(alerts::storeLead(folder, 9));
    EXPECT_FALSE(alerts::storeSound(folder, true));
    EXPECT_FALSE(alerts::storeAtOpening(folder, false));
    EXPECT_EQ(readFileBytes(iniPath()), bytes);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The openings announced: read as written, entries that cannot be read left out (a hand edit, another program's
// text), and each store replaces the whole list and nothing else in the file.
TEST_F(AlertSettings, AnnouncedOpeningsAreReadAndReplacedWhole) {
    using alerts::Announcement;
    using alerts::NoticeKind;
    writeFileBytes(iniPath(), "[Setting]\r\nAdjust=4.5\r\n[Alert]\r\nWatch1=\"P17\"\r\n"
                              "Announced= 812345:lead , x:open,812346:open,7:close,:lead,9:,-3:lead,12:open:lead,"
                              "99999999999999999999:open\r\nLead=5\r\n");
    const std::vector<Announcement> read = alerts::readAnnounced(folder);
    const std::vector<Announcement> expected = {
        {812345, NoticeKind::BeforeOpening}, {812346, NoticeKind::Open}, {-3, NoticeKind::BeforeOpening}};
    EXPECT_EQ(read, expected);

    ASSERT_TRUE(alerts::storeAnnounced(folder, {{812350, NoticeKind::Open}, {812351, NoticeKind::BeforeOpening}}));
    EXPECT_EQ(readFileBytes(iniPath()), QByteArray("[Setting]\r\nAdjust=4.5\r\n[Alert]\r\nWatch1=\"P17\"\r\n"
                                                   "Announced=812350:open,812351:lead\r\nLead=5\r\n"));
    const std::vector<Announcement> back = {{812350, NoticeKind::Open}, {812351, NoticeKind::BeforeOpening}};
    EXPECT_EQ(alerts::readAnnounced(folder), back);

    // A value far longer than any run writes is read no further than a run needs.
    QByteArray many = "[Alert]\r\nAnnounced=";
    for (int i = 0; i < 5000; ++i) many += QByteArray::number(i) + ":open,";
    writeFileBytes(iniPath(), many + "\r\n");
    EXPECT_LE(alerts::readAnnounced(folder).size(), 16U);
    writeFileBytes(iniPath(), "[Alert]\r\nLead=5\r\n");
    EXPECT_TRUE(alerts::readAnnounced(folder).empty());
}

}  // namespace
