#include "strip/StripRow.h"

#include <algorithm>
#include <cmath>

#include "common/modCommon.h"
#include "moongate/Rotation.h"
#include "platform/widgets/TextLine.h"

namespace {

constexpr float kGap = 120.0F;
constexpr float kOffWindow = -48000.0F;

// The moongate caption's own name, as designed.
const QString& moonGateCaption() {
    static const QString caption = QStringLiteral("ムーンゲート");
    return caption;
}

// The width a caption label sizing itself to its text takes for text.
float textWidth(const platform::Label& label, const QString& text) {
    platform::TextLine line;
    line.setFont(label.font());
    line.setText(text);
    return platform::PixelsToTwipsX(static_cast<int32_t>(std::ceil(line.width())));
}

}  // namespace

// The labels as designed: place and size in twips, caption, and whether each is a value field (bordered, centred,
// on the window colour) or a caption on the window's own background.
void StripRow::design() {
    struct Design {
        platform::Label& label;
        float left, top, width, height;
        const char* caption;
        bool valueField;
        bool centred;
        bool autoSize;
    };
    const Design designs[] = {
        {m_c.realCaption, 60, 127, 840, 180, "リアル日時", false, false, true},
        {m_c.real, 945, 97, 2025, 240, "----/--/--(---) --:--:--", true, true, true},
        {m_c.gameCaption, 3120, 127, 810, 180, "テサリ時刻", false, false, true},
        {m_c.game, 4020, 90, 2385, 240, "--- --:--:--", true, true, false},
        {m_c.directionCaption, 6540, 120, 690, 180, "影の向き", false, false, true},
        {m_c.direction, 7290, 90, 675, 240, "---", true, true, false},
        {m_c.gateState, 8100, 127, 990, 180, "ムーンゲート", false, true, true},
        {m_c.destination, 8940, 180, 1395, 240, "ティルコネイル", true, true, false},
        {m_c.countdown, kOffWindow, 90, 1395, 240, "", true, true, false},
    };
    for (const Design& design : designs) {
        design.label.Move(design.left, design.top, design.width, design.height);
        design.label.setCaption(QString::fromUtf8(design.caption));
        design.label.setBorder(design.valueField);
        design.label.setCentred(design.centred);
        if (design.valueField) design.label.setBackColor(COLOR_WINDOW);
        design.label.setAutoSize(design.autoSize);
    }
    m_c.adjust.Move(6360, 90, 240, 240);
    m_c.clockWarning.Move(2970, 97, 240, 240);  // placed and sized with the row when it shows
    m_c.destinations.Move(9240, 67, 1875, 300);
    // The list only holds the destinations; it is never seen.
    m_c.destinations.hide();
    m_c.countdown.setVisible(false);
}

void StripRow::style(int32_t backColour, int32_t foreColour) {
    m_c.destination.setWidth(m_c.destinations.Width());
    m_c.destination.setTop(m_c.direction.Top());
    struct Style {
        platform::Label& label;
        const char* font;
        float height;  // 0: keep the label's own
    };
    const Style styles[] = {
        {m_c.real, "Tahoma", 0},
        {m_c.game, "Tahoma", 270},
        {m_c.direction, "MS UI GOTHIC", 270},
        {m_c.destination, "MS UI GOTHIC", 270},
        {m_c.countdown, "MS UI GOTHIC", 270},
    };
    for (const Style& style : styles) {
        style.label.setBackColor(backColour);
        style.label.setForeColor(foreColour);
        style.label.setFontName(QString::fromLatin1(style.font));
        style.label.setFontBold(true);
        if (style.height > 0) style.label.setHeight(style.height);
    }
}

void StripRow::paint(bool foreground, int32_t colour) {
    for (platform::Label* label : {&m_c.real, &m_c.game, &m_c.direction, &m_c.destination, &m_c.countdown}) {
        if (foreground) {
            label->setForeColor(colour);
        } else {
            label->setBackColor(colour);
        }
    }
}

float StripRow::arrange(bool hideReal, bool showCountdown) {
    if (hideReal) {
        m_c.realCaption.setLeft(kOffWindow);
        m_c.real.setLeft(kOffWindow);
        m_c.realCaption.setVisible(false);
        m_c.real.setVisible(false);
        m_c.gameCaption.setLeft(60);
    } else {
        m_c.realCaption.setLeft(60);
        m_c.real.setLeft(m_c.realCaption.Left() + m_c.realCaption.Width() + kGap);
        m_c.realCaption.setVisible(true);
        m_c.real.setVisible(true);
        m_c.gameCaption.setLeft(m_c.real.Left() + m_c.real.Width() + kGap);
    }
    // The warning about the computer's clock, while there is one, stands just before the game time's caption.
    if (!m_c.clockWarning.Text().isEmpty()) {
        // A square as high as the real date's field, level with it, whatever the resolution makes of the font.
        m_c.clockWarning.Move(m_c.gameCaption.Left(), m_c.real.Top(), m_c.real.Height(), m_c.real.Height());
        m_c.gameCaption.setLeft(m_c.gameCaption.Left() + m_c.clockWarning.Width() + kGap);
    }
    m_c.game.setLeft(m_c.gameCaption.Left() + m_c.gameCaption.Width() + kGap);
    m_c.adjust.setLeft(m_c.game.Left() + m_c.game.Width());
    m_c.directionCaption.setLeft(m_c.game.Left() + m_c.game.Width() + m_c.adjust.Width() + kGap);
    m_c.direction.setLeft(m_c.directionCaption.Left() + m_c.directionCaption.Width() + kGap);
    // The moongate's caption takes the room of the widest text it can show (its own name until the first tick,
    // and for good without destinations; then the gate's state), so that the row, and the window's width, stay the
    // same whether the gate is open or not, with or without destinations, and from one start to the next.
    m_gateStateLeft = m_c.direction.Left() + m_c.direction.Width() + kGap;
    m_gateStateRoom = m_c.gateState.Width();
    for (const QString& text : {moonGateCaption(), moongate::stateText(false), moongate::stateText(true)}) {
        m_gateStateRoom = std::max(m_gateStateRoom, textWidth(m_c.gateState, text));
    }
    centreGateState();
    m_c.destination.setLeft(m_gateStateLeft + m_gateStateRoom + kGap);
    m_c.destinations.setLeft(kOffWindow);
    const float destinationEnd = m_c.destination.Left() + m_c.destination.Width() + kGap;
    if (!showCountdown) {
        m_c.countdown.setLeft(kOffWindow);
        m_c.countdown.setVisible(false);
        return destinationEnd;
    }
    // As wide as its widest text (whatever the font makes of each digit), with a margin, so that the row keeps its
    // width from one second to the next.
    float room = 0.0F;
    for (const QString& head : {QStringLiteral("開門まで "), QStringLiteral("閉門まで ")}) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            const QString d(QChar{digit});
            room = std::max(room, textWidth(m_c.countdown, head + d + d + QLatin1Char(':') + d + d));
        }
    }
    m_c.countdown.Move(destinationEnd, m_c.destination.Top(), room + 2 * kGap, m_c.destination.Height());
    m_c.countdown.setVisible(true);
    return destinationEnd + m_c.countdown.Width() + kGap;
}

void StripRow::keepGateStateCentred() {
    if (m_c.gateState.Width() != m_laidOutGateStateWidth) centreGateState();
}

void StripRow::centreGateState() {
    m_laidOutGateStateWidth = m_c.gateState.Width();
    const float spare = m_gateStateRoom - m_laidOutGateStateWidth;
    m_c.gateState.setLeft(m_gateStateLeft + std::max(spare, 0.0F) / 2);
}
