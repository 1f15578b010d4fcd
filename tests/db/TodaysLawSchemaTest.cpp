/*
 * Checks the schema step for today's law. A new file must hold rate bands for four tax types, the
 * 综合所得 base and a default TaxMethod setting. makeVersionThree strips those tables, the TaxStatus
 * column and those rows, then sets version 3. Schema::upgrade must then rebuild them without
 * touching existing data. A second run of Schema::ensureTodaysLaw must add nothing and keep what
 * was edited in between.
 */
#include "TestApp.h"

#include "db/Schema.h"
#include "db/SqlResult.h"

#include <gtest/gtest.h>

namespace {

// Shortens the many whole-yuan expectations below.
Money yuan(qint64 y)
{
    return Money::fromYuan(y);
}

// A file as the program left it before today's law: without the step's tables, column and rows.
void makeVersionThree(TestApp &app)
{
    // The ASSERTs here return only from this helper, not from the calling test.
    for (const char *table : {"CompanySetting", "WageSheetMethod", "WageBonusMerged",
                              "SpecialDeduction", "FullYearDeduction", "CumulativeWithholding"}) {
        app.exec(QStringLiteral("drop table %1").arg(QString::fromLatin1(table)));
    }
    ASSERT_TRUE(app.db().dropColumn(QStringLiteral("Employee"), QStringLiteral("TaxStatus")));
    app.exec(QStringLiteral("delete from TaxRate where TaxType in ('综合所得年度', '综合所得月度', "
                            "'劳务报酬预扣', '经营所得')"));
    app.exec(QStringLiteral("delete from TaxBase where TaxType = '综合所得'"));
    ASSERT_TRUE(app.db().setUserVersion(3));
}

TEST(TodaysLawSchema, ANewFileHasTheBandTablesOfTodaysLaw)
{
    TestApp app;
    // TaxType and EmpType are both bound to the same name, as these rows carry it in both columns.
    // Result columns are 0 levelLow, 1 LevelHigh, 2 LevelRate, 3 QuickDeduct, 4 BaseMoney and 5
    // NoLevelLow.
    const auto rows = [&](const char *type) {
        return app.db().query(QStringLiteral("select levelLow, LevelHigh, LevelRate, QuickDeduct, "
                                             "BaseMoney, NoLevelLow from TaxRate where TaxType = "
                                             "? and EmpType = ? order by levelLow"),
                              {QString::fromUtf8(type), QString::fromUtf8(type)});
    };
    const auto annual = rows("综合所得年度");
    ASSERT_TRUE(annual && annual->rowCount() == 7);
    // The second annual band runs from 36,000 to 144,000 yuan at 0.10, with a quick deduction of
    // 2,520.
    EXPECT_EQ(annual->money(1, 0), yuan(36000));
    EXPECT_EQ(annual->money(1, 1), yuan(144000));
    EXPECT_EQ(annual->money(1, 2), *Money::parse(u"0.10"));
    EXPECT_EQ(annual->money(1, 3), yuan(2520));
    EXPECT_EQ(annual->money(6, 0), yuan(960000));
    EXPECT_EQ(annual->money(6, 3), yuan(181920));
    EXPECT_EQ(annual->money(0, 4), yuan(5000));
    // The net income at 36,000 is 36,000 - 1,080.
    EXPECT_EQ(annual->money(1, 5), yuan(34920));
    // The monthly table also has seven bands, and its BaseMoney is 5,000 as in the annual one.
    const auto monthly = rows("综合所得月度");
    ASSERT_TRUE(monthly && monthly->rowCount() == 7);
    EXPECT_EQ(monthly->money(2, 0), yuan(12000));
    EXPECT_EQ(monthly->money(2, 3), yuan(1410));
    EXPECT_EQ(monthly->money(6, 3), yuan(15160));
    EXPECT_EQ(monthly->money(3, 4), yuan(5000));
    // The withholding table for service pay has three bands; the top one is at 0.40 with a quick
    // deduction of 7,000.
    const auto service = rows("劳务报酬预扣");
    ASSERT_TRUE(service && service->rowCount() == 3);
    EXPECT_EQ(service->money(2, 2), *Money::parse(u"0.40"));
    EXPECT_EQ(service->money(2, 3), yuan(7000));
    // The business-income table has five bands; the fifth starts at 500,000 with a quick deduction
    // of 65,500.
    const auto business = rows("经营所得");
    ASSERT_TRUE(business && business->rowCount() == 5);
    EXPECT_EQ(business->money(4, 0), yuan(500000));
    EXPECT_EQ(business->money(4, 3), yuan(65500));
    EXPECT_EQ(app.scalar(QStringLiteral("select BaseMoney from TaxBase where TaxType = '综合所得'"))
                  .value<Money>(),
              yuan(5000));
    // A new file starts with this TaxMethod value.
    EXPECT_EQ(app.scalar(QStringLiteral("select Value from CompanySetting where Name = 'TaxMethod'"))
                  .toString(),
              QStringLiteral("按月计税"));
}

TEST(TodaysLawSchema, TheStepBringsAnOlderFileUpOnceAndKeepsItsData)
{
    TestApp app;
    makeVersionThree(app);
    app.exec(QStringLiteral("insert into Employee (EmpID, EmpName, EmpType) values ('E1', '张三', "
                            "'外方')"));
    // BaseMoney 16000000 is raw ten-thousandths, which reads back as 1,600 yuan and must survive
    // the upgrade.
    app.exec(QStringLiteral("update TaxBase set BaseMoney = 16000000 where EmpType = '中方'"));
    Database &db = app.db();

    ASSERT_TRUE(Schema::upgrade(db)) << db.lastError().toStdString();
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    EXPECT_TRUE(db.hasColumn(QStringLiteral("Employee"), QStringLiteral("TaxStatus")));
    EXPECT_TRUE(app.scalar(QStringLiteral("select TaxStatus from Employee where EmpID = 'E1'"))
                    .isNull());
    // 22 is 7 annual + 7 monthly + 3 service + 5 business rows.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxRate where TaxType in "
                                        "('综合所得年度', '综合所得月度', '劳务报酬预扣', '经营所得')"))
                  .toInt(),
              22);
    EXPECT_EQ(app.scalar(QStringLiteral("select BaseMoney from TaxBase where EmpType = '中方'"))
                  .value<Money>(),
              yuan(1600));
    // The step writes two CompanySetting rows, and running it again must not add to them.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from CompanySetting")).toInt(), 2);

    // Again: nothing is added twice, and what the clerk changed meanwhile stays.
    app.exec(QStringLiteral("update CompanySetting set Value = '累计预扣法（2019年起）' where "
                            "Name = 'TaxMethod'"));
    // 60000000 raw is 6,000 yuan, and the second run must keep it.
    app.exec(QStringLiteral("update TaxBase set BaseMoney = 60000000 where TaxType = '综合所得'"));
    ASSERT_TRUE(Schema::ensureTodaysLaw(db));
    // 57 is the 35 rows of the delivered rules plus the 22 of this step, so nothing was added
    // twice.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from TaxRate")).toInt(), 57);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from CompanySetting")).toInt(), 2);
    EXPECT_EQ(app.scalar(QStringLiteral("select Value from CompanySetting where Name = 'TaxMethod'"))
                  .toString(),
              QStringLiteral("累计预扣法（2019年起）"));
    EXPECT_EQ(app.scalar(QStringLiteral("select BaseMoney from TaxBase where TaxType = '综合所得'"))
                  .value<Money>(),
              yuan(6000));
}

