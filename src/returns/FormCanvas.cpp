/*
 * Draws tax-return forms in millimetres on a QPainter, and lays out text so it can be drawn again
 * without being shaped again. FormCanvas converts millimetres to device pixels using the device's
 * logical DPI. It draws lines and text and fits cell text by shrinking, wrapping or eliding it.
 * Its `layOut` shapes one line once through QTextLayout and places it where `drawText` would.
 * FigureSetter measures the glyphs and pair advances of the characters from comma to nine once,
 * checks them against the shaper, and then composes amounts from those tables, falling back to
 * `canvas.layOut`. GlyphRuns gathers laid-out texts of one face into runs and draws them when
 * flushed.
 */
#include "returns/FormCanvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPadding = 0.8;         // mm between a cell's text and its lines
constexpr double kLineWidth = 0.2;       // mm
constexpr double kSmallestSize = 5.5;    // points: below this a printed figure cannot be read
constexpr double kSmallestOneLine = 6.5; // points: smaller than this, two lines read better

} // namespace

QString FormFontFamily()
{
    // Computed on the first call and kept for the process: SimSun is checked before 宋体, and the
    // CJK serif family is returned even when it is not installed.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString &name : {QStringLiteral("SimSun"), QStringLiteral("宋体")}) {
            if (installed.contains(name)) {
                return name;
            }
        }
        return QStringLiteral("Noto Serif CJK SC");
    }();
    return family;
}

QFont FormFont(double pointSize, bool bold)
{
    QFont font(FormFontFamily());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

// For example, at 600 dpi the scale is 600 / 25.4 ≈ 23.6 pixels per mm, so the 0.2 mm pen is about
// 4.7 pixels wide.
FormCanvas::FormCanvas(QPainter &painter)
    : m_painter(painter), m_scale(painter.device()->logicalDpiX() / kMmPerInch)
{
    m_painter.setPen(QPen(Qt::black, px(kLineWidth)));
    m_painter.setBrush(Qt::NoBrush);
}

QPaintDevice *FormCanvas::device() const
{
    return m_painter.device();
}

QRectF FormCanvas::toDevice(const QRectF &mm) const
{
    return {px(mm.x()), px(mm.y()), px(mm.width()), px(mm.height())};
}

void FormCanvas::line(double x1, double y1, double x2, double y2)
{
    m_painter.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void FormCanvas::rect(const QRectF &mm)
{
    m_painter.drawRect(toDevice(mm));
}

double FormCanvas::width(const QString &text, const QFont &font) const
{
    // The advance is measured in device pixels and divided by the scale to give millimetres.
    return QFontMetricsF(font, m_painter.device()).horizontalAdvance(text) / m_scale;
}

QFont FormCanvas::fitted(const QString &text, const QFont &font, double widthMm) const
{
    QFont f = font;
    // Steps down half a point at a time while the next size is still at least kSmallestSize. Text
    // too wide even at the floor is returned at that floor size, still too wide.
    while (f.pointSizeF() - 0.5 >= kSmallestSize && width(text, f) > widthMm) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    return f;
}

double FormCanvas::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font, m_painter.device()).height() / m_scale;
}

void FormCanvas::text(double x, double y, const QString &text, const QFont &font)
{
    m_painter.setFont(font);
    const QFontMetricsF metrics(font, m_painter.device());
    // `drawText` at a point takes the baseline, so adding the ascent makes `y` the top of the
    // line.
    m_painter.drawText(QPointF(px(x), px(y) + metrics.ascent()), text);
}

void FormCanvas::text(const QRectF &mm, const QString &text, Qt::Alignment align, const QFont &font)
{
    m_painter.setFont(font);
    m_painter.drawText(toDevice(mm), int(align) | Qt::TextSingleLine, text);
}

