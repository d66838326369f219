/*
 * Holds the part-time job timetable of each town and the hours the user has ticked, and words the
 * announcement for an hour. createArbeitTimetables fills g_Arbeit, one object a town, and
 * Initialize joins the built-in shop codes with the flags stored under the town's name. SetCheck
 * takes new ticks from a list and writes them back; Announce reads the same slots. Initialize has
 * to come first, since it sets the name that serves as the settings key.
 */
#include "arbeit/clsArbeit.h"

#include <utility>

#include "common/modCommon.h"

// Region n stands at index n - 1. The pointers are null before createArbeitTimetables and after
// releaseArbeitTimetables.
std::array<std::unique_ptr<clsArbeit>, kTownCount> g_Arbeit;

namespace {

// These names are also the keys the ticks are stored under, so changing one cuts it off from the
// ticks already stored.
constexpr std::array<const char*, kTownCount> kTownNames = {
    "ティルコネイル", "トゥガルドアイル", "ダンバートン", "バンホール", "イメンマハ",
};

// The shop codes of every game hour 6..18 (rows) and town, regions 1..kTownCount (columns).
constexpr const char* kTimetable[ArbeitSchedule::UBound - ArbeitSchedule::LBound + 1][kTownCount] = {
    {"薬", "---", "薬", "---", "雑薬衣"},     // 6
    {"羊宿雑", "木", "官雑衣", "---", "花"},  // 7
    {"---", "---", "---", "---", "---"},      // 8
    {"---", "---", "---", "---", "---"},      // 9
    {"---", "---", "---", "---", "---"},      // 10
    {"---", "---", "---", "堀", "---"},       // 11
    {"食聖鍛", "---", "食聖", "聖鍛", "食"},  // 12
    {"---", "---", "書", "---", "---"},       // 13
    {"---", "---", "---", "---", "---"},      // 14
    {"---", "---", "武", "---", "武"},        // 15
    {"---", "---", "---", "---", "---"},      // 16
    {"---", "---", "---", "---", "---"},      // 17
    {"---", "---", "---", "---", "---"},      // 18
};

// Shop codes and their shop names, in the order in which they are expanded.
constexpr std::pair<const char*, const char*> kShops[] = {
    {"薬", "ヒーラーの家"}, {"羊", "羊飼いの少年"}, {"宿", "旅館"}, {"雑", "雑貨屋"}, {"食", "食料品店"},
    {"聖", "聖堂"},         {"鍛", "鍛冶屋"},       {"木", "伐採"}, {"官", "組合"},   {"衣", "衣料品店"},
    {"書", "書店"},         {"武", "武器屋"},       {"堀", "採掘"},
};

// Marks an hour without a job in the timetable.
const QString& noJob() {
    static const QString text = QStringLiteral("---");
    return text;
}

// A town outside the five has empty slots, which offer no job either.
bool offersJob(const ArbeitSlot& slot) { return !slot.ShopCodes.isEmpty() && slot.ShopCodes != noJob(); }

const QString& arbeitSection() {
    static const QString text = QStringLiteral("Arbeit");
    return text;
}

}  // namespace

QString arbeitTownName(int32_t region) {
    if (region < 1 || region > kTownCount) return {};
    return QString::fromUtf8(kTownNames[static_cast<size_t>(region - 1)]);
}

// Puts slashes between the codes, then swaps each for its shop name: "食聖" becomes "食/聖" and then
// "食料品店/聖堂". The "---" mark would come out as "-/-/-", so Announce rules it out beforehand.
QString ExpandShopCodes(const QString& code) {
    QString joined;
    switch (code.size()) {
        case 1:
            joined = code;
            break;
        case 2:
        case 3:
            for (qsizetype i = 0; i < code.size(); ++i) {
                if (i > 0) joined += QLatin1Char('/');
                joined += code[i];
            }
            break;
        default:
            // An empty code, or one of more than three characters, gives an empty text.
            return {};
    }
    // Each pass also runs over the names already put in, so no shop name may contain a code that
    // comes later in kShops.
    for (const auto& [shopCode, shopName] : kShops) {
        joined.replace(QString::fromUtf8(shopCode), QString::fromUtf8(shopName), Qt::CaseSensitive);
    }
    return joined;
}

