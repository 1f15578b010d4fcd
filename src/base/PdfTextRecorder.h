#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QString>

#include <memory>
#include <optional>

// One run of text as the painter hands it to a paint engine: the characters of one font and
// one script, which a PDF writer shows as one text object.
struct DrawnText
{
    QString text;
    QFont font;
};

// The runs of many pages, kept small: each distinct run (text and font) once, and each page as
// the numbers of its runs in the order they were drawn. A hundred thousand payslips draw a few
// million runs, most of them the same captions and figures over again.
class DrawnTextLog
{
public:
    void addPage(const QList<DrawnText> &runs);
    int pageCount() const { return int(m_pages.size()); }
    // The numbers of the page's runs, in order.
    const QList<int> &page(int index) const { return m_pages.at(index); }
    const DrawnText &run(int number) const { return m_runs.at(number); }
    // How many times the run was drawn.
    int uses(int number) const { return m_uses.at(number); }

private:
    int fontNumber(const QFont &font);

    QList<DrawnText> m_runs;
    QList<int> m_uses;
    QHash<std::pair<QString, int>, int> m_numbers; // text and font number → run number
    QList<QFont> m_fonts;
    QList<QList<int>> m_pages;
};

class QGlyphRun;
class QPainter;

// A paint device that keeps the text runs painted on it, in order. It takes its size and
// resolution from the device it stands in for, so that text is measured, broken and shortened
// exactly as it is there, and it hands out the runs of one page at a time.
//
// On its own it draws nothing. Given a painter that is active on `original` (a PDF writer), it
// hands every call on to that painter as it gets it, text runs as the painter made them (not
// shaped again), with the state they were drawn in: the pages are drawn once, on the original,
// and their runs are known without drawing them a second time.
class PdfTextRecorder final : public QPaintDevice
{
public:
    explicit PdfTextRecorder(const QPaintDevice &original, QPainter *passThrough = nullptr);
    ~PdfTextRecorder() override;

    QPaintEngine *paintEngine() const override;
    // The runs painted since the last call.
    QList<DrawnText> takeRuns();

    // Glyphs laid out beforehand carry no characters; `DrawGlyphsAs` names them here before it
    // draws them, and unnames them after.
    void nameNextGlyphs(std::optional<DrawnText> text);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    const QPaintDevice &m_original;
    std::unique_ptr<QPaintEngine> m_engine;
};

// Draws glyphs laid out beforehand (a caption laid out once and drawn on every strip) at
// `position`. A glyph run carries no characters, so on a `PdfTextRecorder` the run is recorded as
// `text` in `font`: one code point a glyph, or clustered as `font` shapes the text, as for any
// run.
void DrawGlyphsAs(QPainter &painter, const QPointF &position, const QGlyphRun &glyphs,
                  const DrawnText &text);
