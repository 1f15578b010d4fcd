// The year's sums kept at posting: the next month starts from them, and a change to a month
// they hold, by whichever program or statement, makes them be read again from the rows. Figures
// worked by hand: E1 earns 10,000 a month with nothing declared, so January withholds
// (10,000 - 5,000) x 3% = 150 and February (20,000 - 10,000) x 3% - 150 = 150.

#include "CumulativeFixture.h"

#include "db/Database.h"
#include "payroll/WageSheet.h"
#include "payroll/YearToDateStore.h"
#include "tax/TaxSettings.h"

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

namespace {

// The year through `month` as kept, and as the rows say it (the kept sums set aside for the
// reading, then put back).
void expectKeptAsTheRowsSay(CumulativeFixture &f, int month)
{
    YearToDateStore store(f.db());
    ASSERT_EQ(store.rememberedThrough(2026), month);
    const auto kept = store.read(2026, month + 1);
    std::optional<QHash<QString, YearToDateRow>> fromRows;
    {
        Transaction tx(f.db());
        ASSERT_TRUE(store.forget(2026, 1));
        fromRows = store.read(2026, month + 1);
    }
    ASSERT_TRUE(kept && fromRows);
    ASSERT_EQ(store.rememberedThrough(2026), month);
    EXPECT_EQ(kept->keys().size(), fromRows->keys().size()) << "month " << month;
    for (auto it = fromRows->constBegin(); it != fromRows->constEnd(); ++it) {
        const YearToDate k = kept->value(it.key()).beforeMonth;
        const YearToDate &r = it.value().beforeMonth;
        EXPECT_EQ(k.income, r.income) << it.key().toStdString() << " month " << month;
        EXPECT_EQ(k.taxFree, r.taxFree) << it.key().toStdString() << " month " << month;
        EXPECT_EQ(k.special, r.special) << it.key().toStdString() << " month " << month;
        EXPECT_EQ(k.withheld, r.withheld) << it.key().toStdString() << " month " << month;
        EXPECT_EQ(k.separateBonusTaken, r.separateBonusTaken) << it.key().toStdString();
    }
}

TEST(YearToDateSumsKept, WhatEachPostingAddsIsWhatItsRowsSay)
{
    CumulativeFixture f;
    if (f.db().isServer()) {
        GTEST_SKIP() << "a server reads the year from its rows";
    }
    const QString Bonus = QStringLiteral("一次性奖金");
    // From March a bonus can no longer be taxed on its own.
    ASSERT_EQ(SaveSeparateBonusUntil(f.db(), QDate(2026, 2, 28)), SettingsSave::Saved);
    f.addEmployee(QStringLiteral("E1"), QStringLiteral("张三"));
    f.addEmployee(QStringLiteral("E2"), QStringLiteral("李四"));
    f.addEmployee(QStringLiteral("E3"), QStringLiteral("王五"));
    f.addEmployee(QStringLiteral("F1"), QStringLiteral("Smith"), QStringLiteral("外方"));
    const QStringList all{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                          QStringLiteral("F1")};

    // January: a bonus on its own (E3) and a non-resident's (F1), funds paid by all.
    f.generate(1);
    for (const QString &e : all) {
        ASSERT_TRUE(f.set(1, e, QStringLiteral("基本工资"), "12000"));
        ASSERT_TRUE(f.set(1, e, QStringLiteral("养老保险金"), "960"));
    }
    ASSERT_TRUE(f.set(1, QStringLiteral("E3"), Bonus, "30000"));
    ASSERT_TRUE(f.set(1, QStringLiteral("F1"), Bonus, "18000"));
    ASSERT_TRUE(f.post(1));
    expectKeptAsTheRowsSay(f, 1);

    // February: E2's bonus merged by the clerk; E1 not paid.
    f.generate(2);
    for (const QString &e : all.mid(1)) {
        ASSERT_TRUE(f.set(2, e, QStringLiteral("基本工资"), "15000"));
    }
    ASSERT_TRUE(f.set(2, QStringLiteral("E2"), Bonus, "10000"));
    {
        WageSheet sheet(f.db(), f.rates());
        ASSERT_TRUE(sheet.load(2026, 2, 1));
        const int row = sheet.findEmployee(QStringLiteral("E2"));
        ASSERT_GE(row, 0);
        ASSERT_TRUE(sheet.setBonusMerged(f.messages(), row, true));
    }
    ASSERT_TRUE(f.post(2));
    expectKeptAsTheRowsSay(f, 2);

    // March: a bonus merged because the separate way has ended (E1), and back pay paid in the
    // month (E3), which the year then takes from the rows.
    f.generate(3);
    for (const QString &e : all) {
        ASSERT_TRUE(f.set(3, e, QStringLiteral("基本工资"), "9000"));
    }
    ASSERT_TRUE(f.set(3, QStringLiteral("E1"), Bonus, "5000"));
    ASSERT_TRUE(f.post(3));
    expectKeptAsTheRowsSay(f, 3);
    ASSERT_TRUE(f.db().exec(QStringLiteral(
        "insert into ReissueMonth (CurrYear, CurrMonth, ReissueYear, ReissueMonth, EmpId, "
        "ReissueMoney) values (2026, 4, 2026, 2, 'E3', 20000000)")));
    ASSERT_TRUE(f.db().exec(QStringLiteral(
        "insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, Income, TaxMoney) values "
        "(2026, 4, '补发工资', 'E3', 20000000, 2000000)")));
    f.payMonth(4, all, "11000", "880");
    expectKeptAsTheRowsSay(f, 4);
    // What April added by hand for E3: 11000 of wages and 2000 of back pay; 200 withheld on
    // the back pay besides the wages' tax.
    const auto april = YearToDateStore(f.db()).read(2026, 5);
    const auto march = YearToDateStore(f.db()).read(2026, 4);
    ASSERT_TRUE(april && march);
    const QString e3 = QStringLiteral("E3").toCaseFolded();
    EXPECT_EQ(april->value(e3).beforeMonth.income - march->value(e3).beforeMonth.income,
              Y("13000"));
    EXPECT_EQ(april->value(e3).beforeMonth.withheld - march->value(e3).beforeMonth.withheld,
              Y("200") + f.ledgerTax(4, QStringLiteral("E3")));
}

} // namespace
