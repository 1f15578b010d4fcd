/*
 * A paint device stands in for another to record the text each page shows: its engine keeps every
 * text item's characters and font as a DrawnText and, when given a painter, replays each call and
 * state change on it. Glyph runs reach the engine as items with no characters. DrawGlyphsAs
 * therefore sets a name on the recorder just before drawing one and clears it just after. Between
 * pages takeRuns hands over and empties the list. DrawnTextLog folds many pages' runs into
 * numbered distinct runs and a list of those numbers for each page.
 */
#include "base/PdfTextRecorder.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// Keeps the text runs and, when it has a painter to pass them to, hands every call on to it. It
// claims the features of Qt's PDF engine, so the painter breaks text into the same runs, and
// hands the engine the same calls and state, as it does for a PDF writer.
class RecordingEngine final : public QPaintEngine
{
public:
    // Features absent from this mask are left to QPainter's own emulation, so calls needing one of
    // the four left out reach this engine already converted.
    explicit RecordingEngine(QPainter *out)
        : QPaintEngine(QPaintEngine::AllFeatures &
                       ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform |
                         QPaintEngine::ObjectBoundingModeGradients |
                         QPaintEngine::ConicalGradientFill)),
          m_out(out)
    {
    }

    // Without a pass-through painter the recorder can always begin; with one, only while that
    // painter is active, since every call is forwarded to it.
    bool begin(QPaintDevice *) override { return !m_out || m_out->isActive(); }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts the state marks dirty are forwarded; with no pass-through painter state is
    // ignored, as nothing but text is kept.
    void updateState(const QPaintEngineState &state) override
    {
        if (!m_out) {
            return;
        }
        // In the order Qt's PDF engine takes them: the transform first, since a clip is set in
        // the coordinates of the transform it comes with.
        const DirtyFlags flags = state.state();
        if (flags & DirtyTransform) {
            m_out->setTransform(state.transform());
        }
        if (flags & DirtyPen) {
            m_out->setPen(state.pen());
        }
        if (flags & DirtyBrush) {
            m_out->setBrush(state.brush());
        }
        if (flags & DirtyBrushOrigin) {
            m_out->setBrushOrigin(state.brushOrigin());
        }
        if (flags & DirtyBackground) {
            m_out->setBackground(state.backgroundBrush());
        }
        if (flags & DirtyBackgroundMode) {
            m_out->setBackgroundMode(state.backgroundMode());
        }
        if (flags & DirtyHints) {
            // Clears every hint the state lacks, then sets the ones it has, so the pass-through
            // painter ends with exactly these hints rather than these added to its earlier ones.
            m_out->setRenderHints(~state.renderHints(), false);
            m_out->setRenderHints(state.renderHints(), true);
        }
        if (flags & DirtyCompositionMode) {
            m_out->setCompositionMode(state.compositionMode());
        }
        if (flags & DirtyOpacity) {
            m_out->setOpacity(state.opacity());
        }
        // One form of clip is forwarded per update: a dirty path wins over a dirty region, and
        // either over a mere change of whether clipping is on.
        if (flags & DirtyClipPath) {
            m_out->setClipPath(state.clipPath(), state.clipOperation());
        } else if (flags & DirtyClipRegion) {
            m_out->setClipRegion(state.clipRegion(), state.clipOperation());
        } else if (flags & DirtyClipEnabled) {
            m_out->setClipping(state.isClipEnabled());
        }
    }

    // An item with characters is recorded as drawn. An empty one, as DrawGlyphsAs expects from a
    // glyph run, is recorded under the pending name, and std::exchange clears that name so a
    // second empty item cannot reuse it. An empty item with no name is not recorded. The item is
    // forwarded either way.
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (!text.isEmpty()) {
            runs.append({text, item.font()});
        } else if (named) {
            runs.append(*std::exchange(named, std::nullopt));
        }
        if (m_out) {
            m_out->drawTextItem(p, item);
        }
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        if (m_out) {
            m_out->drawPixmap(r, pm, sr);
        }
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override
    {
        if (m_out) {
            m_out->drawImage(r, image, sr, flags);
        }
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &offset) override
    {
        if (m_out) {
            m_out->drawTiledPixmap(r, pm, offset);
        }
    }
    void drawPath(const QPainterPath &path) override
    {
        if (m_out) {
            m_out->drawPath(path);
        }
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (!m_out) {
            return;
        }
        // Each engine polygon mode becomes the painter call that draws the same shape: a fill rule
        // for the two filled modes, drawConvexPolygon and drawPolyline for the others.
        switch (mode) {
        case OddEvenMode:
            m_out->drawPolygon(points, count, Qt::OddEvenFill);
            break;
        case WindingMode:
            m_out->drawPolygon(points, count, Qt::WindingFill);
            break;
        case ConvexMode:
            m_out->drawConvexPolygon(points, count);
            break;
        case PolylineMode:
            m_out->drawPolyline(points, count);
            break;
        }
    }
    void drawLines(const QLineF *lines, int count) override
    {
        if (m_out) {
            m_out->drawLines(lines, count);
        }
    }
    void drawRects(const QRectF *rects, int count) override
    {
        if (m_out) {
            m_out->drawRects(rects, count);
        }
    }
    void drawEllipse(const QRectF &r) override
    {
        if (m_out) {
            m_out->drawEllipse(r);
        }
    }
    void drawPoints(const QPointF *points, int count) override
    {
        if (m_out) {
            m_out->drawPoints(points, count);
        }
    }
    // The integer forms come here through QPaintEngine's own, which make them the ones above.

    QList<DrawnText> runs;
    std::optional<DrawnText> named; // the characters of the glyph run drawn next

