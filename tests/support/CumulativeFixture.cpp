/*
 * Drives payroll months through the core functions against one TestApp database, for tests of
 * cumulative withholding. The constructor fixes the clock at 10:00 on `today`, adds department
 * 0001, switches the tax method and loads the rate sets into m_rates, which generate, set, post
 * and wage sheets all reuse. A month is made by generate(), filled by set() and closed by post(),
 * and payMonth() chains the three for a list of employees. wage(), ledgerTax() and ledgerRows()
 * read the results back from Wage and TaxIncome. Failures become gtest expectations or, for set(),
 * the text in lastError().
 */
#include "CumulativeFixture.h"

#include "OrgFixture.h"

#include "base/Progress.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "org/AdditionalDeductionRules.h"
#include "org/AdditionalDeductionStore.h"
#include "payroll/WageGeneration.h"
#include "payroll/WagePosting.h"
#include "payroll/WageSheet.h"
#include "tax/TaxSettings.h"

#include <gtest/gtest.h>

CumulativeFixture::CumulativeFixture(const QDate &today) : m_app(QDateTime(today, QTime(10, 0)))
{
    // Department 0001 is added first because addEmployee always files people under it.
    OrgFixture::addDept(db(), QStringLiteral("0001"), QStringLiteral("技术部"));
    EXPECT_TRUE(ChangeTaxMethod(db(), m_messages, TaxMethod::Cumulative));
    EXPECT_TRUE(LoadEveryTaxRateSet(db(), m_rates, m_messages));
}

void CumulativeFixture::addEmployee(const QString &empId, const QString &name,
                                    const QString &empType, const QDate &startDate)
{
    OrgFixture::addEmp(db(), empId, name, QStringLiteral("0001"), 1, empType);
    // The start date is written straight into Employee after addEmp, which is given none here, as
    // an ISO date such as 2015-03-01.
    m_app.exec(QStringLiteral("update Employee set StartDate = ? where EmpID = ?"),
               {startDate.toString(Qt::ISODate), empId});
}

void CumulativeFixture::declare(const QString &empId, DeductionKind kind, const char *monthly,
                                PeriodMonth from, std::optional<PeriodMonth> to)
{
    AdditionalDeductionEntry e;
    e.empId = empId;
    e.kind = kind;
    e.monthly = Y(monthly);
    e.from = from;
    e.to = to;
    AdditionalDeductionStore store(db());
    // Any outcome other than Done fails the test and shows the last message the service recorded.
    EXPECT_EQ(SaveAdditionalDeduction(store, m_messages, e), DeductionOutcome::Done)
        << m_messages.lastText().toStdString();
}

void CumulativeFixture::generate(int month, int year)
{
    // Each call uses a fresh CountingProgress. A refused generation fails the test with the last
    // message.
    CountingProgress progress;
    EXPECT_TRUE(
        GenerateWageSheet(db(), m_rates, m_messages, year, month, {1, false}, false, progress))
        << m_messages.lastText().toStdString();
}

bool CumulativeFixture::set(int month, const QString &empId, const QString &column,
                            const char *amount, int year)
{
    // Each call loads the sheet anew for (year, month, 1), the same 1 that post() passes.
    WageSheet sheet(db(), m_rates);
    if (!sheet.load(year, month, 1)) {
        m_lastError = sheet.lastError();
        return false;
    }
    const int row = sheet.findEmployee(empId);
    const int c = sheet.layout().indexOf(column);
    // Both lookups give a negative index when nothing matches, and either miss is reported with
    // the same message.
    if (row < 0 || c < 0) {
        m_lastError = QStringLiteral("no such row or column");
        return false;
    }
    if (!sheet.setAmount(row, c, Y(amount))) {
        m_lastError = sheet.lastError();
        return false;
    }
    return true;
}

bool CumulativeFixture::post(int month, int year)
{
    CountingProgress progress;
    // The posting date is the 28th, a day every month has; month 3 of 2026 gives "2026-03-28".
    return PostWageSheet(db(), m_rates, m_messages, QDate(year, month, 28).toString(Qt::ISODate),
                         year, month, 1, progress);
}

void CumulativeFixture::payMonth(int month, const QStringList &empIds, const char *pay,
                                 const char *pension)
{
    // Every listed employee gets 基本工资 and 养老保险金 before the single post, always in year 2026. A
    // failed set does not stop the post.
    generate(month);
    for (const QString &id : empIds) {
        EXPECT_TRUE(set(month, id, QStringLiteral("基本工资"), pay)) << m_lastError.toStdString();
        EXPECT_TRUE(set(month, id, QStringLiteral("养老保险金"), pension))
            << m_lastError.toStdString();
    }
    EXPECT_TRUE(post(month)) << m_messages.lastText().toStdString();
}

Money CumulativeFixture::wage(int month, const QString &empId, const QString &column, int year)
{
    // The column is spliced in as a quoted identifier because names cannot be bound as parameters.
    // When scalar gives no value, the test fails and a default Money is returned.
    const auto v = db().scalar(QStringLiteral("select ") + QuoteIdent(column) +
                                   QStringLiteral(" from Wage where WageYear = ? and "
                                                  "WageMonth = ? and EmpId = ?"),
                               {year, month, empId});
    EXPECT_TRUE(v.has_value()) << db().lastError().toStdString();
    return v ? SqlResult::toMoney(*v) : Money();
}

Money CumulativeFixture::ledgerTax(int month, const QString &empId, const QString &type, int year)
{
    // sum() adds every matching ledger row of the type, so two rows of 100 and 50 give 150.
    const auto v = db().scalar(QStringLiteral("select sum(TaxMoney) from TaxIncome where "
                                              "TaxYear = ? and TaxMonth = ? and EmpId = ? and "
                                              "TaxType = ?"),
                               {year, month, empId, type});
    EXPECT_TRUE(v.has_value()) << db().lastError().toStdString();
    return v ? SqlResult::toMoney(*v) : Money();
}

int CumulativeFixture::ledgerRows(int month, const QString &empId, const QString &type, int year)
{
    const auto v = db().scalar(QStringLiteral("select count(*) from TaxIncome where TaxYear = ? "
                                              "and TaxMonth = ? and EmpId = ? and TaxType = ?"),
                               {year, month, empId, type});
    // Returns -1 when the query gives no value, which keeps it apart from a real count of 0.
    return v ? v->toInt() : -1;
}
