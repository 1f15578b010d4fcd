/*
 * Builds and runs the month wage reports (the wage list per employee, the department sums and the
 * bank list) and the personal year wage statement. Each one is a single WithTotalRow query whose
 * rows and total share the same from/where text, so each parameter list repeats its values for the
 * total. The summed wage columns come from WageColumns::summed. RunWageReport and RunPersonalWage
 * check the window's input, run the grid statement and keep the export statement. They refuse with
 * a QueryText message when input is missing, the query fails or the grid is empty.
 */
#include "queries/WageReports.h"

#include "base/TextHelpers.h"
#include "db/Database.h"
#include "queries/QueryTexts.h"
#include "queries/WageColumns.h"

namespace {

std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QueryStatement wageList(const QStringList &summed, int year, int month, const QString &dept)
{
    const QString where = QStringLiteral(" from Wage where WageYear = ? and WageMonth = ? "
                                         "and DeptName like ? escape '\\'");
    // The department name is a prefix: "财务" matches every department starting with it, and an
    // empty name gives "%", which matches all departments.
    const QString pattern = EscapeLikeText(dept.trimmed()) + u'%';
    QStringList names{QStringLiteral("部门名称"), QStringLiteral("人员编号"),
                      QStringLiteral("姓名")};
    // The summed columns follow the three text columns, starting at c3.
    names += summed;
    const QString rows = QStringLiteral("DeptName as c0, EmpId as c1, EmpName as c2") +
                         WageColumns::sumList(summed, QStringLiteral("Wage"), 3) + where +
                         QStringLiteral(" group by DeptName, EmpId, EmpName");
    const QString total = u'\'' + QueryText::TotalLabel + QStringLiteral("', ' ', ' '") +
                          WageColumns::sumList(summed, QStringLiteral("Wage"), 3, false) + where;
    // There are six parameters: year, month and pattern for the rows, then again for the total.
    return {WithTotalRow(names, rows, total,
                         QStringLiteral("c0") + kByName + QStringLiteral(", c1, c2")),
            {year, month, pattern, year, month, pattern},
            summed};
}

QueryStatement deptSums(const QStringList &summed, int year, int month)
{
    const QString where = QStringLiteral(" from Wage where WageYear = ? and WageMonth = ?");
    QStringList names{QStringLiteral("部门名称")};
    names += summed;
    const QString rows = QStringLiteral("DeptName as c0") +
                         WageColumns::sumList(summed, QStringLiteral("Wage"), 1) + where +
                         QStringLiteral(" group by DeptName");
    // The total row's label fills c0, the only text column.
    const QString total = u'\'' + QueryText::TotalLabel + u'\'' +
                          WageColumns::sumList(summed, QStringLiteral("Wage"), 1, false) + where;
    return {WithTotalRow(names, rows, total, QStringLiteral("c0") + kByName),
            {year, month, year, month},
            summed};
}

// One line per wage row (an employee paid twice in the month is listed twice); wage rows
// without an employee record are left out of the list and the total alike.
QueryStatement bankList(int year, int month)
{
    const QString from =
        QStringLiteral(" from Wage w join Employee e on e.EmpID = w.EmpId collate FOLD"
                       " where w.WageYear = ? and w.WageMonth = ?");
    // c6 (WageID) has no display name, so the outer select leaves it out; it only orders an
    // employee's duplicate lines.
    const QString rows = QStringLiteral("w.EmpId as c0, w.DeptName as c1, w.EmpName as c2, "
                                        "w.实发工资 as c3, e.IDCardNo as c4, e.CardNo as c5, "
                                        "w.WageID as c6") +
                         from;
    // The total row puts its label under 部门名称 and the sum of 实发工资 under c3, with null for the
    // hidden c6.
    const QString total = QStringLiteral("' ', '") + QueryText::TotalLabel +
                          QStringLiteral("', ' ', sum(w.实发工资), ' ', '  ', null") + from;
    QueryStatement st{WithTotalRow({QStringLiteral("职工编号"), QStringLiteral("部门名称"),
                                    QStringLiteral("姓名"), QStringLiteral("实发工资"),
                                    QStringLiteral("身份证号"), QStringLiteral("银行卡号")},
                                   rows, total,
                                   QStringLiteral("c1") + kByName + QStringLiteral(", c0, c6")),
                      {year, month, year, month},
                      {QStringLiteral("实发工资")}};
    return st;
}

} // namespace

std::optional<QueryStatement> WageReportStatement(Database &db, WageReport report, int year,
                                                  int month, const QString &dept)
{
    // The bank list uses fixed columns, so it needs no summed columns and never returns nothing.
    if (report == WageReport::BankList) {
        return bankList(year, month);
    }
    const auto summed = WageColumns::summed(db);
    // If the summed columns cannot be read, there is no statement, and the caller refuses with
    // NoData.
    if (!summed) {
        return std::nullopt;
    }
    return report == WageReport::WageList ? wageList(*summed, year, month, dept)
                                          : deptSums(*summed, year, month);
}

