#pragma once

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QString>

#include <memory>

// One run of text as the painter hands it to a paint engine: the characters of one font and
// one script, which a PDF writer shows as one text object.
struct DrawnText
{
    QString text;
    QFont font;
};

// A paint device that draws nothing and keeps the text runs painted on it, in order. It takes
// its size and resolution from the device it stands in for, so that text is measured, broken and
// shortened exactly as it is there, and it hands out the runs of one page at a time.
class PdfTextRecorder final : public QPaintDevice
{
public:
    explicit PdfTextRecorder(const QPaintDevice &original);
    ~PdfTextRecorder() override;

    QPaintEngine *paintEngine() const override;
    // The runs painted since the last call.
    QList<DrawnText> takeRuns();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    const QPaintDevice &m_original;
    std::unique_ptr<QPaintEngine> m_engine;
};
