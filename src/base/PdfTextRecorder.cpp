#include "base/PdfTextRecorder.h"

#include <QPaintEngine>

namespace {

// Keeps the text runs and draws nothing else. It claims the features of Qt's PDF engine, so the
// painter breaks text into the same runs as it does for a PDF writer.
class RecordingEngine final : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures &
                       ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform |
                         QPaintEngine::ObjectBoundingModeGradients |
                         QPaintEngine::ConicalGradientFill))
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF &, const QTextItem &item) override
    {
        const QString text = item.text();
        if (!text.isEmpty()) {
            runs.append({text, item.font()});
        }
    }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}

    QList<DrawnText> runs;
};

} // namespace

PdfTextRecorder::PdfTextRecorder(const QPaintDevice &original)
    : m_original(original), m_engine(std::make_unique<RecordingEngine>())
{
}

PdfTextRecorder::~PdfTextRecorder() = default;

QPaintEngine *PdfTextRecorder::paintEngine() const
{
    return m_engine.get();
}

QList<DrawnText> PdfTextRecorder::takeRuns()
{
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
