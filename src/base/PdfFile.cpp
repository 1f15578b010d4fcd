#include "base/PdfFile.h"

#include "base/PdfTextRecorder.h"
#include "base/PdfToUnicodeRepair.h"
#include "base/Progress.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

constexpr int kPdfResolution = 600;

} // namespace

namespace {

// Gives the file the maps of the runs drawn on each of its pages; `second`, a device open on the
// same file, lets half the pages be read on another thread.
bool RepairWithRuns(QIODevice &pdf, const DrawnTextLog &runs, QIODevice *second = nullptr)
{
    PdfToUnicodeRepair repair(pdf);
    return repair.begin() && repair.addPages(runs, second) && repair.finish();
}

} // namespace

bool RepairPdfText(QIODevice &pdf, const QPaintDevice &original, const PdfPages &pages)
{
    PdfTextRecorder recorder(original);
    QPainter painter;
    if (!painter.begin(&recorder)) {
        return false;
    }
    // One painter for all pages, as on the PDF writer, so that every page starts from the
    // state the one before left.
    DrawnTextLog runs;
    for (int page = 0; page < pages.count; ++page) {
        pages.draw(painter, page);
        runs.addPage(recorder.takeRuns());
    }
    painter.end();
    return RepairWithRuns(pdf, runs);
}

bool WritePdfFile(const QString &path, const PdfPages &pages, Progress *progress)
{
    // Qt writes into a scratch file (0600, removed in any case) that the text maps can then be
    // appended to; the target gets its bytes in one piece through QSaveFile.
    QTemporaryFile scratch;
    if (!scratch.open()) {
        return false;
    }
    {
        QPdfWriter writer(&scratch);
        writer.setResolution(kPdfResolution);
        writer.setTitle(pages.title);
        writer.setCreator(QStringLiteral("Corvane"));
        writer.setPageLayout(pages.layout);
        // The pages are drawn once, on a recorder that passes every call on to the writer's
        // painter and keeps the text runs of each page for the maps.
        QPainter out;
        if (!out.begin(&writer)) {
            return false;
        }
        PdfTextRecorder recorder(writer, &out);
        QPainter painter;
        if (!painter.begin(&recorder)) {
            return false;
        }
        if (progress) {
            progress->begin(pages.title, pages.progressHint, pages.count);
        }
        DrawnTextLog runs;
        for (int page = 0; page < pages.count; ++page) {
            if (page > 0 && !writer.newPage()) {
                painter.end();
                out.end();
                return false;
            }
            pages.draw(painter, page);
            runs.addPage(recorder.takeRuns());
            if (progress) {
                progress->advance();
            }
        }
        painter.end();
        if (!out.end()) {
            return false;
        }
        // Qt's own maps stay when what was drawn cannot be paired with what was written.
        QFile second(scratch.fileName());
        if (!scratch.flush() || !second.open(QIODevice::ReadOnly)) {
            return false;
        }
        RepairWithRuns(scratch, runs, &second);
        if (progress) {
            progress->finish();
        }
    }
    // Forms and payslips carry wages and tax: readable by their owner only, like the database.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        !scratch.seek(0)) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!scratch.atEnd()) {
        const QByteArray chunk = scratch.read(kChunk);
        if (chunk.isEmpty() || file.write(chunk) != chunk.size()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}
