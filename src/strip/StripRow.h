#pragma once
// The strip's one row of labels: their design (place, size, caption, value field or caption), the fonts and
// colours of the value fields, and their arrangement from left to right, with or without the real date and the
// clock warning, and the countdown after the destination when asked for. The moongate's state keeps the room of the widest text it can show, centred in it.
#include <cstdint>

#include "platform/widgets/Controls.h"
#include "platform/widgets/WarningMark.h"

// The strip's controls, in the order of the row.
struct StripControls {
    platform::Label& realCaption;
    platform::Label& real;
    platform::WarningMark& clockWarning;
    platform::Label& gameCaption;
    platform::Label& game;
    platform::UpDown& adjust;
    platform::Label& directionCaption;
    platform::Label& direction;
    platform::Label& gateState;
    platform::Label& destination;
    platform::ComboBox& destinations;
    // After the destination, only while the countdown is shown.
    platform::Label& countdown;
};

class StripRow {
  public:
    explicit StripRow(StripControls controls) : m_c(controls) {}

    // The controls as designed.
    void design();
    // The value fields' fonts, heights and colours.
    void style(int32_t backColour, int32_t foreColour);
    // Gives the value fields a new colour.
    void paint(bool foreground, int32_t colour);
    // The value fields' text or background colour as they show it.
    int32_t colour(bool foreground) const { return foreground ? m_c.real.ForeColor() : m_c.real.BackColor(); }
    // Lays the row out, the real date hidden or not, the countdown shown or not; returns the width the row needs.
    float arrange(bool hideReal, bool showCountdown = false);
    // Keeps the gate's state in the middle of its room once its caption has changed width.
    void keepGateStateCentred();

  private:
    void centreGateState();

    StripControls m_c;
    // The room the row keeps for the moongate's state, where it starts, and how wide the state's caption was when
    // last centred in it.
    float m_gateStateLeft = 0.0F;
    float m_gateStateRoom = 0.0F;
    float m_laidOutGateStateWidth = -1.0F;
};
