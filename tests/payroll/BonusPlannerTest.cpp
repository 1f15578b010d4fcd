// "年终奖筹划" over a real draft month: who is listed, the cheaper way taken for the rows chosen
// (computed again, saved, logged in one transaction), and the refusals.

#include "CliRunner.h"
#include "CumulativeFixture.h"

#include "payroll/BonusPlanner.h"
#include "payroll/WageSheet.h"

#include <gtest/gtest.h>

namespace {

const QString Bonus = QStringLiteral("一次性奖金");
const QString Pay = QStringLiteral("基本工资");

// January 2026, nothing before it:
//   E1 张三 10,000 and a bonus of 36,000: the wages 5,000 × 3% = 150; on its own 1,080; merged
//      46,000 − 5,000 = 41,000 × 10% − 2,520 = 1,580, 1,430 more than 150: on its own is 350
//      cheaper.
//   E2 李四 3,000 and 20,000: wages below the deduction; on its own 20,000 ÷ 12 = 1,666.67, 3%:
//      600; merged 23,000 − 5,000 = 18,000 × 3% = 540: merging is 60 cheaper.
//   E3 John, a non-resident with a bonus, and E4 王五 without one are not listed.
class BonusPlanner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.addEmployee(QStringLiteral("E1"), QStringLiteral("张三"));
        f.addEmployee(QStringLiteral("E2"), QStringLiteral("李四"));
        f.addEmployee(QStringLiteral("E3"), QStringLiteral("John"), QStringLiteral("外方"));
        f.addEmployee(QStringLiteral("E4"), QStringLiteral("王五"));
        f.generate(1);
        const char *amounts[][3] = {{"E1", "10000", "36000"},
                                    {"E2", "3000", "20000"},
                                    {"E3", "30000", "60000"},
                                    {"E4", "8000", "0"}};
        for (const auto &[emp, pay, bonus] : amounts) {
            ASSERT_TRUE(f.set(1, QString::fromLatin1(emp), Pay, pay)) << f.lastError().toStdString();
            ASSERT_TRUE(f.set(1, QString::fromLatin1(emp), Bonus, bonus));
        }
        ASSERT_TRUE(sheet.load(2026, 1, 1));
    }

    CumulativeFixture f{QDate(2026, 1, 25)};
    WageSheet sheet{f.db(), f.rates()};
};

TEST_F(BonusPlanner, ListsResidentsWithABonusAndTheirTwoWays)
{
    const BonusPlan plan = PlanBonuses(sheet);
    ASSERT_TRUE(plan.ok()) << plan.refusal.toStdString();
    ASSERT_EQ(plan.rows.size(), 2u);
    const BonusPlanRow &e1 = plan.rows[0];
    EXPECT_EQ(e1.empId, QStringLiteral("E1"));
    EXPECT_EQ(e1.deptName, QStringLiteral("技术部"));
    EXPECT_EQ(e1.bonus, Y("36000"));
    EXPECT_EQ(e1.current, BonusWay::Separate);
    EXPECT_EQ(e1.comparison.separateTax, Y("1080"));
    EXPECT_EQ(e1.comparison.mergedTax, Y("1430"));
    EXPECT_EQ(e1.comparison.cheaper, BonusWay::Separate);
    EXPECT_EQ(e1.comparison.saving, Y("350"));
    const BonusPlanRow &e2 = plan.rows[1];
    EXPECT_EQ(e2.empName, QStringLiteral("李四"));
    EXPECT_EQ(e2.comparison.separateTax, Y("600"));
    EXPECT_EQ(e2.comparison.mergedTax, Y("540"));
    EXPECT_EQ(e2.comparison.cheaper, BonusWay::Merged);
    EXPECT_EQ(e2.comparison.saving, Y("60"));
}

