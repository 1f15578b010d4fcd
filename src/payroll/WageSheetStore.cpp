/*
 * Reads and writes the Wage table and the two side tables WageSheetMethod and WageBonusMerged
 * through a Database handle. Queries shaped by a list of money columns first ask the database
 * which Wage columns exist and select NULL or 0 in place of missing ones. That way every result
 * keeps one value per requested column, in order. Most methods return std::nullopt when a query or
 * statement fails. Lookups of a single row wrap a second optional that is empty when no row
 * matched. The side tables are skipped when absent, and deleting Wage rows also removes side-table
 * entries left without a row.
 */
#include "payroll/WageSheetStore.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "org/OrgTypes.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageSheetLayout.h"

namespace {

Money moneyAt(const Statement &st, int column)
{
    // The column holds Money's raw integer form.
    return Money::fromRaw(st.int64(column)); // NULL reads as 0
}

// 1 for a row that holds an amount (an item of any catalogue, or the bonus) but whose gross,
// net, tax and deduction are all still 0: the computation never ran on it. A computed row
// always carries its type's deduction, so a row whose items cancel out is not taken for one.
QString neverComputed(const QStringList &wageColumns)
{
    // Each test wraps the column in coalesce, so NULL counts as 0.
    const auto zero = [](const QString &column) {
        return QStringLiteral("coalesce(w.%1, 0) = 0").arg(QuoteIdent(column));
    };
    // The bonus is always among the amounts checked, whatever the other columns are.
    QStringList amounts{QStringLiteral("coalesce(w.一次性奖金, 0) <> 0")};
    for (const QString &column : wageColumns) {
        // Columns listed in FixedWageColumns are left out, so only the remaining item columns
        // count as amounts.
        if (!ContainsColumn(FixedWageColumns(), column)) {
            amounts << QStringLiteral("coalesce(w.%1, 0) <> 0").arg(QuoteIdent(column));
        }
    }
    // Example: with item columns A and B this yields case when the four named columns are all 0
    // and (bonus <> 0 or A <> 0 or B <> 0) then 1 else 0 end.
    return QStringLiteral("case when %1 and %2 and %3 and %4 and (%5) then 1 else 0 end")
        .arg(zero(QStringLiteral("应发工资")), zero(QStringLiteral("实发工资")),
             zero(QStringLiteral("纳税额")), zero(QStringLiteral("减除费用")),
             amounts.join(QStringLiteral(" or ")));
}

} // namespace

QString WageSheetStore::selectColumn(const QStringList &wageColumns, const QString &name) const
{
    // A missing column is selected as NULL under the same name, so column positions stay fixed and
    // moneyAt reads 0 there.
    return ContainsColumn(wageColumns, name) ? QuoteIdent(name)
                                             : QStringLiteral("NULL as ") + QuoteIdent(name);
}

std::optional<bool> WageSheetStore::isMonthPosted(int year, int month)
{
    // Any posted row in the month, in any run, counts as the month being posted.
    const auto n = m_db.scalar(QStringLiteral("select count(*) from Wage where WageYear = ? and "
                                              "WageMonth = ? and WageState = ?"),
                               {year, month, WageText::Posted});
    if (!n) {
        return std::nullopt;
    }
    return n->toLongLong() > 0;
}

std::optional<std::vector<std::pair<int, int>>>
WageSheetStore::postedMonths(int upToYear, int upToMonth, std::optional<int> year)
{
    // The parameters follow the placeholders in order: the state, the year for the strict test,
    // the year again for the equal test, then the month.
    QVariantList params{WageText::Posted, upToYear, upToYear, upToMonth};
    QString sql =
        QStringLiteral("select distinct WageYear, WageMonth from Wage where WageState = ? "
                       "and (WageYear < ? or (WageYear = ? and WageMonth <= ?))");
    if (year) {
        sql += QStringLiteral(" and WageYear = ?");
        // The optional year narrows the result to that one year, still within the upper bound.
        params << *year;
    }
    const auto rows = m_db.query(sql + QStringLiteral(" order by WageYear, WageMonth"), params);
    if (!rows) {
        return std::nullopt;
    }
    std::vector<std::pair<int, int>> months;
    for (int r = 0; r < rows->rowCount(); ++r) {
        months.emplace_back(int(rows->value(r, 0).toLongLong()),
                            int(rows->value(r, 1).toLongLong()));
    }
    return months;
}

