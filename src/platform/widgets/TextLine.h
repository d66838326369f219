#pragma once
// One line of text laid out for a label. Text of Latin characters that the label's font holds is laid out from a
// cache of glyphs, without shaping, and knows where each character stands, so a label can repaint only the
// characters that changed (the seconds of a clock). Any other text goes through the full text layout.
#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QStaticText>
#include <QString>

class QPainter;

namespace platform {

class TextLine {
  public:
    // The part of the line, in pixels from its left end, that differs after a change of text.
    struct Span {
        bool all;
        qreal from;
        qreal to;
    };

    void setFont(const QFont& font);
    // Lays out text and returns what changed against the text laid out before.
    Span setText(const QString& text);

    qreal width() const { return m_width; }
    qreal height() const { return m_ascent + m_descent; }
    // How far below the line's top its text looks centred.
    qreal middle() const { return m_middle; }
    // Draws the line with its top left corner at left, top.
    void draw(QPainter& painter, qreal left, qreal top) const;

  private:
    struct Glyph {
        quint32 index;
        qreal advance;
    };

    bool layoutFromCache(const QString& text);

    QFont m_font;
    QRawFont m_raw;
    QHash<char16_t, Glyph> m_cache;
    QString m_text;
    bool m_cached = false;  // laid out from the glyph cache
    QList<quint32> m_glyphs;
    QList<qreal> m_left;     // left end of each character
    QList<qreal> m_advance;  // width of each character
    QStaticText m_static;
    qreal m_width = 0;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    qreal m_middle = 0;
    bool m_laidOut = false;  // m_text is laid out in m_font
};

}  // namespace platform