void FormCanvas::cellText(const QRectF &mm, const QString &text, Qt::Alignment align,
                          const QFont &font)
{
    // Blank or whitespace-only text draws nothing.
    if (text.trimmed().isEmpty()) {
        return;
    }
    // Padding is only horizontal; the vertical placement comes from centring.
    const QRectF inner = mm.adjusted(kPadding, 0, -kPadding, 0);
    const Qt::Alignment vertical = Qt::AlignVCenter;
    const double base = font.pointSizeF();
    QFont f = font;
    // Tries sizes from `from` down to `to` in half points and draws at the first that fits; with a
    // base of 9 it tries 9, 8.5, 8, 7.5, 7 and 6.5.
    const auto oneLine = [&](double from, double to) {
        for (double size = from; size >= to; size -= 0.5) {
            f.setPointSizeF(size);
            if (width(text, f) <= inner.width()) {
                this->text(inner, text, align | vertical, f);
                return true;
            }
        }
        return false;
    };
    // Somewhat smaller on one line reads best; then two lines, but only for words (an amount
    // or a number broken in two could be misread); then smaller still.
    if (oneLine(base, kSmallestOneLine)) {
        return;
    }
    // A character beyond Latin-1 or any whitespace counts as words, so an amount such as 1,234.00
    // never reaches the wrapping step.
    const bool words = std::any_of(text.begin(), text.end(),
                                   [](QChar c) { return c.unicode() > 0xFF || c.isSpace(); });
    for (double size = base; words && size >= kSmallestSize; size -= 0.5) {
        f.setPointSizeF(size);
        const QFontMetricsF metrics(f, m_painter.device());
        const int flags = int(align) | Qt::TextWordWrap;
        // Measured in a box four times the cell's height so the wrap is not clipped, then accepted
        // only if the wrapped text fits both the cell's height and width.
        const QRectF bounds = metrics.boundingRect(
            QRectF(0, 0, px(inner.width()), px(inner.height()) * 4), flags, text);
        if (bounds.height() <= px(inner.height()) && bounds.width() <= px(inner.width())) {
            m_painter.setFont(f);
            m_painter.drawText(toDevice(inner), flags | int(vertical), text);
            return;
        }
    }
    // Resumes the one-line attempts below the first range, at 6 points down to kSmallestSize.
    if (oneLine(kSmallestOneLine - 0.5, kSmallestSize)) {
        return;
    }
    // The last resort is the smallest size, elided on the right to the inner width.
    f.setPointSizeF(kSmallestSize);
    const QFontMetricsF metrics(f, m_painter.device());
    this->text(inner, metrics.elidedText(text, Qt::ElideRight, px(inner.width())), align | vertical,
               f);
}

void FormCanvas::centredLines(const QRectF &mm, const QStringList &lines, const QFont &font)
{
    const double step = lineHeight(font);
    double y = mm.center().y() - step * double(lines.size()) / 2;
    for (const QString &l : lines) {
        text(QRectF(mm.x(), y, mm.width(), step), l, Qt::AlignCenter, font);
        y += step;
    }
}

namespace {

// A surrogate pair counts once, so the result can be compared with a glyph count of one glyph per
// character.
qsizetype codePointCount(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++n;
        }
    }
    return n;
}

// The one line of `text` as the painter lays it out for drawing in a rectangle.
struct OneLine
{
    QGlyphRun glyphs; // relative to the line's top left
    double advance = 0;
    double height = 0;
    double ascent = 0;
};

std::optional<OneLine> layOutLine(const QString &text, const QFont &font, QPaintDevice *device)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Laid out for the device, so the metrics and positions are in its pixels.
    QTextLayout layout(text, font, device);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return std::nullopt;
    }
    line.setLineWidth(0x01000000); // the painter's width for a line that is not wrapped
    line.setPosition(QPointF(0, 0));
    // A second line despite the unbounded width means the text breaks by itself, and it is
    // refused.
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine) {
        return std::nullopt;
    }
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // A second run means a fallback face, and a glyph count other than the character count means a
    // ligature or a split; both are refused.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != codePointCount(text)) {
        return std::nullopt;
    }
    return OneLine{runs.first(), line.horizontalAdvance(), line.height(), line.ascent()};
}

QGlyphRun moved(QGlyphRun run, const QPointF &by)
{
    QList<QPointF> positions = run.positions();
    for (QPointF &p : positions) {
        p += by;
    }
    run.setPositions(positions);
    return run;
}

} // namespace

