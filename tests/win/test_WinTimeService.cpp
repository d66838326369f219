// What the strip's clock mark makes of the Windows Time service: only a service set to follow nothing, or one that
// runs and follows a server or the domain, says anything about the clock.
#include <gtest/gtest.h>

#include <QString>
#include <optional>

#include "platform/win/TimeService.h"

namespace {

TEST(WindowsTimeService, StateDecidesTheSyncMark) {
    struct Case {
        const char* what;
        std::optional<bool> running;
        const char* type;
        bool known;
        bool synchronised;
    };
    const Case cases[] = {
        {"running, following a server", true, "NTP", true, true},
        {"running, following the domain", true, "NT5DS", true, true},
        {"running, following either", true, "AllSync", true, true},
        {"the type in another case, with blanks", true, " ntp ", true, true},
        {"set to follow nothing", true, "NoSync", true, false},
        {"set to follow nothing, stopped", false, "NoSync", true, false},
        {"set to follow nothing, the service unknown", std::nullopt, "NoSync", true, false},
        {"stopped between its runs", false, "NTP", false, false},
        {"no such service", std::nullopt, "NTP", false, false},
        {"no type stored", true, "", false, false},
        {"a type Windows does not know", true, "Sometimes", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::ClockSync sync = platform::win::timeServiceSync(c.running, QString::fromLatin1(c.type));
        EXPECT_EQ(sync.known, c.known);
        EXPECT_EQ(sync.synchronised, c.synchronised);
        EXPECT_EQ(sync.maxErrorMicroseconds, 0);
    }
}

}  // namespace