TEST(TodaysLawSchema, TheTablesOfTheStepBeginWithTheDeductionOfTaxBase)
{
    // A file whose TaxBase already holds the deduction (written by a later program) but lacks
    // the tables gets tables carrying that deduction.
    TestApp app;
    makeVersionThree(app);
    // 55000000 raw is 5,500 yuan, and the new monthly bands must take it as their BaseMoney.
    app.exec(QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) values ('综合所得', "
                            "'综合所得', 55000000)"));
    ASSERT_TRUE(Schema::upgrade(app.db()));
    // min() is read through SqlResult::toMoney.
    EXPECT_EQ(SqlResult::toMoney(app.scalar(
                  QStringLiteral("select min(BaseMoney) from TaxRate where TaxType = '综合所得月度'"))),
              yuan(5500));
}

TEST(TodaysLawSchema, OneCumulativeRowPerLedgerRow)
{
    TestApp app;
    // The first row for ledger row 7 goes in, so a second with the same TaxIncomeID must be
    // refused.
    app.exec(QStringLiteral("insert into CumulativeWithholding (TaxIncomeID, TaxYear, TaxMonth) "
                            "values (7, 2026, 1)"));
    EXPECT_FALSE(app.db().exec(QStringLiteral("insert into CumulativeWithholding (TaxIncomeID, "
                                              "TaxYear, TaxMonth) values (7, 2026, 1)")));
    EXPECT_FALSE(app.db().exec(QStringLiteral("insert into SpecialDeduction (EmpId, Kind, "
                                              "MonthlyAmount, FromMonth) values ('E1', '继续教育', "
                                              "4000000, '2026-1')")));
}

} // namespace
