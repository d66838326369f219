// The running game clock: one place that holds the offset, stores every new one and announces it.
#include <gtest/gtest.h>

#include <vector>

#include "clock/GameClock.h"
#include "clock/RunningClock.h"

namespace {

TEST(RunningClock, ANewOffsetIsHeldStoredOnceAndAnnouncedAfterTheStore) {
    struct Case {
        const char* what;
        bool fileTakesIt;
    };
    for (const Case c : {Case{"stored", true}, Case{"refused by the file", false}}) {
        SCOPED_TRACE(c.what);
        std::vector<float> stored;
        RunningClock clock([&](float adjust) {
            stored.push_back(adjust);
            return c.fileTakesIt;
        });
        std::vector<size_t> storesWhenAnnounced;
        QObject::connect(&clock, &RunningClock::adjusted, [&] { storesWhenAnnounced.push_back(stored.size()); });

        clock.loadAdjust(4.37F);
        EXPECT_EQ(clock.Adjust(), 4.37F);
        EXPECT_TRUE(stored.empty()) << "the offset read at start-up is not written back";
        EXPECT_TRUE(storesWhenAnnounced.empty());

        EXPECT_EQ(clock.setAdjust(clock.Adjust() - kAdjustStep), c.fileTakesIt);
        // Refused or not, the clock runs on the new offset.
        EXPECT_EQ(clock.Adjust(), 4.37F - 1.5F);
        EXPECT_EQ(stored, std::vector<float>{4.37F - 1.5F});
        EXPECT_EQ(storesWhenAnnounced, std::vector<size_t>{1});
    }
}

}  // namespace
