// The year's sums kept at posting: the next month starts from them, and a change to a month
// they hold, by whichever program or statement, makes them be read again from the rows. Figures
// worked by hand: E1 earns 10,000 a month with nothing declared, so January withholds
// (10,000 - 5,000) x 3% = 150 and February (20,000 - 10,000) x 3% - 150 = 150.

#include "CumulativeFixture.h"

#include "db/Database.h"
#include "payroll/YearToDateStore.h"

#include <gtest/gtest.h>

namespace {

const QString E1 = QStringLiteral("E1");

struct Year
{
    Money income;
    Money withheld;
};

Year yearBefore(Database &db, int month)
{
    const auto rows = YearToDateStore(db).read(2026, month);
    EXPECT_TRUE(rows.has_value()) << db.lastError().toStdString();
    const YearToDate y = rows ? rows->value(E1.toCaseFolded()).beforeMonth : YearToDate();
    return {y.income, y.withheld};
}

void rememberFebruary(Database &db)
{
    Transaction tx(db);
    ASSERT_TRUE(YearToDateStore(db).remember(2026, 2) && tx.commit()) << db.lastError().toStdString();
}

class YearToDateSums : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.addEmployee(E1, QStringLiteral("张三"));
        f.payMonth(1, {E1}, "10000");
        f.payMonth(2, {E1}, "10000");
    }
    std::optional<int> through() { return YearToDateStore(f.db()).rememberedThrough(2026); }
    void exec(const QString &sql)
    {
        ASSERT_TRUE(f.db().exec(sql)) << sql.toStdString() << f.db().lastError().toStdString();
    }

    CumulativeFixture f;
};

TEST_F(YearToDateSums, AWriteToAMonthTheyHoldForgetsThemAndTheYearIsReadFromItsRows)
{
    if (f.db().isServer()) {
        GTEST_SKIP() << "a server reads the year from its rows";
    }
    // Back pay of nothing paid in February, as a posting that adds it forgets the sums itself.
    exec(QStringLiteral("insert into ReissueMonth (CurrYear, CurrMonth, ReissueYear, "
                        "ReissueMonth, EmpId, ReissueMoney) values (2026, 2, 2025, 12, 'E1', 0)"));
    ASSERT_EQ(through(), 2);
    Year expected{Y("20000"), Y("300")};
    EXPECT_EQ(yearBefore(f.db(), 3).income, expected.income);
    EXPECT_EQ(yearBefore(f.db(), 3).withheld, expected.withheld);

    struct Change
    {
        const char *what;
        QString sql;
        Money income; // the year's change
        Money withheld;
    };
    const Change changes[] = {
        {"the tax of January corrected",
         QStringLiteral("update TaxIncome set TaxMoney = TaxMoney + 150000 where TaxYear = 2026 "
                        "and TaxMonth = 1 and TaxType = '工资所得税'"),
         Money(), Y("15")},
        {"back pay of February corrected",
         QStringLiteral("update ReissueMonth set ReissueMoney = 5000000 where CurrYear = 2026 "
                        "and CurrMonth = 2"),
         Y("500"), Money()},
        {"the wage ledger row of January removed",
         QStringLiteral("delete from TaxIncome where TaxYear = 2026 and TaxMonth = 1 and "
                        "TaxType = '工资所得税'"),
         Money(), Y("-165")},
        {"January's items without 基本工资",
         QStringLiteral("delete from WageItem where ItemYear = 2026 and ItemMonth = 1 and "
                        "ItemName = '基本工资'"),
         Y("-10000"), Money()},
    };
    for (const Change &c : changes) {
        SCOPED_TRACE(c.what);
        exec(c.sql);
        EXPECT_EQ(through(), std::nullopt);
        expected.income += c.income;
        expected.withheld += c.withheld;
        const Year fromRows = yearBefore(f.db(), 3);
        EXPECT_EQ(fromRows.income, expected.income);
        EXPECT_EQ(fromRows.withheld, expected.withheld);
        rememberFebruary(f.db());
        ASSERT_EQ(through(), 2);
        const Year kept = yearBefore(f.db(), 3);
        EXPECT_EQ(kept.income, expected.income);
        EXPECT_EQ(kept.withheld, expected.withheld);
    }

    // Bonus merging of a posted row and the catalogue of items forget them too.
    const qint64 january = f.db()
                               .scalar(QStringLiteral("select WageID from Wage where WageMonth = 1"))
                               .value_or(0)
                               .toLongLong();
    exec(QStringLiteral("insert into WageBonusMerged (WageID) values (%1)").arg(january));
    EXPECT_EQ(through(), std::nullopt);
    rememberFebruary(f.db());
    exec(QStringLiteral("update Dict_Item set IsInUse = IsInUse"));
    EXPECT_EQ(through(), std::nullopt);
    rememberFebruary(f.db());

    // Writes to later months, to drafts and to other kinds of income leave them standing.
    exec(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, WageState, EmpId, "
                        "基本工资) values (2026, 3, 1, '草稿中', 'E1', 10000000)"));
    exec(QStringLiteral("insert into WageItem (ItemYear, ItemMonth, ItemName, ItemType, "
                        "ReadOnly) values (2026, 3, '基本工资', '应税', 0)"));
    exec(QStringLiteral("insert into ReissueMonth (CurrYear, CurrMonth, ReissueYear, "
                        "ReissueMonth, EmpId, ReissueMoney) values (2026, 3, 2025, 12, 'E1', "
                        "5000000)"));
    exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, TaxMoney) "
                        "values (2026, 1, '劳务报酬所得税', 'E1', 150000)"));
    exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, TaxMoney) "
                        "values (2025, 12, '工资所得税', 'E1', 150000)"));
    EXPECT_EQ(through(), 2);
    EXPECT_EQ(yearBefore(f.db(), 3).income, expected.income);
}

