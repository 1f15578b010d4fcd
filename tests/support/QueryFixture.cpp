/*
 * Inserts Wage and TaxIncome rows directly with bound parameters, so query tests can set up data
 * without going through the payroll core. An insert that fails fails the test with the database's
 * error text.
 */
#include "QueryFixture.h"

#include "db/Database.h"
#include "db/Sql.h"

#include <gtest/gtest.h>

namespace QueryFixture {

void addWage(Database &db, const WageRow &row)
{
    QStringList columns{QStringLiteral("WageYear"),  QStringLiteral("WageMonth"),
                        QStringLiteral("WageTimes"), QStringLiteral("WageState"),
                        QStringLiteral("EmpId"),     QStringLiteral("EmpName"),
                        QStringLiteral("EmpType"),   QStringLiteral("DeptName")};
    // EmpType is always 中方 in Wage rows, while a LedgerRow carries its own.
    QVariantList values{
        row.year,    row.month, row.run, row.state, row.empId, row.empName, QStringLiteral("中方"),
        row.deptName};
    // Each amount appends its column and value together, keeping both lists the same length. Eight
    // fixed columns plus two amounts give ten names and ten "?" marks.
    for (const auto &[column, amount] : row.amounts) {
        columns << column;
        values << QVariant::fromValue(amount);
    }
    const bool ok = db.exec(QStringLiteral("insert into Wage (") + QuoteIdents(columns) +
                                QStringLiteral(") values (") +
                                QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')',
                            values);
    EXPECT_TRUE(ok) << db.lastError().toStdString();
}

void addLedger(Database &db, const LedgerRow &row)
{
    // DeptID is always '0001', and EmpCardNo is "110101" followed by the employee id. An empty
    // date is bound as NULL.
    const bool ok = db.exec(
        QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                       "EmpCardNo, EmpType, DeptID, FactIncome, Income, TaxMoney, TaxDate) "
                       "values (?, ?, ?, ?, ?, ?, ?, '0001', ?, ?, ?, ?)"),
        {row.year, row.month, row.type, row.empId, row.empName,
         QStringLiteral("110101") + row.empId, row.empType, QVariant::fromValue(row.factIncome),
         QVariant::fromValue(row.income), QVariant::fromValue(row.tax),
         row.date.isEmpty() ? QVariant() : QVariant(row.date)});
    EXPECT_TRUE(ok) << db.lastError().toStdString();
}

} // namespace QueryFixture
