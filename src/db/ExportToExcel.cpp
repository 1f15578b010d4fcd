/*
 * Turns a query's rows, or rows the program works out, into a workbook on disk and then opens it.
 * The three public overloads all end in `exportRows`: the statement overloads run the query and
 * hand over its column names, row count and a row reader, while the last overload passes its own.
 * `exportRows` reserves a path only when there are rows to write and fills it through
 * `WorkbookWriter`. On any failure it deletes what was written and shows one error message. On
 * success it opens the file.
 */
#include "db/ExportToExcel.h"

#include "base/AppEnv.h"
#include "base/MessageService.h"
#include "base/OpenExported.h"
#include "base/WorkbookWriter.h"
#include "db/Database.h"

#include <QFile>

namespace {

// False when the workbook cannot be opened or closed. Results of `writeRow` are not checked here,
// so a row that fails only shows up through `close`.
bool writeRows(const QString &path, const QString &name, const QStringList &titles, int rowCount,
               const std::function<QVariantList(int)> &row, const QStringList &moneyColumns)
{
    WorkbookWriter writer(path, name);
    if (!writer.isOpen()) {
        return false;
    }
    writer.writeHeader(titles, moneyColumns);
    for (int r = 0; r < rowCount; ++r) {
        writer.writeRow(row(r));
    }
    return writer.close();
}

// Writes the workbook (`rows` false: nothing to write, the export failed) and opens it.
QString exportRows(bool rows, const QStringList &titles, int rowCount,
                   const std::function<QVariantList(int)> &row, const QString &name,
                   FileOpener &opener, MessageService &messages, const QStringList &moneyColumns)
{
    // A failed query reserves no path, so the error branch then has no file to delete.
    const QString path = rows ? NextExportPath(name) : QString();
    if (!rows || !writeRows(path, name, titles, rowCount, row, moneyColumns)) {
        // A non-empty path means the writer may have left a partial file, which is removed so that
        // no broken workbook stays under the export name.
        if (!path.isEmpty()) {
            QFile::remove(path);
        }
        messages.showError(QStringLiteral("文件没有找到！"));
        return {};
    }
    OpenExportedFile(path, opener, messages);
    return path;
}

} // namespace

QString ExportToExcel(Database &db, const QString &sql, const QString &name, FileOpener &opener,
                      MessageService &messages, const QStringList &moneyColumns)
{
    return ExportToExcel(db, sql, {}, name, opener, messages, moneyColumns);
}

QString ExportToExcel(Database &db, const QString &sql, const QVariantList &params,
                      const QString &name, FileOpener &opener, MessageService &messages,
                      const QStringList &moneyColumns)
{
    const auto rows = db.query(sql, params);
    // When the query failed, the row count passed is 0, so the lambda that dereferences `rows` is
    // never called on an empty optional.
    return exportRows(
        rows.has_value(), rows ? rows->columns() : QStringList(), rows ? rows->rowCount() : 0,
        [&](int r) { return rows->row(r); }, name, opener, messages, moneyColumns);
}

QString ExportToExcel(const QStringList &titles, int rowCount,
                      const std::function<QVariantList(int)> &row, const QString &name,
                      FileOpener &opener, MessageService &messages,
                      const QStringList &moneyColumns)
{
    return exportRows(true, titles, rowCount, row, name, opener, messages, moneyColumns);
}