clsArbeit::clsArbeit(QString settingsFolder) : m_settingsFolder(std::move(settingsFolder)) {}

// Returns 0 in either case, so the result does not tell whether the region was valid.
int32_t clsArbeit::Initialize(int32_t Region) {
    if (Region < 1 || Region > kTownCount) return 0;  // no town: nothing to read under an empty key
    clsIniFile ini = settingsAccess(m_settingsFolder, arbeitSection());

    m_townName = arbeitTownName(Region);
    for (int16_t hour = ArbeitSchedule::LBound; hour <= ArbeitSchedule::UBound; ++hour) {
        // Hour 12 in region 3 reads row 6, column 2: "食聖".
        Slots[hour].ShopCodes = QString::fromUtf8(kTimetable[hour - ArbeitSchedule::LBound][Region - 1]);
    }

    // A missing entry gives an empty text, and hours past the end of a short one keep the Checked
    // value they had.
    const QString flags = ini.GetString(m_townName, QString());
    // One character per hour from hour 6; characters past the last hour have no slot and are ignored.
    for (qsizetype i = 0; i < flags.size() && ArbeitSchedule::Holds(i + ArbeitSchedule::LBound); ++i) {
        Slots[static_cast<int16_t>(i + ArbeitSchedule::LBound)].Checked = flags[i] == QLatin1Char('1');
    }
    return 0;
}

// Row 0 is hour 6. A tick on an hour without a job is dropped: with the first three rows ticked in
// region 1, hour 8 has no job and the flags begin "110".
void clsArbeit::SetCheck(const platform::CheckRows& lstCheck) {
    QString flags;
    // Rows past the thirteenth have no hour: they are not stored.
    for (int32_t row = 0; row < lstCheck.ListCount() && ArbeitSchedule::Holds(row + ArbeitSchedule::LBound); ++row) {
        ArbeitSlot& slot = Slots[static_cast<int16_t>(row + ArbeitSchedule::LBound)];
        slot.Checked = lstCheck.Selected(row) && offersJob(slot);
        flags += slot.Checked ? QLatin1Char('1') : QLatin1Char('0');
    }
    // A timetable without a town has no key to store under.
    if (m_townName.isEmpty()) return;
    clsIniFile ini = settingsAccess(m_settingsFolder, arbeitSection());
    ini.SetString(m_townName, flags);
}

// True only for an hour in the timetable that has a job and is ticked; otherwise the text is
// cleared, so no earlier announcement stays in it. Region 3 at a ticked hour 12 gives
// "ダンバートン：食料品店/聖堂".
bool clsArbeit::Announce(int16_t intHour, QString& strAnnounce) const {
    if (ArbeitSchedule::Holds(intHour)) {
        const ArbeitSlot& slot = Slots[intHour];
        if (offersJob(slot) && slot.Checked) {
            strAnnounce = m_townName + QStringLiteral("：") + ExpandShopCodes(slot.ShopCodes);
            return true;
        }
    }
    strAnnounce.clear();
    return false;
}

// Calling it again replaces the timetables with new ones read from the settings, and pointers to
// the old ones become invalid.
void createArbeitTimetables(const QString& settingsFolder) {
    for (int32_t region = 1; region <= kTownCount; ++region) {
        std::unique_ptr<clsArbeit>& timetable = g_Arbeit[static_cast<size_t>(region - 1)];
        timetable = std::make_unique<clsArbeit>(settingsFolder);
        timetable->Initialize(region);
    }
}

void releaseArbeitTimetables() {
    for (std::unique_ptr<clsArbeit>& timetable : g_Arbeit) timetable.reset();
}