QPointF FormCanvas::placement(const QRectF &mm, Qt::Alignment align, double advance,
                              double height) const
{
    // As QPainter::drawText(rect, flags, text) places its one line: centred vertically on a whole
    // device pixel, horizontally as it falls.
    const QRectF r = toDevice(mm);
    double xoff = 0;
    double yoff = 0;
    // Bottom alignment takes precedence over vertical centring; otherwise the line sits at the
    // top.
    if (align & Qt::AlignBottom) {
        yoff = r.height() - height;
    } else if (align & Qt::AlignVCenter) {
        yoff = (r.height() - height) / 2;
        const QTransform t = m_painter.transform();
        if (t.type() <= QTransform::TxScale && t.m22() != 0) {
            // Only under a transform that at most scales is the offset taken to device pixels,
            // rounded to a whole pixel and taken back.
            yoff = -qRound(-yoff * t.m22()) / t.m22();
        }
    }
    if (align & Qt::AlignRight) {
        xoff = r.width() - advance;
    } else if (align & Qt::AlignHCenter) {
        xoff = (r.width() - advance) / 2;
    }
    return {r.x() + xoff, r.y() + yoff};
}

std::optional<LaidOutText> FormCanvas::layOut(const QRectF &mm, const QString &text,
                                              Qt::Alignment align, const QFont &font) const
{
    const auto line = layOutLine(text, font, m_painter.device());
    if (!line) {
        return std::nullopt;
    }
    // The glyph positions are moved from the line's own top left to where the line starts in the
    // rectangle.
    return LaidOutText{moved(line->glyphs, placement(mm, align, line->advance, line->height)),
                       {text, font}};
}

void FormCanvas::draw(const LaidOutText &text, double dyMm)
{
    // Only a vertical move, given in millimetres and converted to device pixels like the glyph
    // positions.
    DrawGlyphsAs(m_painter, QPointF(0, px(dyMm)), text.glyphs, text.text);
}

FigureSetter::FigureSetter(const FormCanvas &canvas, const QFont &font) : m_font(font)
{
    QPaintDevice *device = canvas.device();
    // Each figure alone: its glyph and its advance at the end of a text.
    for (int a = 0; a < kCount; ++a) {
        // Each character from kFirst up is laid out alone. A character the face lacks stays unset,
        // and `compose` refuses any text containing it.
        const auto alone = layOutLine(QString(QChar(char16_t(kFirst + a))), font, device);
        if (!alone) {
            continue; // not in the face: amounts with it are laid out whole
        }
        // The line's top is at 0, so a glyph's y is the baseline.
        const double ascent = alone->glyphs.positions().first().y();
        // A figure from a different raw font, or with a different ascent or height, stops
        // construction with `m_valid` false, and every `layOut` then falls back.
        if (m_raw.isValid() && (!(m_raw == alone->glyphs.rawFont()) || ascent != m_ascent ||
                                alone->height != m_height)) {
            return; // figures of two faces
        }
        m_raw = alone->glyphs.rawFont();
        m_ascent = ascent;
        m_height = alone->height;
        Figure &f = m_figures[std::size_t(a)];
        f.glyph = alone->glyphs.glyphIndexes().first();
        f.advance = alone->advance;
        f.set = true;
    }
    // Every figure beside every other: the advance of each pair, kerning included.
    QString pairs;
    // Every ordered pair of set characters, laid out in one line; with all 14 set, that is 196
    // pairs and 392 characters.
    for (int a = 0; a < kCount; ++a) {
        for (int b = 0; b < kCount; ++b) {
            if (m_figures[std::size_t(a)].set && m_figures[std::size_t(b)].set) {
                pairs += QChar(char16_t(kFirst + a));
                pairs += QChar(char16_t(kFirst + b));
            }
        }
    }
    const auto line = layOutLine(pairs, font, device);
    if (!line || !(line->glyphs.rawFont() == m_raw) || line->height != m_height) {
        return;
    }
    const QList<quint32> glyphs = line->glyphs.glyphIndexes();
    const QList<QPointF> positions = line->glyphs.positions();
    // Glyph `i` belongs to character `i` because `layOutLine` refuses any text whose glyph count
    // differs from its character count. Adjacent characters across two pairs are measured too.
    for (qsizetype i = 0; i + 1 < glyphs.size(); ++i) {
        const auto a = std::size_t(pairs.at(i).unicode() - kFirst);
        const auto b = std::size_t(pairs.at(i + 1).unicode() - kFirst);
        Figure &f = m_figures[a];
        // The distance between neighbouring glyph origins, kerning included.
        const double advance = positions.at(i + 1).x() - positions.at(i).x();
        // A glyph that differs from its lone form, a shifted baseline, or a pair measured
        // differently twice all leave the setter invalid.
        if (glyphs.at(i) != f.glyph || positions.at(i).y() != m_ascent ||
            (f.known[b] && f.before[b] != advance)) {
            return; // a glyph that changes in company: each amount is laid out whole
        }
        f.before[b] = advance;
        f.known[b] = true;
    }
    // What the pairs say must be what the shaper does with whole amounts.
    for (const QString &sample :
         {QStringLiteral("-1,234,567,890.12"), QStringLiteral("0.00"),
          QStringLiteral("98,765.43"), QStringLiteral("-0.01"), QStringLiteral("2026/01")}) {
        // Glyph indexes, positions and advance must equal the shaper's exactly; any difference
        // leaves `m_valid` false.
        double advance = 0;
        const auto composed = compose(sample, &advance);
        const auto shaped = layOutLine(sample, font, device);
        if (!composed || !shaped || advance != shaped->advance ||
            composed->first != shaped->glyphs.glyphIndexes() ||
            composed->second != shaped->glyphs.positions()) {
            return;
        }
    }
    m_valid = true;
}

