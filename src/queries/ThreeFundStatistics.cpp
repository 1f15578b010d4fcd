/*
 * For a year, builds one grid per fund column found in Wage, out of three fixed ones. Each grid
 * lists every employee's year sum and monthly sums, narrowed to a department, with a total row
 * appended. run first picks the funds present. It then fills all grids in one pass, either from
 * the in-memory FundYearSums when they can be read, or from one engine statement that sums every
 * fund at once and routes its columns to each grid through per-fund source lists. For each fund it
 * also keeps a single-fund statement, whose total row the engine computes, for export.
 */
#include "queries/ThreeFundStatistics.h"

#include "base/CodeFold.h"
#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "queries/FundYearSums.h"
#include "queries/QueryTexts.h"

namespace ThreeFund {

namespace {

constexpr int kSums = 13; // the year, then each month

// There are 16 names: three text columns, 合计, then 1月 to 12月.
QStringList resultNames()
{
    QStringList names{QStringLiteral("部门名称"), QStringLiteral("人员编号"),
                      QStringLiteral("姓名"), QStringLiteral("合计")};
    for (int m = 1; m <= 12; ++m) {
        names << QStringLiteral("%1月").arg(m);
    }
    return names;
}

// The year's wage rows added up per employee (s<fund×13> the year, then one sum per month;
// a month without rows stays NULL), joined to the employee's current department.
QString perEmployee(const QStringList &funds)
{
    QString sums;
    for (int f = 0; f < funds.size(); ++f) {
        const QString column = QuoteIdent(funds.at(f));
        // Slot 0 sums the whole year; slot m sums only the rows with WageMonth = m, because the
        // case gives NULL elsewhere and sum skips NULL. With two funds, fund 1 month 3 is
        // s(1×13+3) = s16.
        for (int m = 0; m < kSums; ++m) {
            const QString value =
                m == 0 ? column
                       : QStringLiteral("case when WageMonth = %1 then %2 end").arg(m).arg(column);
            sums += QStringLiteral(", sum(%1) as s%2").arg(value).arg(f * kSums + m);
        }
    }
    // Two parameters are bound, the year and then the department pattern. The Wage and Employee
    // codes are grouped and joined under the FOLD collation.
    return QStringLiteral(" from (select EmpId") + sums +
           QStringLiteral(" from Wage where WageYear = ? group by EmpId collate FOLD) t"
                          " join Employee e on e.EmpID = t.EmpId collate FOLD"
                          " join Department d on d.DeptID = e.DeptID"
                          " where d.DeptName like ? escape '\\'");
}

// An empty department matches every one; a name matches that department only.
QString deptPattern(const QString &dept)
{
    const QString d = dept.trimmed();
    // The name is passed through EscapeLikeText to go with the statement's escape '\' clause. It
    // gets no trailing %, unlike the wage list.
    return d.isEmpty() ? QStringLiteral("%") : EscapeLikeText(d);
}

std::optional<int> number(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are ignored. Text that is not a number gives nothing, which makes run
    // refuse with NoData.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QList<ResultGrid::Column> gridColumns()
{
    QList<ResultGrid::Column> columns;
    const QStringList names = resultNames();
    for (int c = 0; c < names.size(); ++c) {
        // The first three columns (department, code, name) hold text; 合计 and the twelve months
        // hold amounts.
        columns.append({names.at(c), c < 3 ? ResultGrid::Kind::Text : ResultGrid::Kind::Money});
    }
    return columns;
}

void appendTotal(ResultGrid &grid)
{
    // The label comes first, followed by two blank texts. Each column is summed before appendRow,
    // so the total row never counts itself.
    QVariantList cells{QueryText::TotalLabel, QStringLiteral(" "), QStringLiteral(" ")};
    for (int c = 3; c < grid.columnCount(); ++c) {
        const auto total = grid.sum(c);
        cells << (total ? QVariant::fromValue(*total) : QVariant());
    }
    grid.appendRow(cells);
}

// The employees of the departments asked for, in the order of the statement, each with his
// sums when the year has rows of his.
bool appendFromSums(Database &db, const FundYearSums &sums, const QString &dept,
                    const QList<ResultGrid *> &grids)
{
    Statement st = db.prepare(
        QStringLiteral("select d.DeptName, e.EmpID, e.EmpName from Employee e join Department d "
                       "on d.DeptID = e.DeptID where d.DeptName like ? escape '\\' "
                       "order by d.DeptName") +
        kByName + QStringLiteral(", e.EmpID, e.EmpName"));
    if (!st.isValid() || !st.bindAll({deptPattern(dept)})) {
        return false;
    }
    // This vector is reused across rows; every slot is overwritten before each appendRow.
    std::vector<std::optional<Money>> amounts(kSums);
    while (st.next()) {
        // A NULL code, or a negative index from sums.employee, skips the employee.
        const int employee = st.isNull(1) ? -1 : sums.employee(FoldCode(st.text(1)));
        if (employee < 0) {
            continue;
        }
        const QStringList names{st.text(0), st.text(1), st.text(2)};
        // p indexes both the grid and the fund position in sums. This relies on grids following
        // the same order as the fund list that run passed to FundYearSums::read.
        for (int p = 0; p < grids.size(); ++p) {
            for (int slot = 0; slot < kSums; ++slot) {
                amounts[std::size_t(slot)] = sums.sum(employee, p, slot);
            }
            grids.at(p)->appendRow(names, amounts);
        }
    }
    return st.ok();
}

// The same rows summed by the engine: for values the sums in memory do not take.
bool appendFromStatement(Database &db, int year, const QString &dept, const QStringList &funds,
                         const QList<ResultGrid *> &grids)
{
    QString select = QStringLiteral("select d.DeptName, e.EmpID, e.EmpName");
    // Selects s0 through s(funds × 13 − 1), which puts fund p month m at statement column 3 + p ×
    // 13 + m.
    for (int s = 0; s < funds.size() * kSums; ++s) {
        select += QStringLiteral(", t.s%1").arg(s);
    }
    Statement st = db.prepare(select + perEmployee(funds) + QStringLiteral(" order by d.DeptName") +
                              kByName + QStringLiteral(", e.EmpID, e.EmpName"));
    if (!st.isValid() || !st.bindAll({year, deptPattern(dept)})) {
        return false;
    }
    QList<QList<int>> sources;
    for (int p = 0; p < funds.size(); ++p) {
        // Every grid takes the three text columns, then its own 13 sums. For fund p = 1 that is
        // {0, 1, 2, 16, …, 28}.
        QList<int> source{0, 1, 2};
        for (int m = 0; m < kSums; ++m) {
            source << 3 + p * kSums + m;
        }
        sources << source;
    }
    while (st.next()) {
        for (int p = 0; p < grids.size(); ++p) {
            // Each grid copies its own slice of the same statement row.
            grids.at(p)->appendCurrent(st, sources.at(p));
        }
    }
    return st.ok();
}

} // namespace

const QStringList &fundColumns()
{
    static const QStringList funds{QStringLiteral("养老保险金"), QStringLiteral("医疗保险金"),
                                   QStringLiteral("住房公积金")};
    return funds;
}

// This is the single-fund export statement. perEmployee appears in both the rows and the total, so
// the parameters are year and pattern twice. Sums s0 to s12 become c3 to c15, and the engine sums
// the total row.
QueryStatement statement(int year, const QString &dept, const QString &fund)
{
    const QString from = perEmployee({fund});
    QString rows = QStringLiteral("d.DeptName as c0, e.EmpID as c1, e.EmpName as c2");
    QString total = u'\'' + QueryText::TotalLabel + QStringLiteral("', ' ', ' '");
    for (int m = 0; m < kSums; ++m) {
        rows += QStringLiteral(", t.s%1 as c%2").arg(m).arg(m + 3);
        total += QStringLiteral(", sum(t.s%1)").arg(m);
    }
    const QString pattern = deptPattern(dept);
    // These names mark 合计 and the twelve months as amount columns.
    QStringList money = resultNames().mid(3);
    return {WithTotalRow(resultNames(), rows + from, total + from,
                         QStringLiteral("c0") + kByName + QStringLiteral(", c1, c2")),
            {year, pattern, year, pattern},
            money};
}

Run run(Database &db, const QString &year, const QString &dept)
{
    Run result;
    const auto y = number(year);
    // Fund columns are matched case-insensitively against the Wage table's columns and kept in
    // their fixed order; fundIndex records each one's fixed position.
    const QStringList wageColumns = db.columns(QStringLiteral("Wage"));
    QStringList present;
    QList<int> fundIndex;
    for (int f = 0; f < kFunds; ++f) {
        if (wageColumns.contains(fundColumns().at(f), Qt::CaseInsensitive)) {
            present << fundColumns().at(f);
            fundIndex << f;
        }
    }
    // An unparseable year, or a Wage table without any fund column, is refused with no grids.
    if (!y || present.isEmpty()) {
        result.refusal = QueryText::NoData;
        return result;
    }
    QList<ResultGrid *> grids;
    for (int p = 0; p < present.size(); ++p) {
        // Grids sit at each fund's fixed position, so a missing fund leaves its place empty. The
        // pointers refer to grids held inside result.
        grids << &result.grids[fundIndex.at(p)].emplace(gridColumns());
    }
    const auto sums = FundYearSums::read(db, *y, present);
    // If the year sums cannot be read, the same rows are summed by the engine instead.
    const bool listed = sums ? appendFromSums(db, *sums, dept, grids)
                             : appendFromStatement(db, *y, dept, present, grids);
    if (!listed) {
        // On failure every grid is dropped, including any rows already added.
        result.grids = {};
        result.refusal = QueryText::NoData;
        return result;
    }
    for (int p = 0; p < present.size(); ++p) {
        const int f = fundIndex.at(p);
        // The total row is added only after all employees have been appended.
        appendTotal(*result.grids[f]);
        result.exports[f] = statement(*y, dept, present.at(p));
    }
    return result;
}

} // namespace ThreeFund
