/*
 * Supplies the fixed texts on weekday effects, version and credits. A weekday name is looked up in
 * a table built on first use, and its lines come back either as a list or joined into one text. An
 * unknown name gives an empty result in both forms, so callers need no check beforehand.
 */
#include "info/InfoTexts.h"

#include <array>
#include <initializer_list>

namespace {

// The list only refers to its strings and owns none of them, so a row depends on the storage
// behind the table.
struct WeekdayEffects {
    const char* name;
    std::initializer_list<const char*> lines;
};

const std::array<WeekdayEffects, 7>& effectTable() {
    // Being static, the table keeps the arrays behind its lists alive for the references handed
    // out.
    static const std::array<WeekdayEffects, 7> table = {{
        {"Imbolic",
         {"・クリティカルヒットの発生確率が高くなります。", "・ラッキーフィニッシュの確率が高くなります。",
          "・戦闘スキルのランクアップボーナスが増加します。", "・音楽スキルのランクアップボーナスが増加します。"}},
        {"Alban Eiler",
         {"・生産スキルの成功率が高くなります。", "・生活スキルのランクアップボーナスが増加します。",
          "・よりきれいな色の服が出来ます。"}},
        {"Beltane",
         {"・アルバイトの報酬が高くなります。", "・同じアイテムを落としてもダンジョンの形が変わります。",
          "・ダンジョンでアイテムが出る確率が高くなります。"}},
        {"Alban Heruin",
         {"・行動不能時の経験値ペナルティーが減ります。", "・魔法スキルのランクアップボーナスが増加します。",
          "・ポーションの効果が高くなります。"}},
        {"Lughnasadh",
         {"・エンチャントの成功率が高くなります。", "・自然と動物からアイテムが出る確率が高くなります。",
          "・本を読むときに消費するスタミナの量が減ります。", "・本の印章から能力を得る確率が高くなります。"}},
        {"Alban Elved",
         {"・店から物を安く買うことが出来ます。", "・銀行の手数料が安くなります。",
          "・料理スキルの成功率が高くなります。", "・料理スキルのランクアップボーナスが増加します。"}},
        {"Samhain",
         {"・歳を取ることでAPを獲得します。", "・食べ物の効果が高くなります。",
          "・スキルのパーフェクトトレーニングボーナスが増加します。"}},
    }};
    return table;
}

constexpr std::array<const char*, 4> kCredits = {
    "Tessary の時を映す小さな時計",
    "ムーンゲート表・曜日効果つき",
    "制作: Horaweld 開発チーム",
    "本ソフトウェアは無保証です",
};

// The break stands only between lines, so one line gets none and an empty list gives an empty
// text.
QString joinLines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

// Pads but never cuts: 5 gives "05", 123 stays "123".
QString atLeastTwoDigits(int16_t value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QStringList weekdayEffectLines(const QString& weekdayName) {
    for (const WeekdayEffects& day : effectTable()) {
        // The comparison is exact, case included; the names are plain ASCII, so Latin-1 reads them
        // correctly.
        if (weekdayName != QLatin1String(day.name)) continue;
        QStringList lines;
        // The effect lines are Japanese and need decoding as UTF-8, unlike the names.
        for (const char* line : day.lines) lines.append(QString::fromUtf8(line));
        return lines;
    }
    return {};
}

QString weekdayEffectText(const QString& weekdayName) { return joinLines(weekdayEffectLines(weekdayName)); }

// Version 1, 2, 13 after the title "Clock" gives "Clock Ver1.02.13"; the major number is not
// padded.
QString versionCaption(const QString& title, const platform::AppVersion& version) {
    return title + QStringLiteral(" Ver") + QString::number(version.Major) + QLatin1Char('.') +
           atLeastTwoDigits(version.Minor) + QLatin1Char('.') + atLeastTwoDigits(version.Revision);
}

QString creditText() {
    QStringList lines;
    for (const char* line : kCredits) lines.append(QString::fromUtf8(line));
    return joinLines(lines);
}