private:
    QPainter *m_out;
};

} // namespace

// The original device is held by reference, so it must outlive the recorder; passThrough may be
// null, and then nothing is drawn anywhere.
PdfTextRecorder::PdfTextRecorder(const QPaintDevice &original, QPainter *passThrough)
    : m_original(original), m_engine(std::make_unique<RecordingEngine>(passThrough))
{
}

PdfTextRecorder::~PdfTextRecorder() = default;

QPaintEngine *PdfTextRecorder::paintEngine() const
{
    return m_engine.get();
}

void PdfTextRecorder::nameNextGlyphs(std::optional<DrawnText> text)
{
    // The cast holds because the constructor always makes m_engine a RecordingEngine; the name
    // waits there until the next text item with no characters takes it.
    static_cast<RecordingEngine *>(m_engine.get())->named = std::move(text);
}

void DrawGlyphsAs(QPainter &painter, const QPointF &position, const QGlyphRun &glyphs,
                  const DrawnText &text)
{
    auto *recorder = dynamic_cast<PdfTextRecorder *>(painter.device());
    if (recorder) {
        recorder->nameNextGlyphs(text);
    }
    painter.drawGlyphRun(position, glyphs);
    if (recorder) {
        recorder->nameNextGlyphs(std::nullopt); // when nothing was drawn: named for nothing else
    }
}

QList<DrawnText> PdfTextRecorder::takeRuns()
{
    // Leaves the engine's list empty, so calling this after each page gives that page's runs
    // alone.
    return std::exchange(static_cast<RecordingEngine *>(m_engine.get())->runs, {});
}

int PdfTextRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_original.width();
    case PdmHeight:
        return m_original.height();
    case PdmWidthMM:
        return m_original.widthMM();
    case PdmHeightMM:
        return m_original.heightMM();
    case PdmNumColors:
        return m_original.colorCount();
    case PdmDepth:
        return m_original.depth();
    case PdmDpiX:
        return m_original.logicalDpiX();
    case PdmDpiY:
        return m_original.logicalDpiY();
    case PdmPhysicalDpiX:
        return m_original.physicalDpiX();
    case PdmPhysicalDpiY:
        return m_original.physicalDpiY();
    case PdmDevicePixelRatio:
        return int(m_original.devicePixelRatio());
    case PdmDevicePixelRatioScaled:
        return int(m_original.devicePixelRatio() * QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

// Searches from the newest font back, since runs drawn one after another mostly share a font. An
// unseen font is appended, so earlier numbers never change: with fonts [A, B], asking for B gives
// 1 and asking for C appends it and gives 2.
int DrawnTextLog::fontNumber(const QFont &font)
{
    // A page draws in a handful of fonts, each set anew for every text: compared, not hashed.
    for (qsizetype i = m_fonts.size() - 1; i >= 0; --i) {
        if (m_fonts.at(i) == font) {
            return int(i);
        }
    }
    m_fonts.append(font);
    return int(m_fonts.size() - 1);
}

// Each run becomes the number of the first run with equal text and font number; a new one is added
// with a use count of 0, then this use is counted. Example: a page drawing Total, 12, Total in one
// font gives numbers [0, 1, 0] with uses 2 and 1. The stored font is the one in m_fonts, not the
// run's.
void DrawnTextLog::addPage(const QList<DrawnText> &runs)
{
    QList<int> numbers;
    numbers.reserve(runs.size());
    for (const DrawnText &run : runs) {
        const int font = fontNumber(run.font);
        const auto key = std::make_pair(run.text, font);
        auto it = m_numbers.constFind(key);
        if (it == m_numbers.cend()) {
            m_runs.append({run.text, m_fonts.at(font)});
            m_uses.append(0);
            it = m_numbers.insert(key, int(m_runs.size() - 1));
        }
        ++m_uses[*it];
        numbers.append(*it);
    }
    m_pages.append(std::move(numbers));
}
