#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A workbook read back by a reader that is not the program's own: xlsx2csv (installed with
// the other dependencies). One sheet by its name; every line of it, blank rows kept as empty
// lists, each value as the cell shows it ("1234.50" for an amount formatted "0.00").
struct XlsxSheet
{
    bool ok = false;
    QString error;
    QList<QStringList> rows;
};
XlsxSheet ReadXlsxSheet(const QString &path, const QString &sheetName);

// The names of the workbook's sheets in order (from its xl/workbook.xml, through unzip).
QStringList XlsxSheetNames(const QString &path);
// The raw XML of a part of the workbook ("xl/worksheets/sheet1.xml").
QString XlsxPart(const QString &path, const QString &part);
