/*
 * Reads a workbook back through outside tools. xlsx2csv turns one sheet into CSV, which is parsed
 * line by line with ParseCsv, and unzip prints single XML parts, from which the sheet names are
 * taken with a regular expression. Both tools run through run(), which waits for them and turns a
 * failure into text.
 */
#include "XlsxReadBack.h"

#include "base/CsvReader.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(program, args);
    // Two minutes at most; a timeout, a crash or a nonzero exit all give an empty result, with the
    // program name and its standard error in error.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

XlsxSheet ReadXlsxSheet(const QString &path, const QString &sheetName)
{
    XlsxSheet sheet;
    const QString csv = run(QStringLiteral("xlsx2csv"), {QStringLiteral("-n"), sheetName, path},
                            &sheet.error);
    if (!sheet.error.isEmpty()) {
        return sheet;
    }
    QStringList lines = csv.split(u'\n');
    // The output ends in a newline, whose empty last piece is not a row, while a blank line inside
    // stays as an empty row.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        const auto records = ParseCsv(line, &sheet.error);
        // On a parse error ok stays false, and rows holds the lines read before it.
        if (!records) {
            return sheet;
        }
        QStringList fields = records->isEmpty() ? QStringList() : records->first().fields;
        // A row of empty cells is a blank row.
        while (!fields.isEmpty() && fields.last().isEmpty()) {
            // So a,b,, reads as two fields and ,, as none.
            fields.removeLast();
        }
        sheet.rows << fields;
    }
    sheet.ok = true;
    return sheet;
}

QString XlsxPart(const QString &path, const QString &part)
{
    QString error;
    // The error is dropped: a failing unzip gives an empty string, and XlsxSheetNames then an
    // empty list.
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, part}, &error);
}

QStringList XlsxSheetNames(const QString &path)
{
    QStringList names;
    // The space after sheet keeps the enclosing <sheets> element from matching.
    static const QRegularExpression sheet(QStringLiteral("<sheet [^>]*name=\"([^\"]*)\""));
    auto it = sheet.globalMatch(XlsxPart(path, QStringLiteral("xl/workbook.xml")));
    while (it.hasNext()) {
        names << it.next().captured(1);
    }
    return names;
}