// The outer optional is empty when the query fails; the inner optional is empty when no row
// matched.
std::optional<std::optional<WageRowPeriod>> WageSheetStore::period(const QString &sql,
                                                                   const QVariantList &params)
{
    const auto r = m_db.query(sql, params);
    if (!r) {
        return std::nullopt;
    }
    if (r->isEmpty()) {
        return std::optional<WageRowPeriod>();
    }
    return WageRowPeriod{int(r->integer(0, QStringLiteral("WageYear"))),
                         int(r->integer(0, QStringLiteral("WageMonth"))),
                         int(r->integer(0, QStringLiteral("WageTimes"))),
                         r->text(0, QStringLiteral("WageState"))};
}

std::optional<std::optional<WageRowPeriod>> WageSheetStore::latestRow()
{
    // The null test keeps rows without a department, since `<>` alone would drop them in SQL. The
    // row with the highest WageID counts as the latest.
    return period(QStringLiteral("select WageYear, WageMonth, WageTimes, WageState from Wage "
                                 "where DeptName is null or DeptName <> ? order by WageID desc "
                                 "limit 1"),
                  {WageText::TotalRow});
}

std::optional<std::optional<WageRowPeriod>> WageSheetStore::latestDraft()
{
    // The draft with the highest WageID is taken as the latest.
    return period(QStringLiteral("select WageYear, WageMonth, WageTimes, WageState from Wage "
                                 "where WageState = ? order by WageID desc limit 1"),
                  {WageText::Draft});
}

std::optional<std::optional<WageRowPeriod>> WageSheetStore::anyRowOf(int year, int month)
{
    // There is no ordering, so any one row of the month may come back, from any run and in any
    // state.
    return period(QStringLiteral("select WageYear, WageMonth, WageTimes, WageState from Wage "
                                 "where WageYear = ? and WageMonth = ? limit 1"),
                  {year, month});
}

std::optional<bool> WageSheetStore::hasRow(int year, int month, int run, const QString &empId)
{
    // The match is on the exact run, not on any run of the month.
    const auto r = m_db.query(QStringLiteral("select 1 from Wage where WageYear = ? and "
                                             "WageMonth = ? and WageTimes = ? and EmpId = ?"),
                              {year, month, run, empId});
    if (!r) {
        return std::nullopt;
    }
    return !r->isEmpty();
}

std::optional<bool> WageSheetStore::hasEmployees()
{
    const auto r = m_db.query(QStringLiteral("select 1 from Employee limit 1"));
    if (!r) {
        return std::nullopt;
    }
    return !r->isEmpty();
}

std::optional<int> WageSheetStore::rowCount(int year, int month, int run)
{
    // A run of 0 counts every run of the month; otherwise only that run is counted.
    const auto n = m_db.scalar(QStringLiteral("select count(*) from Wage where WageYear = ? and "
                                              "WageMonth = ? and (? = 0 or WageTimes = ?) and "
                                              "DeptName <> '合计'"),
                               {year, month, run, run});
    if (!n) {
        return std::nullopt;
    }
    return n->toInt();
}

std::optional<bool> WageSheetStore::bonusPaid(int year, int month)
{
    // Both the null test and the nonzero test are needed for a row to count as paying a bonus.
    const auto n = m_db.scalar(QStringLiteral("select count(*) from Wage where WageYear = ? and "
                                              "WageMonth = ? and 一次性奖金 is not null and "
                                              "一次性奖金 <> 0"),
                               {year, month});
    if (!n) {
        return std::nullopt;
    }
    return n->toLongLong() > 0;
}