QueryRun RunWageReport(Database &db, WageReport report, const MonthReportInput &input)
{
    // An empty month is refused before anything is parsed. A year or month that is not a number
    // produces no statement and so ends in NoData.
    if (input.month.trimmed().isEmpty()) {
        return QueryRun::refused(QueryText::ChooseMonth);
    }
    const auto year = number(input.year);
    const auto month = number(input.month);
    const auto statement =
        year && month ? WageReportStatement(db, report, *year, *month, input.dept) : std::nullopt;
    auto grid = statement ? RunGrid(db, *statement) : std::nullopt;
    // A failed statement, a failed read and an empty grid all end in the same NoData refusal.
    if (!grid || grid->isEmpty()) {
        return QueryRun::refused(QueryText::NoData);
    }
    QueryRun run;
    run.grid = std::move(grid);
    // The exported statement is the one that was shown.
    run.exportStatement = *statement;
    return run;
}

std::optional<PersonalWageStatements> PersonalWageStatement(Database &db, int year,
                                                            const QString &empId)
{
    const auto summed = WageColumns::summed(db);
    if (!summed) {
        return std::nullopt;
    }
    const QString where =
        QStringLiteral(" from Wage where WageYear = ? and EmpId = ? collate FOLD");
    const QVariantList params{year, empId, year, empId};
    // The month shares its column with the total row's label; the months sort by m.
    const QString month = db.dialect().sharedWithText(QStringLiteral("WageMonth"));
    // 13 as m places the total row after months 1 to 12, since the rows sort only by m.
    const QString total = WageColumns::sumList(*summed, QStringLiteral("Wage"), 0, false) +
                          QStringLiteral(", 13") + where;

    QStringList names{QStringLiteral("月份")};
    names += *summed;
    PersonalWageStatements result;
    // The four parameters are year and employee code for the rows, then again for the total.
    result.grid = {WithTotalRow(names,
                                month + QStringLiteral(" as c0") +
                                    WageColumns::sumList(*summed, QStringLiteral("Wage"), 1) +
                                    QStringLiteral(", WageMonth as m") + where +
                                    QStringLiteral(" group by WageMonth"),
                                u'\'' + QueryText::TotalLabel + u'\'' + total,
                                QStringLiteral("m")),
                   params, *summed};

    QStringList exportNames{QStringLiteral("人员编号"), QStringLiteral("人员姓名"),
                            QStringLiteral("月份")};
    exportNames += *summed;
    // The export adds the code and name columns and also groups by them, sorting by month and then
    // by code and name.
    result.exported = {
        WithTotalRow(exportNames,
                     QStringLiteral("EmpId as c0, EmpName as c1, ") + month +
                         QStringLiteral(" as c2") +
                         WageColumns::sumList(*summed, QStringLiteral("Wage"), 3) +
                         QStringLiteral(", WageMonth as m") + where +
                         QStringLiteral(" group by EmpId, EmpName, WageMonth"),
                     QStringLiteral("' ', ' ', '") + QueryText::TotalLabel + u'\'' + total,
                     QStringLiteral("m, c0, c1")),
        params, *summed};
    return result;
}

QueryRun RunPersonalWage(Database &db, const PersonalInput &input, const EmpPicker &pick)
{
    // Refused only when both the code and the name are blank.
    if (input.code.trimmed().isEmpty() && input.name.trimmed().isEmpty()) {
        return QueryRun::refused(QueryText::EnterEmployee);
    }
    const QString empId = ResolveEmployee(db, input.code, input.name, pick);
    // An empty code from ResolveEmployee is refused as an unknown employee.
    if (empId.isEmpty()) {
        return QueryRun::refused(QueryText::NoSuchEmployee);
    }
    // A code without an employee record leaves the name empty; the query still runs.
    const QString name =
        db.scalar(QStringLiteral("select EmpName from Employee where EmpID = ? collate FOLD"),
                  {empId})
            .value_or(QVariant())
            .toString();
    const auto year = number(input.year);
    const auto statements = year ? PersonalWageStatement(db, *year, empId) : std::nullopt;
    auto grid = statements ? RunGrid(db, statements->grid) : std::nullopt;
    QueryRun run;
    // The heading is set before the empty check, so a refused run still carries the employee's
    // name.
    run.heading = name + QStringLiteral(" 工资明细");
    if (!grid || grid->isEmpty()) {
        run.refusal = QueryText::NoData;
        return run;
    }
    run.grid = std::move(grid);
    // The export uses the statement built together with the grid statement, with the same year and
    // code.
    run.exportStatement = statements->exported;
    return run;
}
