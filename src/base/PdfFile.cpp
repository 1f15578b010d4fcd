#include "base/PdfFile.h"

#include "base/PdfTextRecorder.h"
#include "base/PdfToUnicodeRepair.h"
#include "base/Progress.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

constexpr int kPdfResolution = 600;

} // namespace

bool RepairPdfText(QIODevice &pdf, const QPaintDevice &original, const PdfPages &pages)
{
    PdfToUnicodeRepair repair(pdf);
    if (!repair.begin() || repair.pageCount() != pages.count) {
        return false;
    }
    PdfTextRecorder recorder(original);
    QPainter painter;
    if (!painter.begin(&recorder)) {
        return false;
    }
    // One painter for all pages, as on the PDF writer, so that every page starts from the
    // state the one before left.
    for (int page = 0; page < pages.count; ++page) {
        pages.draw(painter, page);
        if (!repair.addPage(page, recorder.takeRuns())) {
            return false;
        }
    }
    painter.end();
    return repair.finish();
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
        QPainter painter;
        if (!painter.begin(&writer)) {
            return false;
        }
        if (progress) {
            progress->begin(pages.title, pages.progressHint, pages.count);
        }
        for (int page = 0; page < pages.count; ++page) {
            if (page > 0 && !writer.newPage()) {
                painter.end();
                return false;
            }
            pages.draw(painter, page);
            if (progress) {
                progress->advance();
            }
        }
        if (!painter.end()) {
            return false;
        }
        // Qt's own maps stay when what was drawn cannot be paired with what was written.
        RepairPdfText(scratch, writer, pages);
        if (progress) {
            progress->finish();
        }
    }
    QSaveFile file(path);
    // Returns hold every employee's income and tax: the file is its owner's alone, also
    // where it replaces one that others could read.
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
