#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "alerts/AlertPlan.h"
#include "moongate/Schedule.h"
#include "support/GateMoments.h"

namespace {

using alerts::AlertChoice;
using alerts::AlertPlan;
using alerts::Notice;
using alerts::NoticeKind;
using Opening = moongate::GateOpening;

// Four gates from any moment reach further than the longest lead and the open gate together.
constexpr int16_t kRows = 4;

QStringList placeNames(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names << QStringLiteral("P%1").arg(i);
    return names;
}

struct Heard {
    double at;
    Notice notice;
};

// Runs a plan from `from` to `to` the way the strip does: it sleeps until the next moment the plan names and
// gives what is due then. The strip wakes every second whatever the plan says, so the plan needs to see only a few
// gates ahead; here a wake every half hour stands for those.
std::vector<Heard> runPlan(double from, double to, float adjust, const QStringList& names, const AlertChoice& choice) {
    std::vector<Heard> heard;
    AlertPlan plan;
    const auto count = static_cast<int32_t>(names.size());
    plan.begin(from, moongate::openingsFrom(from, adjust, count, kRows), names, choice);
    double now = from;
    for (int guard = 0; guard < 10000; ++guard) {
        for (const Notice& notice : plan.due(now, moongate::openingsFrom(now, adjust, count, kRows), names, choice)) {
            heard.push_back({now, notice});
        }
        const double next = std::min(
            plan.nextMoment(now, moongate::openingsFrom(now, adjust, count, kRows), names, choice), now + 1800);
        if (!(next < to)) break;
        EXPECT_GT(next, now);
        now = next;
    }
    return heard;
}

struct Expected {
    double at;
    NoticeKind kind;
    double opens;
};

// The notices a plan that runs from `from` to `to` gives for the openings of the watched names, in order of time;
// those of gates opening at the end of the span or later are left out.
std::vector<Expected> expectedNotices(const std::vector<Opening>& openings, const QStringList& names,
                                      const AlertChoice& choice, double from, double to) {
    std::vector<Expected> expected;
    for (const Opening& o : openings) {
        if (!choice.watched.contains(names.at(o.destination)) || o.opens >= to - 1.0) continue;
        // A gate whose lead began before the run is announced as the run starts.
        if (choice.lead > 0) {
            expected.push_back({std::max(from, o.opens - choice.lead * 60.0), NoticeKind::BeforeOpening, o.opens});
        }
        if (choice.atOpening || choice.lead == 0) expected.push_back({o.opens, NoticeKind::Open, o.opens});
    }
    // With a lead longer than a gate's 36 minutes, the next gate's notice comes before this one opens.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Expected& a, const Expected& b) { return a.at < b.at; });
    return expected;
}

struct MomentCase {
    const char* what;
    int32_t year;
    int16_t month;
    int16_t day;
    double from;  // seconds since that day's midnight
    float adjust;
    int32_t count;
    const char* watched;  // one name
};

// The alert moments and their texts for every opening of a watched destination over a day and two hours (the
// openings themselves are checked against the strip in the gate's own tests); each row with the leads 0, 3 and 60,
// with and without the second notice.
TEST(AlertMoments, ComeBeforeAndAtEveryWatchedOpening) {
    const MomentCase cases[] = {
        {"reference day, no offset", 2005, 7, 21, 12.0 * 3600, 0.0F, 21, "P15"},
        {"a fractional offset", 2005, 7, 21, 3600.0, 4.37F, 21, "P3"},
        {"a large negative offset, across real midnight", 2005, 7, 21, 20.0 * 3600, -50000.0F, 21, "P8"},
        {"across real midnight late in a cycle of 21 days", 2024, 3, 9, 22.5 * 3600, 0.0F, 21, "P1"},
        {"five names: the destination comes again every five game days", 2005, 7, 28, 7200.0, 1.5F, 5, "P4"},
        {"one name: every gate is watched", 2010, 1, 1, 40000.0, -3.0F, 1, "P1"},
    };
    for (const MomentCase& c : cases) {
        const double from = localAt(c.year, c.month, c.day, c.from);
        const double to = from + 26.0 * 3600;
        const std::vector<Opening> openings = openingsIn(from, to, c.adjust, c.count);
        const QStringList names = placeNames(c.count);
        const QString watched = QString::fromLatin1(c.watched);
        SCOPED_TRACE(c.what);
        ASSERT_GE(openings.size(), 40U);

        for (const int16_t lead : {int16_t{0}, int16_t{3}, int16_t{60}}) {
            for (const bool atOpening : {true, false}) {
                SCOPED_TRACE(testing::Message() << "lead " << lead << (atOpening ? ", at opening too" : ""));
                AlertChoice choice;
                choice.watched = {watched};
                choice.lead = lead;
                choice.atOpening = atOpening;
                const std::vector<Expected> expected = expectedNotices(openings, names, choice, from, to);
                std::vector<Heard> heard = runPlan(from, to, c.adjust, names, choice);
                std::erase_if(heard, [to](const Heard& h) { return h.notice.opening.opens >= to - 1.0; });
                ASSERT_EQ(heard.size(), expected.size());
                for (size_t i = 0; i < heard.size(); ++i) {
                    EXPECT_NEAR(heard[i].at, expected[i].at, 0.02) << "notice " << i;
                    EXPECT_EQ(heard[i].notice.kind, expected[i].kind) << "notice " << i;
                    EXPECT_EQ(heard[i].notice.summary, QStringLiteral("ムーンゲート: ") + watched);
                    if (heard[i].notice.kind == NoticeKind::BeforeOpening && heard[i].at > from) {
                        EXPECT_TRUE(heard[i].notice.body.contains(QStringLiteral("（あと %1 分）").arg(lead)))
                            << heard[i].notice.body.toStdString();
                    }
                    if (heard[i].notice.kind == NoticeKind::Open) {
                        EXPECT_TRUE(heard[i].notice.body.startsWith(QStringLiteral("開門中、")));
                        EXPECT_TRUE(heard[i].notice.body.endsWith(QStringLiteral("（あと 18 分）")));
                    }
                }
            }
        }
    }
}

// A name that stands twice in the list is watched at both places: two openings a rotation apart, and with 21
// names and 40 gates a real day, each place itself comes about twice in 24 hours.
TEST(AlertMoments, ANameTwiceInTheListIsAnnouncedAtBothPlaces) {
    QStringList names = placeNames(21);
    names[4] = QStringLiteral("P1");
    AlertChoice choice;
    choice.watched = {QStringLiteral("P1")};
    choice.lead = 3;
    choice.atOpening = false;
    const double from = localAt(2005, 7, 21, 0.0);
    const std::vector<Heard> heard = runPlan(from, from + 86400.0, 0.0F, names, choice);
    std::vector<int16_t> places;
    for (const Heard& h : heard) places.push_back(h.notice.opening.destination);
    const std::vector<int16_t> seenPlaces = [&] {
        std::vector<int16_t> p;
        for (const Opening& o : openingsIn(from, from + 86400.0, 0.0F, 21)) {
            if (o.destination == 0 || o.destination == 4) p.push_back(o.destination);
        }
        return p;
    }();
    EXPECT_EQ(places, seenPlaces);
    EXPECT_GE(std::count(places.begin(), places.end(), int16_t{0}), 1);
    EXPECT_GE(std::count(places.begin(), places.end(), int16_t{4}), 1);
    EXPECT_GE(places.size(), 4U);
}

TEST(AlertMoments, NothingWatchedNamesNoMoment) {
    const QStringList names = placeNames(21);
    AlertPlan plan;
    AlertChoice choice;
    choice.watched = {QStringLiteral("not a destination")};
    const double now = localAt(2005, 7, 21, 43200.0);
    const auto openings = moongate::openingsFrom(now, 0.0F, 21, kRows);
    EXPECT_TRUE(std::isinf(plan.nextMoment(now, openings, names, choice)));
    EXPECT_TRUE(plan.due(now, openings, names, choice).empty());
    EXPECT_TRUE(moongate::openingsFrom(now, 0.0F, 0, kRows).empty()) << "an empty list has no openings";
}

// The texts, with the times the timetable shows: on 2005-07-21 with no offset the gate of game day 23 opens at
// 13:39 and closes at 13:57.
TEST(AlertTexts, SayTheTimesAndTheMinutesLeftRoundedUp) {
    const double day = localAt(2005, 7, 21, 0.0);
    const Opening opening = moongate::openingsFrom(day + 13 * 3600.0 + 30 * 60, 0.0F, 21, 1).at(0);
    ASSERT_NEAR(opening.opens, day + 13 * 3600.0 + 39 * 60, 1e-6);
    struct Case {
        const char* what;
        double now;  // seconds before the opening (negative: after it)
        const char* body;
    };
    const Case cases[] = {
        {"three minutes before", 180.0, "13:39 に開門（あと 3 分）、13:57 に閉門"},
        {"a tenth of a second late", 179.9, "13:39 に開門（あと 3 分）、13:57 に閉門"},
        {"two and a half minutes: rounded up", 150.0, "13:39 に開門（あと 3 分）、13:57 に閉門"},
        {"an hour before", 3600.0, "13:39 に開門（あと 60 分）、13:57 に閉門"},
        {"a moment before", 0.2, "13:39 に開門（あと 1 分）、13:57 に閉門"},
        {"at the opening", 0.0, "開門中、13:57 に閉門（あと 18 分）"},
        {"ten minutes into the opening", -600.0, "開門中、13:57 に閉門（あと 8 分）"},
        {"in its last seconds", -1079.0, "開門中、13:57 に閉門（あと 1 分）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Notice notice = alerts::noticeFor(opening, QStringLiteral("ダンバートン"), opening.opens - c.now);
        EXPECT_EQ(notice.summary, QStringLiteral("ムーンゲート: ダンバートン"));
        EXPECT_EQ(notice.body, QString::fromUtf8(c.body));
    }
}

// The times a notice names are those of the computer's clock, as in the timetable: with an offset the gate opens
// off the whole minute of the game clock's real day, and the notice names the minute the computer's clock shows
// then. With Adjust 266.37 the gate of game day 27 opens at 15:58:33 and closes at 16:16:33.
TEST(AlertTexts, NameTheComputersClockUnderAnOffset) {
    const double day = localAt(2005, 7, 21, 0.0);
    struct Case {
        float adjust;
        double from;  // seconds since midnight
        double opens;
        const char* before;  // three minutes before the opening
        const char* open;    // at the opening
    };
    const Case cases[] = {
        {0.0F, 13 * 3600.0 + 30 * 60, 13 * 3600.0 + 39 * 60, "13:39 に開門（あと 3 分）、13:57 に閉門",
         "開門中、13:57 に閉門（あと 18 分）"},
        {4.37F, 13 * 3600.0 + 30 * 60, 13 * 3600.0 + 39 * 60 - 4.37, "13:38 に開門（あと 3 分）、13:56 に閉門",
         "開門中、13:56 に閉門（あと 18 分）"},
        {266.37F, 15 * 3600.0 + 50 * 60, 16 * 3600.0 + 3 * 60 - 266.37, "15:58 に開門（あと 3 分）、16:16 に閉門",
         "開門中、16:16 に閉門（あと 18 分）"},
        {-3.0F, 13 * 3600.0 + 30 * 60, 13 * 3600.0 + 39 * 60 + 3, "13:39 に開門（あと 3 分）、13:57 に閉門",
         "開門中、13:57 に閉門（あと 18 分）"},
        {-59.5F, 13 * 3600.0 + 30 * 60, 13 * 3600.0 + 39 * 60 + 59.5, "13:39 に開門（あと 3 分）、13:57 に閉門",
         "開門中、13:57 に閉門（あと 18 分）"},
        {-60.5F, 13 * 3600.0 + 30 * 60, 13 * 3600.0 + 40 * 60 + 0.5, "13:40 に開門（あと 3 分）、13:58 に閉門",
         "開門中、13:58 に閉門（あと 18 分）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adjust);
        const Opening opening = moongate::openingsFrom(day + c.from, c.adjust, 21, 1).at(0);
        EXPECT_NEAR(opening.opens, day + c.opens, 1e-4);
        EXPECT_EQ(alerts::beforeOpeningBody(opening, opening.opens - 180.0), QString::fromUtf8(c.before));
        EXPECT_EQ(alerts::openBody(opening, opening.opens), QString::fromUtf8(c.open));
    }
}

// Offsets far beyond a day, as a hand-edited file can hold them (up to the largest single-precision value), are
// taken less whole real days, as the strip's clock takes them: a few openings of the day at hand, each named and
// timed, and a plan that runs with them. A value that is no number counts as no offset.
TEST(AlertOffsets, AHugeOffsetGivesOpeningsOfTheDayAtHand) {
    const float huge[] = {3.0e38F, -3.0e38F, 1.0e20F, -1.0e20F, 9.3e15F, -9.3e15F, 86400.0F * 1000.0F,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    const QStringList names = placeNames(21);
    AlertChoice choice;
    choice.watched = names;
    choice.lead = 60;
    const double now = localAt(2005, 7, 21, 43200.0);
    for (const float adjust : huge) {
        SCOPED_TRACE(adjust);
        const std::vector<Opening> openings = moongate::openingsFrom(now, adjust, 21, kRows);
        ASSERT_EQ(openings.size(), size_t{kRows});
        for (size_t i = 0; i < openings.size(); ++i) {
            const Opening& o = openings[i];
            EXPECT_GT(o.closes, now);
            EXPECT_LT(o.opens, now + kRows * 2160.0);
            EXPECT_NEAR(o.closes - o.opens, 1080.0, 1e-6);
            EXPECT_GE(o.destination, 0);
            EXPECT_LT(o.destination, 21);
            EXPECT_GE(o.openingShown, 0);
            EXPECT_LT(o.openingShown, 86400);
            EXPECT_EQ(o.closingShown, (o.openingShown + 1080) % 86400);
            if (i > 0) {
                EXPECT_EQ(o.gate, openings[i - 1].gate + 1);
                EXPECT_NEAR(o.opens - openings[i - 1].opens, 2160.0, 1e-6);
            }
        }
        AlertPlan plan;
        plan.begin(now, openings, names, choice);
        const double next = plan.nextMoment(now, openings, names, choice);
        EXPECT_GT(next, now);
        EXPECT_LT(next, now + 2 * 2160.0);
        const std::vector<Notice> due = plan.due(next, moongate::openingsFrom(next, adjust, 21, kRows), names, choice);
        // The lead of the next gates began before the run: they come at the first moment, with it.
        ASSERT_GE(due.size(), 1U);
        ASSERT_LE(due.size(), 3U);
        for (const Notice& notice : due) EXPECT_TRUE(notice.body.contains(QStringLiteral(" に閉門")));
    }
    const std::vector<Opening> none = moongate::openingsFrom(now, 0.0F, 21, kRows);
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(odd);
        const std::vector<Opening> openings = moongate::openingsFrom(now, odd, 21, kRows);
        ASSERT_EQ(openings.size(), none.size());
        for (size_t i = 0; i < none.size(); ++i) {
            EXPECT_EQ(openings[i].gate, none[i].gate);
            EXPECT_EQ(openings[i].opens, none[i].opens);
            EXPECT_EQ(openings[i].destination, none[i].destination);
        }
    }
}

// What the plan gives after the machine slept or the clock was set: for each case the plan starts at `start`,
// then the clock stands at each moment of `then` in turn (seconds from the watched gate's opening) and the kinds
// of the notices given there are recorded.
TEST(AlertSteps, PassedMomentsAreGivenOnceWhileTheGateIsOpen) {
    const QStringList names = placeNames(21);
    const double day = localAt(2005, 7, 21, 0.0);
    // The gate of game day 23 (P17) opens at 13:39 and closes at 13:57.
    const double opens = day + 13 * 3600.0 + 39 * 60;
    struct Case {
        const char* what;
        double start;  // from the opening
        std::vector<double> then;
        int16_t lead;
        bool atOpening;
        const char* heard;  // B: the notice before the opening, O: the open notice, -: nothing, one per moment
        const char* lastBody;
    };
    const Case cases[] = {
        {"slept through the lead, woke before the opening", -900, {-60, 0, 1}, 3, true, "BO-", nullptr},
        {"slept through the opening: one open notice", -900, {-600 + 900, 700, 1000}, 3, true, "O--", nullptr},
        {"slept through the opening, no second notice chosen", -900, {300, 600}, 3, false, "O-",
         "開門中、13:57 に閉門（あと 13 分）"},
        {"woke after the close: nothing", -900, {1200, 1080}, 3, true, "--", nullptr},
        {"the clock set back after both notices", -900, {-180, 0, -300, -180, 0, 10}, 3, true, "BO----", nullptr},
        {"started while the gate is open: that gate is not announced", 60, {120, 1000}, 3, true, "--", nullptr},
        {"started inside the lead: announced at once", -100, {-100, 0}, 3, true, "BO",
         "開門中、13:57 に閉門（あと 18 分）"},
        {"lead 0: one notice at the opening", -900, {0, 5}, 0, false, "O-", nullptr},
        {"lead 0 with the second notice chosen: still one", -900, {0, 5}, 0, true, "O-", nullptr},
        {"woke ninety seconds before the opening", -900, {-90}, 3, true, "B",
         "13:39 に開門（あと 2 分）、13:57 に閉門"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlertChoice choice;
        choice.watched = {QStringLiteral("P17")};
        choice.lead = c.lead;
        choice.atOpening = c.atOpening;
        AlertPlan plan;
        const auto at = [&](double t) { return moongate::openingsFrom(opens + t, 0.0F, 21, kRows); };
        ASSERT_EQ(names.at(at(-900).at(0).destination), QStringLiteral("P17"));
        plan.begin(opens + c.start, at(c.start), names, choice);
        QString heard;
        QString lastBody;
        for (const double t : c.then) {
            const std::vector<Notice> due = plan.due(opens + t, at(t), names, choice);
            ASSERT_LE(due.size(), 1U);
            heard += due.empty() ? QLatin1Char('-')
                                 : QLatin1Char(due[0].kind == NoticeKind::BeforeOpening ? 'B' : 'O');
            if (!due.empty()) lastBody = due[0].body;
        }
        EXPECT_EQ(heard, QString::fromLatin1(c.heard));
        if (c.lastBody) {
            EXPECT_EQ(lastBody, QString::fromUtf8(c.lastBody));
        }
    }
}

// What a run announced, handed to the next one: for each case a first plan runs at the moments of `first`
// (seconds from the watched gate's opening), a second one starts at `restart` with what the first announced and
// runs at the moments of `then`; the kinds of the second plan's notices are recorded as above.
TEST(AlertMemory, ANewRunGivesNoNoticeTheLastOneGave) {
    const QStringList names = placeNames(21);
    const double day = localAt(2005, 7, 21, 0.0);
    const double opens = day + 13 * 3600.0 + 39 * 60;
    struct Case {
        const char* what;
        std::vector<double> first;
        const char* announced;  // the first plan's announcements, B or O per opening
        double restart;
        std::vector<double> then;
        const char* heard;
    };
    const Case cases[] = {
        {"the lead given: only the notice at the opening comes", {-900, -180}, "B", -100, {-100, -50, 0, 5}, "--O-"},
        {"both given: nothing comes", {-180, 0}, "O", -100, {-100, 0, 300}, "---"},
        {"nothing given yet: both come", {-900}, "", -170, {-170, 0}, "BO"},
        {"the gate closed since: the next run forgets it", {-180, 0}, "", 1100, {1100}, "-"},
        {"started in the open gate: passed over, not announced", {60, 300}, "", -100, {-100, 0}, "BO"},
    };
    AlertChoice choice;
    choice.watched = {QStringLiteral("P17")};
    const auto at = [&](double t) { return moongate::openingsFrom(opens + t, 0.0F, 21, kRows); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlertPlan first;
        first.begin(opens + c.first.front(), at(c.first.front()), names, choice);
        for (const double t : c.first) first.due(opens + t, at(t), names, choice);
        const std::vector<alerts::Announcement> announced = first.announced(opens + c.restart);
        QString kinds;
        for (const alerts::Announcement& a : announced) {
            kinds += QLatin1Char(a.kind == NoticeKind::Open ? 'O' : 'B');
            EXPECT_EQ(a.gate, at(-900).at(0).gate);
        }
        EXPECT_EQ(kinds, QString::fromLatin1(c.announced));

        AlertPlan second;
        second.begin(opens + c.restart, at(c.restart), names, choice);
        second.remember(announced, at(c.restart));
        QString heard;
        for (const double t : c.then) {
            const std::vector<Notice> due = second.due(opens + t, at(t), names, choice);
            ASSERT_LE(due.size(), 1U);
            heard += due.empty() ? QLatin1Char('-')
                                 : QLatin1Char(due[0].kind == NoticeKind::BeforeOpening ? 'B' : 'O');
        }
        EXPECT_EQ(heard, QString::fromLatin1(c.heard));
    }
    // What names no opening at hand (a gate long closed, or one of another offset) changes nothing.
    AlertPlan plan;
    plan.begin(opens - 900, at(-900), names, choice);
    plan.remember({{at(-900).at(0).gate - 40, NoticeKind::Open}, {at(-900).at(0).gate + 100, NoticeKind::Open}},
                  at(-900));
    EXPECT_TRUE(plan.announced(opens - 900).empty());
    EXPECT_EQ(plan.due(opens - 180, at(-180), names, choice).size(), 1U);
}

// Each watched opening adds at most two moments to the strip's wake-ups: over a day with three destinations
// watched, the plan names exactly the moments at which it gives a notice.
TEST(AlertSteps, AtMostTwoMomentsPerWatchedOpening) {
    const QStringList names = placeNames(21);
    AlertChoice choice;
    choice.watched = {QStringLiteral("P2"), QStringLiteral("P9"), QStringLiteral("P20")};
    choice.lead = 5;
    const double from = localAt(2005, 7, 21, 100.0);
    AlertPlan plan;
    plan.begin(from, moongate::openingsFrom(from, 0.0F, 21, kRows), names, choice);
    int32_t moments = 0;
    int32_t notices = 0;
    std::vector<int64_t> gates;
    for (double now = from; now < from + 86400.0;) {
        const auto openings = moongate::openingsFrom(now, 0.0F, 21, kRows);
        for (const Notice& notice : plan.due(now, openings, names, choice)) {
            ++notices;
            if (gates.empty() || gates.back() != notice.opening.gate) gates.push_back(notice.opening.gate);
        }
        const double named = plan.nextMoment(now, openings, names, choice);
        const double next = std::min(named, now + 1800);
        if (!(next < from + 86400.0)) break;
        if (named == next) ++moments;
        now = next;
    }
    EXPECT_EQ(moments, notices);
    EXPECT_EQ(notices, 2 * static_cast<int32_t>(gates.size()));
    EXPECT_GE(gates.size(), 5U);
}

}  // namespace
