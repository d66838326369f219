/*
 * Passes each screen query to the given desktop; both queries report a failure through the same
 * message before they answer.
 */
#include "common/modCommonScreen.h"

#include <QString>

namespace {

void reportFailedQuery(const platform::Desktop& desktop) {
    desktop.ShowCriticalMessage(QStringLiteral("SystemParametersInfo関数取得に失敗しました。"));
}

}  // namespace

platform::RECT GetWorkArea(const platform::Desktop& desktop) {
    platform::RECT area{};
    if (desktop.QueryWorkArea(area)) return area;
    reportFailedQuery(desktop);
    // A fresh rectangle, so nothing a failed query may have left in area reaches the caller.
    return platform::RECT{};
}

int32_t GetCaptionHeight(const platform::Desktop& desktop) {
    int32_t height = 0;
    if (desktop.QueryCaptionHeight(height)) return height;
    reportFailedQuery(desktop);
    return 0;
}
