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
    return QFontMetricsF(font, m_painter.device()).horizontalAdvance(text) / m_scale;
}

QFont FormCanvas::fitted(const QString &text, const QFont &font, double widthMm) const
{
    QFont f = font;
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
    if (text.trimmed().isEmpty()) {
        return;
    }
    const QRectF inner = mm.adjusted(kPadding, 0, -kPadding, 0);
    const Qt::Alignment vertical = Qt::AlignVCenter;
    const double base = font.pointSizeF();
    QFont f = font;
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
    const bool words = std::any_of(text.begin(), text.end(),
                                   [](QChar c) { return c.unicode() > 0xFF || c.isSpace(); });
    for (double size = base; words && size >= kSmallestSize; size -= 0.5) {
        f.setPointSizeF(size);
        const QFontMetricsF metrics(f, m_painter.device());
        const int flags = int(align) | Qt::TextWordWrap;
        const QRectF bounds = metrics.boundingRect(
            QRectF(0, 0, px(inner.width()), px(inner.height()) * 4), flags, text);
        if (bounds.height() <= px(inner.height()) && bounds.width() <= px(inner.width())) {
            m_painter.setFont(f);
            m_painter.drawText(toDevice(inner), flags | int(vertical), text);
            return;
        }
    }
    if (oneLine(kSmallestOneLine - 0.5, kSmallestSize)) {
        return;
    }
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
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine) {
        return std::nullopt;
    }
    const QList<QGlyphRun> runs = layout.glyphRuns();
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
    if (align & Qt::AlignBottom) {
        yoff = r.height() - height;
    } else if (align & Qt::AlignVCenter) {
        yoff = (r.height() - height) / 2;
        const QTransform t = m_painter.transform();
        if (t.type() <= QTransform::TxScale && t.m22() != 0) {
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
    return LaidOutText{moved(line->glyphs, placement(mm, align, line->advance, line->height)),
                       {text, font}};
}

void FormCanvas::draw(const LaidOutText &text, double dyMm)
{
    DrawGlyphsAs(m_painter, QPointF(0, px(dyMm)), text.glyphs, text.text);
}

FigureSetter::FigureSetter(const FormCanvas &canvas, const QFont &font) : m_font(font)
{
    // Every figure beside every other: where each pair stands as the figures' own advances put
    // it, any amount does.
    QString pairs;
    for (int a = 0; a < kCount; ++a) {
        for (int b = 0; b < kCount; ++b) {
            pairs += QChar(char16_t(kFirst + a));
            pairs += QChar(char16_t(kFirst + b));
        }
    }
    const auto line = layOutLine(pairs, font, canvas.device());
    if (!line) {
        return;
    }
    const QList<quint32> glyphs = line->glyphs.glyphIndexes();
    const QList<QPointF> positions = line->glyphs.positions();
    m_raw = line->glyphs.rawFont();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const double next = i + 1 < positions.size() ? positions.at(i + 1).x() : line->advance;
        Figure &f = m_figures[std::size_t(pairs.at(i).unicode() - kFirst)];
        const double advance = next - positions.at(i).x();
        if (!f.set) {
            f = {glyphs.at(i), advance, true};
        } else if (f.glyph != glyphs.at(i) || qAbs(f.advance - advance) > 1e-6 ||
                   qAbs(positions.at(i).y() - positions.first().y()) > 1e-6) {
            return; // kerned or substituted: each amount is laid out whole
        }
    }
    m_ascent = positions.first().y();
    m_height = line->height;
    m_valid = true;
}

std::optional<LaidOutText> FigureSetter::layOut(const FormCanvas &canvas, const QRectF &mm,
                                                const QString &text, Qt::Alignment align) const
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    double x = 0;
    for (QChar c : text) {
        const int i = int(c.unicode()) - int(kFirst);
        if (!m_valid || i < 0 || i >= kCount || !m_figures[std::size_t(i)].set) {
            return canvas.layOut(mm, text, align, m_font);
        }
        const Figure &f = m_figures[std::size_t(i)];
        glyphs.append(f.glyph);
        positions.append(QPointF(x, m_ascent));
        x += f.advance;
    }
    const QPointF at = canvas.placement(mm, align, x, m_height);
    for (QPointF &p : positions) {
        p += at;
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return LaidOutText{run, {text, m_font}};
}

void GlyphRuns::add(const LaidOutText &text, const QPointF &offset)
{
    const QRawFont font = text.glyphs.rawFont();
    if (m_runs.empty() || !(m_runs.back().font == font) ||
        !(m_runs.back().text.font == text.text.font)) {
        m_runs.push_back({font, {}, {}, {{}, text.text.font}});
    }
    Run &run = m_runs.back();
    run.glyphs += text.glyphs.glyphIndexes();
    for (const QPointF &p : text.glyphs.positions()) {
        run.positions.append(p + offset);
    }
    run.text.text += text.text.text;
}

void GlyphRuns::flush(QPainter &painter)
{
    for (const Run &run : m_runs) {
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setGlyphIndexes(run.glyphs);
        glyphs.setPositions(run.positions);
        DrawGlyphsAs(painter, QPointF(), glyphs, run.text);
    }
    m_runs.clear();
}