std::optional<std::vector<WageRow>> WageSheetStore::rowsWhere(const WageSheetLayout &layout,
                                                              const QString &condition,
                                                              const QVariantList &params)
{
    // The existing column list is read from the database, so layout names missing from an older
    // file become NULL.
    const QStringList have = m_db.columns(QStringLiteral("Wage"));
    QString sql = QStringLiteral("select DeptName, EmpName, WageType, WageState, EmpId, EmpType, "
                                 "WageYear, WageMonth, WageTimes, WageID");
    for (const QString &name : layout.names()) {
        sql += QStringLiteral(", ") + selectColumn(have, name);
    }
    sql += QStringLiteral(" from Wage where ") + condition;

    Statement st = m_db.prepare(sql);
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    // The first ten selected columns are the fixed fields, so amount c is read from result column
    // 10 + c.
    constexpr int kFirstAmount = 10;
    const int columns = layout.columnCount();
    std::vector<WageRow> rows;
    while (st.next()) {
        WageRow row;
        // The six texts are passed in the order of the select: department, employee name, type,
        // state, employee id, employee type.
        row.setTexts({st.rawText(0), st.rawText(1), st.rawText(2), st.rawText(3), st.rawText(4),
                      st.rawText(5)});
        row.wageYear = int(st.int64(6));
        row.wageMonth = int(st.int64(7));
        row.wageTimes = int(st.int64(8));
        row.wageId = st.int64(9);
        // The amounts are sized to the layout before filling, so each row carries exactly
        // columnCount() amounts.
        row.resetAmounts(columns);
        for (int c = 0; c < columns; ++c) {
            row.setAmount(c, moneyAt(st, kFirstAmount + c));
        }
        rows.push_back(std::move(row));
    }
    // A statement that stops on an error is told apart from one that simply ran out of rows.
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<WageRow>> WageSheetStore::readRows(const WageSheetLayout &layout,
                                                             int year, int month, int run,
                                                             bool byCode)
{
    QString condition = QStringLiteral("WageYear = ? and WageMonth = ?");
    QVariantList params{year, month};
    // A run of 0 or less reads every run of the month.
    if (run > 0) {
        condition += QStringLiteral(" and WageTimes = ?");
        params << run;
    }
    // When byCode is true rows are ordered by EmpId; otherwise by department with PINYIN
    // collation, then by EmpId.
    return rowsWhere(layout,
                     condition + (byCode ? QStringLiteral(" order by EmpId")
                                         : QStringLiteral(" order by DeptName collate PINYIN, EmpId")),
                     params);
}

std::optional<std::optional<WageRow>> WageSheetStore::readRow(const WageSheetLayout &layout,
                                                              qint64 wageId)
{
    auto rows = rowsWhere(layout, QStringLiteral("WageID = ?"), {wageId});
    if (!rows) {
        return std::nullopt;
    }
    // No row with that WageID is a successful empty result, not a failure.
    if (rows->empty()) {
        return std::optional<WageRow>();
    }
    return std::optional<WageRow>(std::move(rows->front()));
}

std::optional<std::vector<SheetEmployee>> WageSheetStore::sheetEmployees(bool withTempStaff,
                                                                         bool byCode)
{
    // Only employees with Deleted = 0 and EmpState = 1 that join to a department are listed.
    QString sql = QStringLiteral("select a.EmpName, a.EmpID, a.EmpType, b.DeptName, b.DeptID "
                                 "from Employee a, Department b where a.DeptID = b.DeptID and "
                                 "a.Deleted = 0 and a.EmpState = 1");
    QVariantList params;
    if (!withTempStaff) {
        sql += QStringLiteral(" and a.DeptID <> ?");
        // The department kTempDeptId is excluded unless temporary staff are asked for.
        params << kTempDeptId;
    }
    sql += byCode ? QStringLiteral(" order by a.EmpID")
                  : QStringLiteral(" order by b.DeptName collate PINYIN, a.EmpName collate PINYIN");
    Statement st = m_db.prepare(sql);
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    std::vector<SheetEmployee> list;
    while (st.next()) {
        list.push_back({st.text(0), st.text(1), st.text(2), st.text(3), st.text(4)});
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return list;
}

std::optional<std::vector<std::pair<QString, std::vector<Money>>>>
WageSheetStore::amountsByEmployee(const QStringList &columns, int year, int month, int run)
{
    const QStringList have = m_db.columns(QStringLiteral("Wage"));
    QString sql = QStringLiteral("select EmpId");
    for (const QString &name : columns) {
        sql += QStringLiteral(", ") + selectColumn(have, name);
    }
    // Unlike readRows, the run must match exactly here, and rows come back in WageID order.
    sql += QStringLiteral(" from Wage where WageYear = ? and WageMonth = ? and WageTimes = ? "
                          "order by WageID");
    Statement st = m_db.prepare(sql);
    if (!st.isValid() || !st.bindAll({year, month, run})) {
        return std::nullopt;
    }
    std::vector<std::pair<QString, std::vector<Money>>> rows;
    while (st.next()) {
        std::vector<Money> amounts(std::size_t(columns.size()));
        for (int c = 0; c < columns.size(); ++c) {
            amounts[std::size_t(c)] = moneyAt(st, 1 + c);
        }
        rows.emplace_back(st.text(0), std::move(amounts));
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<QHash<QString, std::vector<Money>>>
WageSheetStore::postedSums(const QStringList &columns, int year, int month)
{
    const QStringList have = m_db.columns(QStringLiteral("Wage"));
    QString sql = QStringLiteral("select EmpId");
    for (const QString &name : columns) {
        // A missing column contributes a constant 0, so each employee still gets one sum per
        // requested column.
        sql += ContainsColumn(have, name) ? QStringLiteral(", sum(%1)").arg(QuoteIdent(name))
                                          : QStringLiteral(", 0");
    }
    // Grouping by EmpId adds up all posted runs of the month into a single row per employee.
    sql += QStringLiteral(" from Wage where WageYear = ? and WageMonth = ? and WageState = ? "
                          "group by EmpId");
    Statement st = m_db.prepare(sql);
    if (!st.isValid() || !st.bindAll({year, month, WageText::Posted})) {
        return std::nullopt;
    }
    QHash<QString, std::vector<Money>> sums;
    while (st.next()) {
        std::vector<Money> amounts(std::size_t(columns.size()));
        for (int c = 0; c < columns.size(); ++c) {
            amounts[std::size_t(c)] = moneyAt(st, 1 + c);
        }
        // Grouping makes each EmpId unique, so no entry is overwritten.
        sums.insert(st.text(0), std::move(amounts));
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return sums;
}

std::optional<std::vector<PostingRow>> WageSheetStore::postingRows(int year, int month, int run)
{
    const QStringList have = m_db.columns(QStringLiteral("Wage"));
    // Fund columns missing from the table are selected as NULL, so their amounts read as 0.
    const auto fund = [&](const QString &name) {
        return ContainsColumn(have, name) ? QStringLiteral("w.") + QuoteIdent(name)
                                          : QStringLiteral("NULL");
    };
    // Result column 14 is the neverComputed flag; the e.* columns are NULL when the left join
    // finds no employee.
    const QString sql =
        QStringLiteral(
            "select w.EmpId, w.EmpType, w.应税工资, w.应发工资, %1, %2, %3, w.一次性奖金, "
            "e.EmpID, e.EmpName, e.IDCardNo, e.EmpType, e.DeptID, e.Address, %4 "
            "from Wage w left join Employee e on e.EmpID = w.EmpId "
            "where w.WageYear = ? and w.WageMonth = ? and w.WageTimes = ? and "
            "(w.DeptName is null or w.DeptName <> ?) order by w.WageID")
            .arg(fund(WageText::Pension), fund(WageText::Medical), fund(WageText::Housing),
                 neverComputed(have));
    Statement st = m_db.prepare(sql);
    if (!st.isValid() || !st.bindAll({year, month, run, WageText::TotalRow})) {
        return std::nullopt;
    }
    std::vector<PostingRow> rows;
    while (st.next()) {
        PostingRow row{st.text(0),     st.text(1),     moneyAt(st, 2),
                       moneyAt(st, 3), moneyAt(st, 4), moneyAt(st, 5),
                       moneyAt(st, 6), moneyAt(st, 7), std::nullopt};
        // A row counts as computed when the flag is 0, so a row holding no amounts at all also
        // counts as computed.
        row.computed = st.int64(14) == 0;
        // A NULL e.EmpID means the employee was not found, and the row then keeps no employee
        // details.
        if (!st.rawText(8).isNull()) {
            row.employee =
                LedgerEmployee{st.text(9), st.text(10), st.text(11), st.text(12), st.text(13)};
        }
        rows.push_back(std::move(row));
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<TaxMethod> WageSheetStore::sheetMethod(int year, int month, int run)
{
    if (!m_db.tableExists(QStringLiteral("WageSheetMethod"))) {
        return TaxMethod::Monthly; // a file from before the cumulative method
    }
    QString sql = QStringLiteral("select TaxMethod from WageSheetMethod where WageYear = ? and "
                                 "WageMonth = ?");
    QVariantList params{year, month};
    if (run > 0) {
        sql += QStringLiteral(" and WageTimes = ?");
        params << run;
    }
    // Ordering by WageTimes means that when run is 0, the lowest run's method is the one used.
    const auto r = m_db.query(sql + QStringLiteral(" order by WageTimes"), params);
    if (!r) {
        return std::nullopt;
    }
    // No entry, or a method name that does not parse, falls back to monthly.
    return r->isEmpty() ? TaxMethod::Monthly
                        : ParseTaxMethod(r->text(0, 0)).value_or(TaxMethod::Monthly);
}

bool WageSheetStore::setSheetMethod(int year, int month, int run, TaxMethod method)
{
    // Deleting before inserting keeps at most one entry per run; if the delete fails, nothing is
    // inserted.
    return m_db.exec(QStringLiteral("delete from WageSheetMethod where WageYear = ? and "
                                    "WageMonth = ? and WageTimes = ?"),
                     {year, month, run}) &&
           m_db.exec(QStringLiteral("insert into WageSheetMethod (WageYear, WageMonth, WageTimes, "
                                    "TaxMethod) values (?, ?, ?, ?)"),
                     {year, month, run, TaxMethodName(method)});
}

std::optional<QSet<qint64>> WageSheetStore::mergedBonusRows(int year, int month, int run)
{
    if (!m_db.tableExists(QStringLiteral("WageBonusMerged"))) {
        // Without the table no row is merged, which is a successful empty result.
        return QSet<qint64>();
    }
    QString sql = QStringLiteral("select b.WageID from WageBonusMerged b join Wage w on "
                                 "w.WageID = b.WageID where w.WageYear = ? and w.WageMonth = ?");
    QVariantList params{year, month};
    if (run > 0) {
        sql += QStringLiteral(" and w.WageTimes = ?");
        params << run;
    }
    const auto r = m_db.query(sql, params);
    if (!r) {
        return std::nullopt;
    }
    QSet<qint64> ids;
    for (int i = 0; i < r->rowCount(); ++i) {
        ids.insert(r->value(i, 0).toLongLong());
    }
    return ids;
}

bool WageSheetStore::setBonusMerged(qint64 wageId, bool merged)
{
    // The delete always runs first, so clearing simply removes the entry and setting leaves
    // exactly one.
    return m_db.exec(QStringLiteral("delete from WageBonusMerged where WageID = ?"), {wageId}) &&
           (!merged ||
            m_db.exec(QStringLiteral("insert into WageBonusMerged (WageID) values (?)"), {wageId}));
}

namespace {

// What is recorded of rows and sheets that are gone goes with them.
bool forgetRemovedRows(Database &db)
{
    // Nothing is cleaned when WageSheetMethod is absent.
    if (!db.tableExists(QStringLiteral("WageSheetMethod"))) {
        return true;
    }
    // Entries are removed when no Wage row has their WageID, or when their year, month and run no
    // longer have any Wage row.
    return db.exec(QStringLiteral("delete from WageBonusMerged where not exists (select 1 from "
                                  "Wage w where w.WageID = WageBonusMerged.WageID)")) &&
           db.exec(QStringLiteral("delete from WageSheetMethod where not exists (select 1 from "
                                  "Wage w where w.WageYear = WageSheetMethod.WageYear and "
                                  "w.WageMonth = WageSheetMethod.WageMonth and w.WageTimes = "
                                  "WageSheetMethod.WageTimes)"));
}

} // namespace

bool WageSheetStore::deleteDraftRow(qint64 wageId)
{
    // Only a draft is deleted. The merge entry is removed only if the row is truly gone, so a
    // posted row with that id keeps its entry.
    return m_db.exec(QStringLiteral("delete from Wage where WageID = ? and WageState = ?"),
                     {wageId, WageText::Draft}) &&
           (!m_db.tableExists(QStringLiteral("WageBonusMerged")) ||
            m_db.exec(QStringLiteral("delete from WageBonusMerged where WageID = ? and not exists "
                                     "(select 1 from Wage w where w.WageID = ?)"),
                      {wageId, wageId}));
}

bool WageSheetStore::deleteDraftSheet(int year, int month, int run)
{
    // Only the draft rows of that run are deleted, and the cleanup then drops side-table entries
    // for whatever no longer exists.
    return m_db.exec(QStringLiteral("delete from Wage where WageYear = ? and WageMonth = ? and "
                                    "WageTimes = ? and WageState = ?"),
                     {year, month, run, WageText::Draft}) &&
           forgetRemovedRows(m_db);
}

bool WageSheetStore::clearDrafts()
{
    // The delete and the cleanup are committed together; any failure stops before commit, so
    // neither takes effect.
    Transaction tx(m_db);
    return tx.isActive() &&
           m_db.exec(QStringLiteral("delete from Wage where WageState = ? or DeptName = ?"),
                     {WageText::Draft, WageText::TotalRow}) &&
           forgetRemovedRows(m_db) && tx.commit();
}

bool WageSheetStore::markPosted(int year, int month)
{
    // Every row of the month is marked, across all runs and whatever state it had before.
    return m_db.exec(QStringLiteral("update Wage set WageState = ? where WageYear = ? and "
                                    "WageMonth = ?"),
                     {WageText::Posted, year, month});
}