TEST_F(YearToDateSums, AMonthPostedAfterAnEarlierOneChangedTaxesTheChangeAndKeepsTheSumsAgain)
{
    EXPECT_EQ(through(), f.db().isServer() ? std::nullopt : std::optional<int>(2));
    EXPECT_EQ(f.ledgerTax(2, E1), Y("150"));
    // Another program corrects February's tax in the ledger to 165 after it was posted.
    exec(QStringLiteral("update TaxIncome set TaxMoney = 1650000 where TaxMonth = 2"));
    EXPECT_EQ(through(), std::nullopt);
    // March's sheet makes the sums through February again, for its own reading and posting.
    f.generate(3);
    EXPECT_EQ(through(), f.db().isServer() ? std::nullopt : std::optional<int>(2));
    EXPECT_EQ(yearBefore(f.db(), 3).withheld, Y("315"));
    // March: 30,000 - 15,000 = 15,000 x 3% = 450, less the 315 withheld.
    EXPECT_TRUE(f.set(3, E1, QStringLiteral("基本工资"), "10000")) << f.lastError().toStdString();
    EXPECT_TRUE(f.post(3));
    EXPECT_EQ(f.ledgerTax(3, E1), Y("135"));
    EXPECT_EQ(through(), f.db().isServer() ? std::nullopt : std::optional<int>(3));
    // April from the sums kept at March: 20,000 x 3% = 600, less 450.
    f.payMonth(4, {E1}, "10000");
    EXPECT_EQ(f.ledgerTax(4, E1), Y("150"));
    EXPECT_EQ(yearBefore(f.db(), 5).income, Y("40000"));
    EXPECT_EQ(yearBefore(f.db(), 5).withheld, Y("600"));
    // A month read again after later months were posted counts only the months before it.
    EXPECT_EQ(yearBefore(f.db(), 3).withheld, Y("315"));
}

TEST_F(YearToDateSums, WithATriggerGoneTheSumsAreNotTrustedUntilPostingMakesThemAgain)
{
    if (f.db().isServer()) {
        GTEST_SKIP() << "a server reads the year from its rows";
    }
    exec(QStringLiteral("drop trigger YearToDate_TaxIncome_Update"));
    EXPECT_EQ(through(), std::nullopt);
    // Unseen by the sums, seen by the rows.
    exec(QStringLiteral("update TaxIncome set TaxMoney = 1650000 where TaxMonth = 1"));
    EXPECT_EQ(yearBefore(f.db(), 3).withheld, Y("315"));
    // (30,000 - 15,000) x 3% - 315 = 135
    f.payMonth(3, {E1}, "10000");
    EXPECT_EQ(f.ledgerTax(3, E1), Y("135"));
    EXPECT_EQ(through(), 3);
    EXPECT_EQ(yearBefore(f.db(), 4).withheld, Y("450"));
    exec(QStringLiteral("update TaxIncome set TaxMoney = 1500000 where TaxMonth = 1"));
    EXPECT_EQ(through(), std::nullopt);
}

} // namespace
