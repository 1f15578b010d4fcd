/*
 * Reads what the wage import needs from the Wage and Employee tables, and writes an imported month
 * as draft rows. lastMonth and isMonthPosted answer the month rule, and employees gives the lookup
 * that matches file rows to employees. replaceDraft matches the imported amount columns to Wage's
 * own columns by name, then deletes the month's draft rows and inserts the new ones in one
 * transaction. A failed query comes back as nullopt or false and is never read as "no data".
 */
#include "payroll/WageImportStore.h"

#include "base/CodeFold.h"
#include "base/Progress.h"
#include "db/Database.h"
#include "db/Sql.h"

namespace {
// The WageState of a draft row. isMonthPosted counts every other state as posted, including a NULL
// state, because coalesce turns NULL into '' and '' differs from this value.
const QString Draft = QStringLiteral("草稿中");

// The columns the import writes from the row's period and employee; every other column but
// the key is an amount.
const QStringList &periodAndEmployeeColumns()
{
    // replaceDraft drops WageID with mid(1), so the insert never names the key. All ten names are
    // skipped when Wage's other columns are taken as amounts.
    static const QStringList columns = {
        QStringLiteral("WageID"),    QStringLiteral("WageYear"),  QStringLiteral("WageMonth"),
        QStringLiteral("WageType"),  QStringLiteral("WageTimes"), QStringLiteral("WageState"),
        QStringLiteral("EmpId"),     QStringLiteral("EmpName"),   QStringLiteral("EmpType"),
        QStringLiteral("DeptName")};
    return columns;
}
} // namespace

// The outer nullopt means a query failed. The inner empty value means Wage has no rows, since
// max() over no rows is NULL. Otherwise the result is the latest year and the latest month within
// that year: rows in month 11 of one year and month 2 of the next give the next year with month 2.
std::optional<std::optional<std::pair<int, int>>> WageImportStore::lastMonth()
{
    const auto year = m_db.scalar(QStringLiteral("SELECT max(WageYear) FROM Wage"));
    if (!year) {
        return std::nullopt;
    }
    if (year->isNull()) {
        return std::optional<std::pair<int, int>>();
    }
    const auto month =
        m_db.scalar(QStringLiteral("SELECT max(WageMonth) FROM Wage WHERE WageYear = ?"), {*year});
    if (!month) {
        return std::nullopt;
    }
    return std::optional<std::pair<int, int>>({year->toInt(), month->toInt()});
}

// Returns true when any row of the month has a state other than the draft state. A month with no
// rows gives false.
std::optional<bool> WageImportStore::isMonthPosted(int year, int month)
{
    const auto r = m_db.query(QStringLiteral("SELECT 1 FROM Wage WHERE WageYear = ? AND "
                                             "WageMonth = ? AND coalesce(WageState, '') <> ? "
                                             "LIMIT 1"),
                              {year, month, Draft});
    if (!r) {
        return std::nullopt;
    }
    return !r->isEmpty();
}

QStringList WageImportStore::wageColumns()
{
    return m_db.columns(QStringLiteral("Wage"));
}

std::optional<QHash<QString, ImportEmployee>> WageImportStore::employees()
{
    // Made large enough at once: growing it step by step hashes every code again each time.
    const auto count = m_db.scalar(QStringLiteral("SELECT count(*) FROM Employee"));
    if (!count) {
        return std::nullopt;
    }
    QHash<QString, ImportEmployee> found;
    // Employees without a department may be counted here and then dropped by the join, so the
    // reservation can only be too large, never too small.
    found.reserve(count->toLongLong());
    Statement st = m_db.prepare(
        QStringLiteral("SELECT e.EmpID, e.EmpName, e.EmpType, d.DeptName FROM Employee e "
                       "JOIN Department d ON d.DeptID = e.DeptID"));
    if (!st.isValid()) {
        return std::nullopt;
    }
    while (st.next()) {
        ImportEmployee e{st.text(0), st.text(1), st.text(2), st.text(3)};
        // The key is the trimmed employee number passed through FoldCode. A later employee with
        // the same key replaces the earlier one in the hash.
        found.insert(FoldCode(e.empId.trimmed()), std::move(e));
    }
    // A statement that stops on an error must not give back a partial lookup.
    if (!st.ok()) {
        return std::nullopt;
    }
    return found;
}

bool WageImportStore::replaceDraft(int year, int month, const QStringList &columns,
                                   const std::vector<ImportedWageRow> &rows, Progress *progress)
{
    // Finds the position of a Wage column in the imported column list, ignoring case, or returns
    // -1 when that column is not imported.
    const auto amountIndex = [&](const QString &column) {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    };
    // The nine period and employee columns are each bound. Every other Wage column is an amount,
    // bound when imported and written as the literal 0 otherwise.
    QStringList names = periodAndEmployeeColumns().mid(1);
    QStringList values(names.size(), QStringLiteral("?"));
    QList<int> amountOrder; // the bound amounts in the table's column order
    for (const QString &c : wageColumns()) {
        if (periodAndEmployeeColumns().contains(c, Qt::CaseInsensitive)) {
            continue;
        }
        names << c;
        const int i = amountIndex(c);
        values << (i >= 0 ? QStringLiteral("?") : QStringLiteral("0"));
        if (i >= 0) {
            amountOrder << i;
        }
    }
    // Every imported column must match exactly one Wage column. With columns {A, B} and no B in
    // Wage, amountOrder has 1 entry against 2, and the call is refused before anything is deleted.
    // A name listed twice is also refused, because only its first position is found.
    if (amountOrder.size() != columns.size()) {
        m_db.setError(QStringLiteral("Wage has no column for every imported amount"));
        return false;
    }

    // Only the month's draft rows are deleted, so rows in other states stay. Every early return
    // below leaves the deletion uncommitted.
    Transaction tx(m_db);
    if (!tx.isActive()
        || !m_db.exec(QStringLiteral("DELETE FROM Wage WHERE WageYear = ? AND WageMonth = ? "
                                     "AND WageState = ?"),
                      {year, month, Draft})) {
        return false;
    }
    Statement insert = m_db.prepare(QStringLiteral("INSERT INTO Wage (%1) VALUES (%2)")
                                        .arg(QuoteIdents(names), values.join(QStringLiteral(", "))));
    if (!insert.isValid()) {
        return false;
    }
    for (const ImportedWageRow &row : rows) {
        // The values follow the order of names: WageType empty, WageTimes 1, state draft, then the
        // employee's record.
        const QVariantList fixed = {year, month, QString(QLatin1String("")), 1, Draft,
                                    row.employee.empId, row.employee.empName,
                                    row.employee.empType, row.employee.deptName};
        int at = 0;
        for (const QVariant &v : fixed) {
            insert.bind(at++, v);
        }
        // Amounts are bound in Wage's column order and taken from row.amounts by their index in
        // columns, so row.amounts must follow the order of columns.
        for (int i : amountOrder) {
            insert.bind(at++, QVariant::fromValue(row.amounts.at(std::size_t(i))));
        }
        if (!insert.exec()) {
            return false;
        }
        if (progress) {
            progress->advance();
        }
    }
    return tx.commit();
}
