/*
 * Wraps Qt's print preview around one laid-out return. The constructor takes the printer's
 * document name and page layout from the form, sends the preview's paint requests into print(),
 * and adds an "导出PDF" action to the preview's tool bar. print() draws on a printer through
 * PrintForm, but when the target is a PDF file it writes that file with WriteFormPdf instead.
 * exportPdf() asks for a path and writes the same PDF. Both PDF paths show a wait cursor during
 * the write and report a failure through the message service. The form, file dialogs and message
 * service are held by reference, so they must outlive the dialog.
 */
#include "returns/ui/ReturnPreviewDialog.h"

#include "base/AppEnv.h"
#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "returns/FormOutput.h"
#include "returns/ReturnForm.h"

#include <QAction>
#include <QApplication>
#include <QPaintEngine>
#include <QPrinter>
#include <QToolBar>

ReturnPreviewDialog::ReturnPreviewDialog(const ReturnForm &form, FileDialogs &files,
                                         MessageService &messages, QWidget *parent)
    : QPrintPreviewDialog(parent), m_form(form), m_files(files), m_messages(messages)
{
    setObjectName(QStringLiteral("ReturnPreviewDialog"));
    setWindowTitle(form.jobTitle());
    QPrinter *p = printer();
    p->setDocName(form.jobTitle());
    // The layout is set in the constructor, before the preview first asks for pages, so every page
    // is drawn in the form's own size and orientation.
    p->setPageLayout(form.pageLayout());
    // paintRequested fires for the on-screen pages and again when the user prints. Each time, the
    // printer it passes goes to print().
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { print(*target); });

    m_exportPdf = new QAction(QStringLiteral("导出PDF"), this);
    m_exportPdf->setObjectName(QStringLiteral("actExportPdf"));
    m_exportPdf->setToolTip(QStringLiteral("把报表保存为PDF文件"));
    connect(m_exportPdf, &QAction::triggered, this, [this] { exportPdf(); });
    // The tool bar is found among the dialog's children. If none is found, the action is still
    // created but shows nowhere, and it is still reachable through exportPdfAction().
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(m_exportPdf);
    }
    setWindowState(Qt::WindowMaximized);
}

void ReturnPreviewDialog::print(QPrinter &target)
{
    // Printing to a PDF file writes it as "导出PDF" does, so that its text reads back as
    // printed (Qt's printer would name some ideographs by their radicals).
    const bool toPdfFile = target.outputFormat() == QPrinter::PdfFormat &&
                           !target.outputFileName().isEmpty() && target.paintEngine() &&
                           target.paintEngine()->type() == QPaintEngine::Pdf;
    // A target counts as a PDF file only when it has PDF format, a file name and a PDF paint
    // engine. Anything else, such as a real printer, is drawn by PrintForm.
    if (!toPdfFile) {
        PrintForm(m_form, target);
        return;
    }
    // The cursor is restored right after the write, whether or not the write succeeded.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WriteFormPdf(m_form, target.outputFileName());
    QApplication::restoreOverrideCursor();
    if (!written) {
        m_messages.showError(QStringLiteral("PDF文件保存失败！"));
    }
}

bool ReturnPreviewDialog::exportPdf()
{
    QString path = m_files.saveFile(QStringLiteral("导出PDF"), QStringLiteral("PDF文件 (*.pdf)"),
                                    GetAppDir() + m_form.jobTitle() + QStringLiteral(".pdf"));
    if (path.isEmpty()) {
        return false;
    }
    // A name typed without the extension gets ".pdf" appended. The test ignores case, so "报表.PDF"
    // is kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WriteFormPdf(m_form, path);
    QApplication::restoreOverrideCursor();
    if (!written) {
        m_messages.showError(QStringLiteral("PDF文件保存失败！"));
    }
    return written;
}
