/*
 * Checks how the entries of the MoonGate section become two lists of names, one for the strip and
 * one for the timetable. The first tests pass entries straight to destinationNames; the last
 * writes a Horaweld.ini into a temporary folder and lets readDestinations fetch them. Both lists
 * keep the entries' order, so the same position means the same entry in each.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "moongate/Destinations.h"
#include "support/FileBytes.h"

namespace {

using moongate::destinationNames;
using moongate::readDestinations;

// The strip and the timetable read an entry with a second "=" each their own way.
TEST(MoongateNames, TheStripTakesTheSecondPieceTheTimetableTheWholeRest) {
    struct Case {
        const char* entry;
        const char* strip;
        const char* timetable;
    };
    // "g=Alpha=Beta" splits into g, Alpha and Beta: the strip takes Alpha, the timetable
    // everything after the first "=". An entry without "=" is a name as a whole.
    const Case cases[] = {
        {"01=ティルコネイル", "ティルコネイル", "ティルコネイル"},
        {"g=Alpha=Beta", "Alpha", "Alpha=Beta"},
        {"g=Alpha=Beta=Gamma", "Alpha", "Alpha=Beta=Gamma"},
        {"g==Beta", "", "=Beta"},
        {"key=", "", ""},
        {"=Alpha", "Alpha", "Alpha"},
        {"no equals sign", "no equals sign", "no equals sign"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const moongate::DestinationNames names = destinationNames({QString::fromUtf8(c.entry)});
        // A list with one name is expected even where that name is empty, as for "key=": the entry
        // keeps its position.
        EXPECT_EQ(names.strip, QStringList{QString::fromUtf8(c.strip)});
        EXPECT_EQ(names.whole, QStringList{QString::fromUtf8(c.timetable)});
    }
}

// Both readings keep the rotation's 21 entries, in file order; duplicates stay separate positions.
TEST(MoongateNames, BothReadingsKeepTheFirstTwentyOne) {
    QStringList entries;
    // arg() replaces both places marked %1, giving "1=P1" to "25=P25", four more than are kept.
    for (int i = 1; i <= 25; ++i) entries << QStringLiteral("%1=P%1").arg(i);
    const moongate::DestinationNames names = destinationNames(entries);
    for (const QStringList* list : {&names.strip, &names.whole}) {
        ASSERT_EQ(list->size(), 21);
        EXPECT_EQ(list->front(), QStringLiteral("P1"));
        EXPECT_EQ(list->back(), QStringLiteral("P21"));
    }
    const moongate::DestinationNames twice = destinationNames({QStringLiteral("a=X"), QStringLiteral("b=X")});
    // The extra brackets keep the macro from taking the comma in the braces as one between its
    // arguments.
    EXPECT_EQ(twice.strip, (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    EXPECT_EQ(twice.whole, (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
    EXPECT_TRUE(destinationNames({}).strip.isEmpty());
}

// The section as the file holds it at the moment of reading: each read sees an edit made since the last one.
TEST(MoongateNames, ReadFromTheSettingsFileAsItIsNow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("Horaweld.ini");
    struct Case {
        const char* what;
        QByteArray bytes;  // empty: no file
        QStringList strip;
        QStringList whole;
    };
    // The entries end at the next section header, and a line without "=" still counts as one.
    const Case cases[] = {
        {"no settings file", "", {}, {}},
        {"no MoonGate section", "[Setting]\r\nAdjust=0\r\n", {}, {}},
        {"an empty section", "[MoonGate]\r\n[Setting]\r\n", {}, {}},
        {"entries in file order, each read both ways",
         "[Setting]\r\nAdjust=0\r\n[MoonGate]\r\nb=Second\r\ng=Alpha=Beta\r\nJust a name\r\n[Arbeit]\r\nCheck=0\r\n",
         {"Second", "Alpha", "Just a name"},
         {"Second", "Alpha=Beta", "Just a name"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous row's file, so that a row without bytes really runs without a
        // file.
        QFile::remove(file);
        if (!c.bytes.isEmpty()) writeFileBytes(file, c.bytes);
        const moongate::DestinationNames names = readDestinations(folder);
        EXPECT_EQ(names.strip, c.strip);
        EXPECT_EQ(names.whole, c.whole);
    }
}

}  // namespace
