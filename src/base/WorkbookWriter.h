#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Writes a new .xlsx workbook: a worksheet with a header row, then rows of values (and more
// worksheets after it, when asked for). Amounts (`Money` values, or integers of ten-thousandths
// in a column marked as money) become numbers with the format "0.00", other numbers numbers,
// everything else text (so an ID number stays its 18 characters); null cells stay empty.
// Nothing is on disk in a usable state until `close()` returned true. The file is readable by
// its owner only (0600), also when it replaces another: exports carry wages and tax.
class WorkbookWriter
{
public:
    struct Options
    {
        // Each row goes to a temporary file as it is written (and the sheets' texts are kept
        // in their cells rather than in one shared table), so a sheet of 100,000 rows costs no
        // more memory than one. The rows of a sheet are then written in order, one sheet after
        // the other.
        bool streaming = false;
    };

    WorkbookWriter(const QString &path, const QString &sheetName);
    WorkbookWriter(const QString &path, const QString &sheetName, Options options);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    bool isOpen() const;
    // Column titles; `moneyColumns` names the columns whose integers are ten-thousandths.
    void writeHeader(const QStringList &titles, const QStringList &moneyColumns = {});
    void writeRow(const QVariantList &values);
    // Another worksheet after the last; what is written from now on goes there. False when it
    // cannot be made (a name the workbook already has).
    bool addSheet(const QString &sheetName);
    // The widths of the current sheet's first columns, in characters (before its first row).
    void setColumnWidths(const QList<double> &widths);
    bool close();

    // Worksheet names are at most 31 characters and may not hold []:*?/\ .
    static QString sheetNameFor(const QString &name);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The file an export named `name` writes next: model/<name><n>.xlsx in the application folder,
// n the first number whose file is absent or can be deleted.
QString NextExportPath(const QString &name);
