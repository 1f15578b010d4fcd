/*
 * Sends a laid-out ReturnForm to output. PrintForm paints each page straight onto a paged device.
 * FormPdfPages packs the same layout and render call for WritePdfFile, which WriteFormPdf calls.
 * Both paths take paper and page count from the form and feed an optional Progress with the same
 * hint.
 */
#include "returns/FormOutput.h"

#include "base/PdfFile.h"
#include "base/Progress.h"
#include "returns/ReturnForm.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {
const QString kPrintingHint = QStringLiteral("正在输出报表，请稍候……");
}

bool PrintForm(const ReturnForm &form, QPagedPaintDevice &device, Progress *progress)
{
    // Set before begin() so that the first page already has the form's paper and margins.
    device.setPageLayout(form.pageLayout());
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    if (progress) {
        progress->begin(form.jobTitle(), kPrintingHint, form.pageCount());
    }
    for (int page = 0; page < form.pageCount(); ++page) {
        // Page 0 is the one begin() opened, and each later page needs newPage(). On failure the
        // painter is ended before returning false.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        form.render(painter, page);
        if (progress) {
            progress->advance();
        }
    }
    if (progress) {
        progress->finish();
    }
    return painter.end();
}

PdfPages FormPdfPages(const ReturnForm &form)
{
    PdfPages pages;
    pages.title = form.jobTitle();
    pages.layout = form.pageLayout();
    pages.count = form.pageCount();
    // The lambda captures form by reference, so the returned pages are only usable while that form
    // is alive.
    pages.draw = [&form](QPainter &painter, int page) { form.render(painter, page); };
    pages.progressHint = kPrintingHint;
    return pages;
}

bool WriteFormPdf(const ReturnForm &form, const QString &path, Progress *progress)
{
    return WritePdfFile(path, FormPdfPages(form), progress);
}
