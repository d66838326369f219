#include "common/modCommonScreen.h"

#include <QString>

namespace {

void reportFailedQuery() {
    platform::ShowCriticalMessage(QStringLiteral("SystemParametersInfo関数取得に失敗しました。"));
}

}  // namespace

platform::RECT GetWorkArea() {
    platform::RECT area{};
    if (platform::QueryWorkArea(area)) return area;
    reportFailedQuery();
    return platform::RECT{};
}

int32_t GetCaptionHeight() {
    int32_t height = 0;
    if (platform::QueryCaptionHeight(height)) return height;
    reportFailedQuery();
    return 0;
}
