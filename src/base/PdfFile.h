#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class Progress;
class QPainter;

// Something printed page by page: a form, a list, a payslip.
struct PdfPages
{
    QString title;
    QPageLayout layout;
    int count = 0;
    // Draws page `page` (0-based), the painter's origin at the top left of the printable area.
    std::function<void(QPainter &painter, int page)> draw;
    // The hint the progress shows while the pages are written.
    QString progressHint;
};

// Writes pages as a PDF file: every PDF the program makes goes through here. The file appears
// complete or not at all, readable by its owner only (0600); false when it cannot be written.
//
// The text of the file reads back as the characters that were drawn (searching, copying,
// pdftotext): the pages are drawn once, on a `PdfTextRecorder` that passes every call on to the
// writer and keeps the text runs, and `PdfToUnicodeRepair` gives the fonts the maps of those
// characters. Glyphs laid out beforehand are drawn with `DrawGlyphsAs`, which names them.
bool WritePdfFile(const QString &path, const PdfPages &pages, Progress *progress = nullptr);

// The same for a PDF that Qt has already written (a printer printing to a file): `draw` is
// painted once more, on a recorder alone with `original`'s metrics. False when the maps could not
// be replaced (a drawing that comes out otherwise); the file is then as it was.
class QIODevice;
class QPaintDevice;
bool RepairPdfText(QIODevice &pdf, const QPaintDevice &original, const PdfPages &pages);