TEST_F(BonusPlanner, TakingTheCheaperWaysRecomputesSavesAndLogsTheRows)
{
    const BonusPlan plan = PlanBonuses(sheet);
    ASSERT_TRUE(ApplyBonusWays(sheet, f.messages(), CheaperWays(plan.rows)))
        << f.messages().lastText().toStdString();
    // E2's bonus is merged now: 540 withheld in all; E1 keeps his way and his 150 + 1,080.
    EXPECT_EQ(f.wage(1, QStringLiteral("E2"), QStringLiteral("纳税额")), Y("540"));
    EXPECT_EQ(f.wage(1, QStringLiteral("E2"), QStringLiteral("实发工资")), Y("22460"));
    EXPECT_EQ(f.wage(1, QStringLiteral("E1"), QStringLiteral("纳税额")), Y("1230"));
    EXPECT_TRUE(sheet.isBonusMerged(sheet.findEmployee(QStringLiteral("E2"))));
    EXPECT_EQ(f.app().scalar(QStringLiteral("select Detail from OperationLog where Kind = "
                                            "'年终奖计税方式'"))
                  .toString(),
              QStringLiteral("2026年1月，并入综合所得：E2 李四"));

    // The plan now says E2 takes the cheaper way; taking it again changes and logs nothing.
    const BonusPlan again = PlanBonuses(sheet);
    EXPECT_EQ(again.rows[1].current, BonusWay::Merged);
    ASSERT_TRUE(ApplyBonusWays(sheet, f.messages(), CheaperWays(again.rows)));
    EXPECT_EQ(f.app().scalar(QStringLiteral("select count(*) from OperationLog where Kind = "
                                            "'年终奖计税方式'"))
                  .toInt(),
              1);
    // And back on its own, chosen by hand.
    ASSERT_TRUE(ApplyBonusWays(sheet, f.messages(), {{again.rows[1].index, BonusWay::Separate}}));
    EXPECT_EQ(f.wage(1, QStringLiteral("E2"), QStringLiteral("纳税额")), Y("600"));
}

TEST_F(BonusPlanner, AMonthPostedMeanwhileIsRefusedAndKeepsItsRows)
{
    const BonusPlan plan = PlanBonuses(sheet);
    // Another program posts the month after this sheet was read.
    ASSERT_TRUE(f.post(1)) << f.messages().lastText().toStdString();
    const Money posted = f.wage(1, QStringLiteral("E2"), QStringLiteral("纳税额"));
    EXPECT_FALSE(ApplyBonusWays(sheet, f.messages(), CheaperWays(plan.rows)));
    EXPECT_EQ(f.messages().lastText(), QStringLiteral("工资数据已过账！"));
    EXPECT_EQ(f.wage(1, QStringLiteral("E2"), QStringLiteral("纳税额")), posted);
    EXPECT_EQ(f.app().scalar(QStringLiteral("select count(*) from WageBonusMerged")).toInt(), 0);

    // The posted month has no plan.
    WageSheet postedSheet(f.db(), f.rates());
    ASSERT_TRUE(postedSheet.loadPosted(2026, 1));
    EXPECT_EQ(PlanBonuses(postedSheet).refusal,
              QStringLiteral("只有按累计预扣法计税的草稿工资表才能进行年终奖筹划！"));
}

TEST_F(BonusPlanner, AMonthWithoutResidentsBonusesHasNoPlan)
{
    for (const char *emp : {"E1", "E2"}) {
        ASSERT_TRUE(f.set(1, QString::fromLatin1(emp), Bonus, "0"));
    }
    ASSERT_TRUE(sheet.load(2026, 1, 1));
    EXPECT_EQ(PlanBonuses(sheet).refusal, QStringLiteral("本月没有居民个人的一次性奖金！"));
}

TEST_F(BonusPlanner, TheCommandListsAndTakesTheCheaperWay)
{
    const auto cli = [&](const QStringList &args) {
        return CliRunner().db(f.app().dbPath()).trimErr().run(args);
    };
    CliRun r = cli({"wage", "bonus-plan", "2026", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines().size(), 3);
    EXPECT_EQ(r.lines()[0], QStringLiteral("员工编号\t姓名\t部门\t一次性奖金\t单独计税税额\t"
                                           "并入综合所得税额\t较优方式\t节税金额\t当前方式\t提示"));
    EXPECT_EQ(r.lines()[2], QStringLiteral("E2\t李四\t技术部\t20000.00\t600.00\t540.00\t"
                                           "并入综合所得\t60.00\t单独计税\t"));
    r = cli({"wage", "bonus-plan", "2026", "1", "--apply", "E9"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, QStringLiteral("没有这些员工的年终奖：E9"));
    r = cli({"wage", "bonus-plan", "2026", "1", "--apply", "e2", "--csv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines()[2], QStringLiteral("E2,李四,技术部,20000.00,600.00,540.00,并入综合所得,"
                                           "60.00,并入综合所得,\r"));
    EXPECT_EQ(f.wage(1, QStringLiteral("E2"), QStringLiteral("纳税额")), Y("540"));
    EXPECT_EQ(cli({"wage", "bonus-plan", "2026", "2"}).code, 2);
}

} // namespace
