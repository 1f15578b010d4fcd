#pragma once

#include "base/PdfTextRecorder.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;

// A line of text laid out beforehand, to be drawn without being shaped again: its glyphs where
// `FormCanvas::text(rect, …)` draws them (device pixels), one glyph a character, and the text and
// font they stand for.
struct LaidOutText
{
    QGlyphRun glyphs;
    DrawnText text;
};

// The serif face the returns print in: SimSun where it is installed, else the CJK serif face
// that is (Noto Serif CJK SC). Named outright, so that no Chinese character is left to a
// fallback face that the PDF might not carry.
QString FormFontFamily();
QFont FormFont(double pointSize, bool bold = false);

// Draws a form in millimetres, measured from the top left corner of the printable area (the
// painter's origin on a printer or PDF writer), whatever the device's resolution.
class FormCanvas
{
public:
    explicit FormCanvas(QPainter &painter);

    QPainter &painter() { return m_painter; }
    QPaintDevice *device() const;
    double px(double mm) const { return mm * m_scale; }

    void line(double x1, double y1, double x2, double y2);
    void rect(const QRectF &mm);
    // The text inside the rectangle (a cell), kept 0.8 mm from its sides. Text that does not
    // fit on one line at the font's size is drawn somewhat smaller, then (words only, never
    // a figure) on two lines, then smaller still; it is elided only below a size that can
    // still be read.
    void cellText(const QRectF &mm, const QString &text, Qt::Alignment align, const QFont &font);
    // Text lines one under the other, centred in the rectangle (headings).
    void centredLines(const QRectF &mm, const QStringList &lines, const QFont &font);
    // A single line as it is, from a point (top left of the line), or aligned in a rectangle.
    void text(double x, double y, const QString &text, const QFont &font);
    void text(const QRectF &mm, const QString &text, Qt::Alignment align, const QFont &font);
    // The font, or the same face smaller (half a point at a time, down to a size that can
    // still be read) until the text fits `widthMm` on one line: a long heading is shrunk to
    // fit rather than cut at both ends.
    QFont fitted(const QString &text, const QFont &font, double widthMm) const;
    // The width of the text in millimetres.
    double width(const QString &text, const QFont &font) const;
    double lineHeight(const QFont &font) const;

    // The text laid out as `text(mm, text, align, font)` draws it (one line, aligned in the
    // rectangle), to be drawn with `draw`, as often as needed, moved by whole strips. Nothing
    // when its glyphs are not one glyph a character of one face (a character only a fallback face
    // has, a ligature): such text is drawn with `text`.
    std::optional<LaidOutText> layOut(const QRectF &mm, const QString &text, Qt::Alignment align,
                                      const QFont &font) const;
    void draw(const LaidOutText &text, double dyMm = 0);
    // Where the glyphs of a line `advance` wide and `height` high start in the rectangle (device
    // pixels, the line's top left), as the painter aligns a line of text.
    QPointF placement(const QRectF &mm, Qt::Alignment align, double advance, double height) const;

private:
    QRectF toDevice(const QRectF &mm) const;

    QPainter &m_painter;
    double m_scale; // device pixels per millimetre
};

// Amounts set glyph by glyph: the figures, separators and sign of a font laid out once, each beside
// each (so that the font's kerning of every pair is known), and a hundred thousand amounts placed
// without shaping each. Only for a font whose figures take no other glyphs in company and whose
// pairs always stand alike (checked once, and on sample amounts against the shaper's own layout);
// otherwise, and for text with other characters, each text is laid out whole.
class FigureSetter
{
public:
    // Laid out for the canvas's device; used on canvases of devices of the same resolution.
    FigureSetter(const FormCanvas &canvas, const QFont &font);

    // As `canvas.layOut(mm, text, align, font)`.
    std::optional<LaidOutText> layOut(const FormCanvas &canvas, const QRectF &mm,
                                      const QString &text, Qt::Alignment align) const;

private:
    static constexpr char16_t kFirst = u',';
    static constexpr int kCount = u'9' - u',' + 1; // , - . / 0–9
    struct Figure
    {
        quint32 glyph = 0;
        double advance = 0;                // at the end of a text
        std::array<double, kCount> before; // followed by each other figure
        std::array<bool, kCount> known{};
        bool set = false;
    };
    // The glyphs and positions (from the line's top left) and the advance of `text`; nothing
    // when a character is not a figure.
    std::optional<std::pair<QList<quint32>, QList<QPointF>>> compose(const QString &text,
                                                                   double *advance) const;
    QFont m_font;
    QRawFont m_raw;
    std::array<Figure, kCount> m_figures{};
    double m_ascent = 0;
    double m_height = 0;
    bool m_valid = false;
};

// Laid-out texts drawn in as few runs as their faces allow: consecutive texts of one face become
// one run (one text object of a PDF), in the order they were added, which is the order text
// extraction reads them in. Each glyph is placed on a whole unit of the painter's coordinates (a
// device pixel on a form drawn at its own size).
class GlyphRuns
{
public:
    // `text` moved by `offset` device pixels.
    void add(const LaidOutText &text, const QPointF &offset);
    // Draws the runs and forgets them.
    void flush(QPainter &painter);

private:
    struct Run
    {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        DrawnText text;
    };
    std::vector<Run> m_runs;
};
