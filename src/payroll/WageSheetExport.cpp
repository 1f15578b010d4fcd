/*
 * Writes every row of a wage sheet into a new workbook and then opens it. writeSheet builds one
 * header from the fixed titles, the layout's money-column names, the cumulative withholding titles
 * (only when the sheet uses that method) and a closing wageid column. It then writes one value
 * list per sheet row in that same column order. ExportWageSheet chooses the path, removes the file
 * and shows an error when writing fails, and otherwise hands the path to OpenExportedFile and
 * returns it.
 */
#include "payroll/WageSheetExport.h"

#include "base/AppEnv.h"
#include "base/MessageService.h"
#include "base/OpenExported.h"
#include "base/WorkbookWriter.h"
#include "payroll/CumulativeColumns.h"
#include "payroll/WageSheet.h"

#include <QFile>

namespace {

// Passed both to NextExportPath to choose the file and to WorkbookWriter along with that path.
const QString kExportName = QStringLiteral("工资计算");

QVariant textOrNull(QStringView text)
{
    // An empty field is passed to the writer as a null QVariant rather than as an empty string.
    return text.isEmpty() ? QVariant() : QVariant(text.toString());
}

bool writeSheet(const QString &path, const WageSheet &sheet)
{
    WorkbookWriter writer(path, kExportName);
    if (!writer.isOpen()) {
        return false;
    }
    const WageSheetLayout &layout = sheet.layout();
    // A sheet withheld the cumulative way adds its columns after the money columns, as shown.
    QStringList cumulative;
    // The sheet's method is part of the loop condition, so on a sheet that is not cumulative the
    // list stays empty and no titles are added.
    for (int c = 0; sheet.isCumulative() && c < kCumulativeColumnCount; ++c) {
        cumulative << CumulativeColumnTitle(c);
    }
    writer.writeHeader(SheetFixedTitles() + layout.names() + cumulative +
                       QStringList{QStringLiteral("wageid")});
    QVariantList values;
    for (int i = 0; i < sheet.rowCount(); ++i) {
        const WageRow &row = sheet.row(i);
        values.clear();
        values << textOrNull(row.view(WageRow::DeptName)) << textOrNull(row.view(WageRow::EmpName))
               << row.wageYear << row.wageMonth << textOrNull(row.view(WageRow::WageType))
               << row.wageTimes << textOrNull(row.view(WageRow::EmpId))
               << textOrNull(row.view(WageRow::EmpType))
               << textOrNull(row.view(WageRow::WageState));
        for (int c = 0; c < layout.columnCount(); ++c) {
            values << QVariant::fromValue(row.amount(c));
        }
        // Inside the figures, each cumulative value that is absent becomes a null cell, so the
        // values that follow stay under their own titles.
        if (const WithholdingFigures *figures = sheet.withholdingOf(i)) {
            for (int c = 0; c < kCumulativeColumnCount; ++c) {
                const auto value = CumulativeColumnValue(*figures, c);
                values << (value ? QVariant::fromValue(*value) : QVariant());
            }
        }
        values << row.wageId;
        writer.writeRow(values);
    }
    // The result of close decides success, so a failure while finishing the file counts as a
    // failed write.
    return writer.close();
}

} // namespace

QString ExportWageSheet(const WageSheet &sheet, FileOpener &opener, MessageService &messages)
{
    const QString path = NextExportPath(kExportName);
    if (!writeSheet(path, sheet)) {
        // The partly written file is deleted before the error is shown, so no broken workbook is
        // left at the path that was returned empty.
        QFile::remove(path);
        messages.showError(QStringLiteral("文件没有找到！"));
        return {};
    }
    OpenExportedFile(path, opener, messages);
    return path;
}
