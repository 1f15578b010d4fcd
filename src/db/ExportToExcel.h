#pragma once

#include "base/WorkbookWriter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Database;
class FileOpener;
class MessageService;

// Writes the rows of `sql` under its column names (aliases included) into a new workbook
// model/<name><n>.xlsx in the application folder, n being the first number whose file is
// absent or can be deleted, and opens it with the default program (when there is none, the
// clerk is told where it was saved and may open its folder: `OpenExportedFile`). Numbers are
// written as numbers, texts as texts. A statement that fails writes no file; the user then
// hears "文件没有找到！". Returns the path written, or empty text.
//
// Columns read straight from a money column are written as amounts by themselves; an
// expression over money (sum(应发工资) as 合计) has no declared type and comes back as an
// integer of ten-thousandths, so name such columns in `moneyColumns`.
QString ExportToExcel(Database &db, const QString &sql, const QString &name, FileOpener &opener,
                      MessageService &messages, const QStringList &moneyColumns = {});
// The same for a statement with bound values.
QString ExportToExcel(Database &db, const QString &sql, const QVariantList &params,
                      const QString &name, FileOpener &opener, MessageService &messages,
                      const QStringList &moneyColumns = {});
// The same for rows worked out in the program rather than read by one statement: `rowCount`
// rows under `titles`, row r being `row(r)` (Money values are written as amounts).
QString ExportToExcel(const QStringList &titles, int rowCount,
                      const std::function<QVariantList(int)> &row, const QString &name,
                      FileOpener &opener, MessageService &messages,
                      const QStringList &moneyColumns = {});
