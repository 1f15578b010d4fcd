#pragma once

#include <QString>
#include <QStringList>

// PDF files read back by other programs (poppler-utils): what a viewer's search and copy find.

// Rendering needs a GUI application (fonts); made once for the whole test program.
void EnsureGuiApplication();

// The output of a tool that must succeed (fails the test otherwise).
QString RunTool(const QString &program, const QStringList &args);

// pdftotext's own output: with -layout, or in drawing order (-raw); one page or all (0).
QString PdfText(const QString &path);
QString PdfRawText(const QString &path, int page = 0);
int PdfPageCount(const QString &path);
// The page size in millimetres as pdfinfo gives it, "420 x 297".
QString PdfPageSize(const QString &path);