std::optional<std::pair<QList<quint32>, QList<QPointF>>>
FigureSetter::compose(const QString &text, double *advance) const
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    // Each character adds the pair advance to its successor, and the last adds its lone advance;
    // for "0.0" that is the advance of "0." plus that of ".0" plus the lone "0".
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Any character outside comma to nine, such as a space or a letter, gives nothing.
        const int a = int(text.at(i).unicode()) - int(kFirst);
        if (a < 0 || a >= kCount || !m_figures[std::size_t(a)].set) {
            return std::nullopt;
        }
        const Figure &f = m_figures[std::size_t(a)];
        glyphs.append(f.glyph);
        positions.append(QPointF(x, m_ascent));
        if (i + 1 == text.size()) {
            x += f.advance;
            break;
        }
        const int b = int(text.at(i + 1).unicode()) - int(kFirst);
        if (b < 0 || b >= kCount || !f.known[std::size_t(b)]) {
            return std::nullopt;
        }
        x += f.before[std::size_t(b)];
    }
    *advance = x;
    return std::make_pair(glyphs, positions);
}

std::optional<LaidOutText> FigureSetter::layOut(const FormCanvas &canvas, const QRectF &mm,
                                                const QString &text, Qt::Alignment align) const
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    double advance = 0;
    // Falls back to whole-line shaping when the tables failed their checks or the text has another
    // character.
    auto composed = m_valid ? compose(text, &advance) : std::nullopt;
    if (!composed) {
        return canvas.layOut(mm, text, align, m_font);
    }
    // Uses the figures' line height, as `canvas.layOut` would use the shaped line's.
    const QPointF at = canvas.placement(mm, align, advance, m_height);
    for (QPointF &p : composed->second) {
        p += at;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(composed->first);
    run.setPositions(composed->second);
    return LaidOutText{run, {text, m_font}};
}

void GlyphRuns::add(const LaidOutText &text, const QPointF &offset)
{
    const QRawFont font = text.glyphs.rawFont();
    // A new run starts whenever the raw font or the recorded font differs from the last run's;
    // otherwise glyphs are appended.
    if (m_runs.empty() || !(m_runs.back().font == font) ||
        !(m_runs.back().text.font == text.text.font)) {
        m_runs.push_back({font, {}, {}, {{}, text.text.font}});
        constexpr qsizetype kTypical = 128; // a line of ten cells
        m_runs.back().glyphs.reserve(kTypical);
        m_runs.back().positions.reserve(kTypical);
        m_runs.back().text.text.reserve(kTypical);
    }
    Run &run = m_runs.back();
    run.glyphs += text.glyphs.glyphIndexes();
    // On whole pixels: a PDF writes each glyph's place as a number, and whole ones are written,
    // compressed and read back sooner than fractions, a 600th of an inch being no visible shift.
    for (const QPointF &p : text.glyphs.positions()) {
        // Rounded after the offset is added, so the offset's fraction is rounded together with the
        // glyph's position.
        run.positions.append(QPointF(qRound(p.x() + offset.x()), qRound(p.y() + offset.y())));
    }
    // The texts are joined without any separator.
    run.text.text += text.text.text;
}

void GlyphRuns::flush(QPainter &painter)
{
    for (const Run &run : m_runs) {
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        // Runs are drawn in the order added, then all are forgotten.
        DrawGlyphsAs(painter, QPointF(), glyphs, run.text);
    }
    m_runs.clear();
}
