/*
 * Writes the set as rows through a WorkbookWriter: the title row, then for each slip the titles,
 * its figures and an empty row; close() ends the file and gives the result.
 */
#include "payslips/PayslipWorkbook.h"

#include "base/WorkbookWriter.h"
#include "payslips/PayslipData.h"

bool WritePayslipWorkbook(const PayslipSet &set, const QString &path)
{
    WorkbookWriter writer(path, set.periodText() + PayslipText::Title,
                          WorkbookWriter::Options{true});
    // Code, name and department take 10, 10 and 12, then 12 per set column: five columns give
    // eight widths.
    QList<double> widths{10, 10, 12};
    for (int i = 0; i < set.columns.size(); ++i) {
        widths << 12;
    }
    writer.setColumnWidths(widths);
    writer.writeRow({set.company + u' ' + set.periodText() + PayslipText::Title});
    QVariantList titles{QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("部门")};
    for (const QString &c : set.columns) {
        titles << c;
    }
    for (const Payslip &slip : set.slips) {
        writer.writeRow(titles);
        QVariantList row{slip.empId, slip.empName, slip.deptName};
        for (const std::optional<Money> &m : slip.amounts) {
            row << (m ? QVariant::fromValue(*m) : QVariant());
        }
        writer.writeRow(row);
        writer.writeRow({});
    }
    return writer.close();
}
