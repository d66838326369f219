#pragma once
// The strip's own settings, section [Setting] of Horaweld.ini: its place and size, its two options, the colours
// of its value fields and the clock offset's text form. Like every settings access of the program, each call
// reads or writes the file as it is at that moment.
#include <QString>
#include <cstdint>

// The strip's frame in twips, as stored.
struct StripPlace {
    int32_t top;
    int32_t left;
    int32_t height;
    int32_t width;
};

class StripSettings {
  public:
    // folder holds Horaweld.ini and ends with a separator.
    explicit StripSettings(QString folder);

    // The stored frame; 0, 0 and the designed size for what is missing.
    StripPlace place() const;
    // Stores a frame given in twips (a negative figure as 0). Without its corner where the window system cannot
    // say where the window stands: the stored corner then stays for the next start.
    void storePlace(float top, float left, float height, float width, bool withCorner) const;

    // The two options are on when the file holds 1.
    bool alwaysOnTop() const;
    bool hideRealDatetime() const;
    // Each turns the stored option over, from what the file holds now, and returns the new state.
    bool toggleAlwaysOnTop() const;
    bool toggleHideRealDatetime() const;

    // The value fields' colours: the stored choice, else the system's.
    int32_t backColor() const;
    int32_t foreColor() const;
    void storeColour(bool foreground, int32_t colour) const;

    // The clock offset: the number its stored text begins with, 0 without one.
    float adjust() const;
    // False when the file refused it.
    bool storeAdjust(float adjust) const;

  private:
    bool toggle(const QString& key) const;

    QString m_folder;
};
