#include "platform/widgets/TextLine.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

namespace platform {

namespace {

// Glyphs may reach a little past their advance; a repaint of changed characters covers that much more.
constexpr qreal kOverhang = 2.0;

// Characters whose glyphs stand alone: no joining, no combining marks, no reordering. Besides Latin, the Japanese
// the strip shows: the CJK symbols, kana (without the combining sound marks), the unified ideographs and the
// full- and half-width forms, each glyph set by its own advance.
bool isSimple(char16_t c) {
    if (c >= 0x20 && c < 0x0300) return true;
    if (c >= 0x3000 && c <= 0x30FF) return c != 0x3099 && c != 0x309A;
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF9F);
}

}  // namespace

void TextLine::setFont(const QFont& font) {
    m_font = font;
    m_raw = QRawFont::fromFont(font);
    m_cache.clear();
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    // Fonts leave unequal room above and below their letters, and Japanese glyphs stand higher in the line than
    // Latin capitals; the middle of the band from the top of a capital or a kanji to the foot of a kanji is where
    // text of either kind looks centred.
    const QRectF band = metrics.boundingRect(QChar(u'H')).united(metrics.boundingRect(QChar(u'国')));
    m_middle = band.isEmpty() ? (m_ascent + m_descent) / 2 : m_ascent + band.center().y();
    m_static.setTextFormat(Qt::PlainText);
    const QString text = m_text;
    m_text.clear();
    m_laidOut = false;
    setText(text);
}

bool TextLine::layoutFromCache(const QString& text) {
    if (!m_raw.isValid()) return false;
    m_glyphs.resize(text.size());
    m_left.resize(text.size());
    m_advance.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!isSimple(c)) return false;
        auto found = m_cache.constFind(c);
        if (found == m_cache.constEnd()) {
            const QList<quint32> indexes = m_raw.glyphIndexesForString(QString(QChar(c)));
            if (indexes.size() != 1 || indexes.front() == 0) return false;
            const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(indexes);
            found = m_cache.insert(c, Glyph{indexes.front(), advances.isEmpty() ? 0 : advances.front().x()});
        }
        m_glyphs[i] = found->index;
        m_left[i] = x;
        m_advance[i] = found->advance;
        x += found->advance;
    }
    m_width = x;
    return true;
}

TextLine::Span TextLine::setText(const QString& text) {
    // The same text again (a label assigned on every tick) needs no layout and no paint.
    if (text == m_text && m_laidOut) return {false, 0, 0};
    m_laidOut = true;
    const bool wasCached = m_cached;
    const QString before = m_text;
    const qreal widthBefore = m_width;

    m_text = text;
    m_cached = layoutFromCache(text);
    if (!m_cached) {
        m_static.setText(text);
        m_static.prepare(QTransform(), m_font);
        m_width = m_static.size().width();
    }

    // Only characters that changed in place need painting: same length, same positions.
    if (!wasCached || !m_cached || before.size() != text.size() || widthBefore != m_width) return {true, 0, m_width};
    qsizetype first = 0;
    while (first < text.size() && before.at(first) == text.at(first)) ++first;
    if (first == text.size()) return {false, 0, 0};
    qsizetype last = text.size() - 1;
    while (last > first && before.at(last) == text.at(last)) --last;
    return {false, m_left[first] - kOverhang, m_left[last] + m_advance[last] + kOverhang};
}

void TextLine::draw(QPainter& painter, qreal left, qreal top) const {
    if (m_text.isEmpty()) return;
    if (!m_cached) {
        painter.drawStaticText(QPointF(left, top), m_static);
        return;
    }
    QList<QPointF> positions(m_glyphs.size());
    const qreal baseline = top + m_ascent;
    for (qsizetype i = 0; i < m_glyphs.size(); ++i) positions[i] = QPointF(left + m_left[i], baseline);
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace platform
