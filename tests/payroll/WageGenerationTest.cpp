// The month rule and the three ways of making a sheet.

#include "../tax/TaxTestRates.h"
#include "OrgFixture.h"
#include "PayrollFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Progress.h"
#include "payroll/WageGeneration.h"
#include "payroll/WageSheetStore.h"

#include <gtest/gtest.h>

using PayrollFixture::addWageRow;
using PayrollFixture::wageAmount;

namespace {

// Tests CheckSheetPeriod, the rule that decides which month may get a wage sheet, and
// GenerateWageSheet, which makes a sheet fresh, continues a draft, replaces it, or copies the
// month before. Each RuleCase gives expectRule a month, the clerk's answer and the expected run,
// replace flag and messages. Generation sets up two departments and five employees, and calls
// GenerateWageSheet with hand-set tax rates. GenerationMeanwhile changes Wage between the clerk's
// choice and the write, showing that the rule is checked again and that what the other program did
// stands.
struct RuleCase
{
    int year, month;
    // The run CheckSheetPeriod must return: -1 for a refused month, 0 to continue the existing
    // draft, otherwise the run number to write.
    int run;
    // The expected replaceDraft, which also sets the clerk's answer: replacing means answering no
    // to keeping the last data.
    bool replace;
    // Every message text shown for the case, in order; an empty list means the month passed
    // without a box.
    QStringList messages;
};

// Keeps one store for all cases but a fresh ScriptedMessageService for each, so texts() holds only
// that case's messages. Each failure is labelled year-month, and maxRuns is passed straight to
// CheckSheetPeriod.
void expectRule(TestApp &app, const QList<RuleCase> &cases, int maxRuns = 1)
{
    WageSheetStore store(app.db());
    for (const RuleCase &c : cases) {
        ScriptedMessageService messages;
        // The scripted answer replies to the keep-the-draft question, so a case that expects
        // replacing answers no.
        messages.setNextAnswer(!c.replace);
        const SheetPeriodChoice choice =
            CheckSheetPeriod(store, messages, c.year, c.month, maxRuns);
        EXPECT_EQ(choice.run, c.run) << c.year << '-' << c.month;
        EXPECT_EQ(choice.replaceDraft, c.replace) << c.year << '-' << c.month;
        EXPECT_EQ(messages.texts(), c.messages) << c.year << '-' << c.month;
    }
}

TEST(CheckSheetPeriod, TheFirstSheetMayBeAnyMonth)
{
    TestApp app;
    expectRule(app, {{1999, 7, 1, false, {}}, {2005, 3, 1, false, {}}});
}

TEST(CheckSheetPeriod, AfterAPostedMonthOnlyTheNextOne)
{
    TestApp app;
    addWageRow(app.db(), 2005, 1, QStringLiteral("E1"), QStringLiteral("部门一"), true);
    // With January 2005 posted, earlier months are refused and January itself is already posted.
    // February gets run 1, and April is refused because February was skipped.
    expectRule(app, {{2004, 12, -1, false, {"不能处理小于2005年1月的工资数据！"}},
                     {2005, 1, -1, false, {"本月工资已入账！"}},
                     {2005, 2, 1, false, {}},
                     // A gap names the first month without a posted sheet.
                     {2005, 4, -1, false, {"2005年2月工资数据尚未处理！"}}});
}

TEST(CheckSheetPeriod, DecemberIsFollowedByJanuary)
{
    TestApp app;
    addWageRow(app.db(), 2004, 12, QStringLiteral("E1"), QStringLiteral("部门一"), true);
    expectRule(app,
               {{2005, 1, 1, false, {}}, {2005, 2, -1, false, {"2005年1月工资数据尚未处理！"}}});
}

TEST(CheckSheetPeriod, TheDraftsMonthIsContinuedOrReplacedAndTheNextWaits)
{
    TestApp app;
    addWageRow(app.db(), 2004, 12, QStringLiteral("E1"), QStringLiteral("部门一"), true);
    addWageRow(app.db(), 2005, 1, QStringLiteral("E1"), QStringLiteral("部门一"), false);
    const QString ask = QStringLiteral("有上次生成的数据，延用上次数据吗？");
    // Answering yes continues the draft as run 0; answering no replaces it as run 1. While the
    // draft stands, every later month names January as unfinished.
    expectRule(app, {{2005, 1, 0, false, {ask}},
                     {2005, 1, 1, true, {ask}},
                     {2005, 2, -1, false, {"2005年1月工资数据尚未处理！"}},
                     {2005, 5, -1, false, {"2005年1月工资数据尚未处理！"}}});
    // Asking changes nothing: the draft goes only when the new sheet is made.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage where WageMonth = 1")).toInt(),
              1);
}

TEST(CheckSheetPeriod, APostedMonthMayHaveAnotherRunUpToTheMaximum)
{
    TestApp app;
    addWageRow(app.db(), 2005, 1, QStringLiteral("E1"), QStringLiteral("部门一"), true);
    // With maxRuns 2 the posted month is not refused: the message still shows, but the answer is
    // run 2.
    expectRule(app, {{2005, 1, 2, false, {"本月工资已入账！"}}}, 2);
}

class Generation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrgFixture::addDept(db(), QStringLiteral("0001"), QStringLiteral("部门一"));
        OrgFixture::addDept(db(), QStringLiteral("0002"), QStringLiteral("部门二"));
        OrgFixture::addEmp(db(), QStringLiteral("E1"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        OrgFixture::addEmp(db(), QStringLiteral("E2"), QStringLiteral("李四"),
                           QStringLiteral("0002"), 1, QStringLiteral("外方"));
        OrgFixture::addEmp(db(), QStringLiteral("E3"), QStringLiteral("王五"),
                           QStringLiteral("0001"), 0);
        // T1 and T2 sit in department 9999, which SetUp never adds. The tests show them left out
        // of a fresh sheet but carried along by a copy.
        OrgFixture::addEmp(db(), QStringLiteral("T1"), QStringLiteral("赵六"),
                           QStringLiteral("9999"));
        OrgFixture::addEmp(db(), QStringLiteral("T2"), QStringLiteral("钱七"),
                           QStringLiteral("9999"));
    }
    Database &db() { return app.db(); }
    // choice is passed as CheckSheetPeriod would return it, without asking, so tests set run and
    // replaceDraft directly. copy chooses copying from the month before. An empty optional marks a
    // failure.
    std::optional<int> generate(int year, int month, SheetPeriodChoice choice, bool copy)
    {
        return GenerateWageSheet(db(), rates, messages, year, month, choice, copy, progress);
    }
    // Lists the month's EmpIds sorted by code; a failed query gives an empty list because the loop
    // tests r first.
    QStringList codesOf(int year, int month)
    {
        const auto r = db().query(QStringLiteral("select EmpId from Wage where WageYear = ? and "
                                                 "WageMonth = ? order by EmpId"),
                                  {year, month});
        QStringList codes;
        for (int i = 0; r && i < r->rowCount(); ++i) {
            codes << r->text(i, 0);
        }
        return codes;
    }

    TestApp app;
    TaxRates rates = handRates();
    ScriptedMessageService messages;
    CountingProgress progress;
};

TEST_F(Generation, AFreshSheetHasEveryoneInServiceButTemporaryStaff)
{
    // {1, false} is run 1 without replacing, and copy is false: a fresh sheet from the employee
    // list.
    ASSERT_EQ(generate(2005, 3, {1, false}, false), 1);
    EXPECT_EQ(codesOf(2005, 3), (QStringList{"E1", "E2"}));
    // The deduction follows the employee's type: E1 gets 800, and E2, typed 外方, gets 4000.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("减除费用")),
              M("800"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E2"), QStringLiteral("减除费用")),
              M("4000"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")), M("0"));
    const auto r = db().query(QStringLiteral("select WageState, WageTimes, DeptName, EmpName, "
                                             "EmpType from Wage where EmpId = 'E2'"));
    ASSERT_TRUE(r && r->rowCount() == 1);
    EXPECT_EQ(r->row(0), (QVariantList{QStringLiteral("草稿中"), 1, QStringLiteral("部门二"),
                                       QStringLiteral("李四"), QStringLiteral("外方")}));
    // Two progress steps for the two rows written.
    EXPECT_EQ(progress.steps, 2);
}

TEST_F(Generation, AFreshSheetListsDepartmentsAndNamesInPinyinOrder)
{
    // 二 (er) before 一 (yi) and 李 (li) before 张 (zhang): the reverse of their character codes.
    OrgFixture::addEmp(db(), QStringLiteral("E4"), QStringLiteral("李白"), QStringLiteral("0001"));
    ASSERT_EQ(generate(2005, 3, {1, false}, false), 1);
    // Ordering by WageID reads the rows back in the order the sheet wrote them.
    const auto r = db().query(QStringLiteral("select EmpId from Wage order by WageID"));
    ASSERT_TRUE(r && r->rowCount() == 3);
    EXPECT_EQ((QStringList{r->text(0, 0), r->text(1, 0), r->text(2, 0)}),
              (QStringList{"E2", "E4", "E1"}));
}

TEST_F(Generation, ContinuingWritesNothing)
{
    addWageRow(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("部门一"), false);
    // {0, false} continues the draft: the single row stays and E2 is not added, even though copy
    // is true.
    EXPECT_EQ(generate(2005, 3, {0, false}, true), 1);
    EXPECT_EQ(codesOf(2005, 3), QStringList{"E1"});
}

TEST_F(Generation, ReplacingADraftMakesItAgainWithTheSameRun)
{
    addWageRow(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("部门一"), false,
               {{QStringLiteral("基本工资"), M("999")}});
    // {1, true} replaces the draft: E1's 999 goes and both rows are built again from the employee
    // list with zero amounts.
    ASSERT_EQ(generate(2005, 3, {1, true}, false), 1);
    EXPECT_EQ(codesOf(2005, 3), (QStringList{"E1", "E2"}));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")), M("0"));
}

TEST_F(Generation, AFailureLeavesTheOldDraftAsItWas)
{
    addWageRow(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("部门一"), false,
               {{QStringLiteral("基本工资"), M("999")}});
    // A trigger named NoE2 makes only E2's insert fail, with the text disk full.
    app.refuseWrites(QStringLiteral("NoE2"), QStringLiteral("insert"), QStringLiteral("Wage"),
                     QStringLiteral("disk full"), QStringLiteral("new.EmpId = 'E2'"));
    EXPECT_FALSE(generate(2005, 3, {1, true}, false));
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("工资生成失败！")));
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("disk full")));
    // The old draft is back with only E1 and its 999, so removing the draft and writing the new
    // rows happen as one unit.
    EXPECT_EQ(codesOf(2005, 3), QStringList{"E1"});
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")),
              M("999"));
}

TEST_F(Generation, ACopyDropsTheBonusRecomputesAndMatchesCodesIgnoringCase)
{
    // Last month's sheet knew E1 as "e1" and had the temporary employee T1.
    addWageRow(db(), 2005, 2, QStringLiteral("e1"), QStringLiteral("部门一"), true,
               {{QStringLiteral("基本工资"), M("3000")},
                {QStringLiteral("养老保险金"), M("240")},
                {QStringLiteral("一次性奖金"), M("1000")},
                {QStringLiteral("纳税额"), M("999")}});
    addWageRow(db(), 2005, 2, QStringLiteral("T1"), QStringLiteral("临时员工"), true,
               {{QStringLiteral("基本工资"), M("600")}});
    // The copy takes the month before's rows: T1 comes along, e1 is matched to E1, and E2 is added
    // from the employee list.
    ASSERT_EQ(generate(2005, 3, {1, false}, true), 1);
    EXPECT_EQ(codesOf(2005, 3), (QStringList{"E1", "E2", "T1"}));

    // Reads one March amount by employee and column, with both names given as UTF-8.
    const auto at = [&](const char *emp, const char *column) {
        return wageAmount(db(), 2005, 3, QString::fromUtf8(emp), QString::fromUtf8(column));
    };
    // 3000 less 240 of pension: 2760 taxable, 1960 above the deduction at 10% less 25.
    EXPECT_EQ(at("E1", "基本工资"), M("3000"));
    // The 1000 bonus is not carried into the new month.
    EXPECT_EQ(at("E1", "一次性奖金"), M("0"));
    EXPECT_EQ(at("E1", "应税工资"), M("2760"));
    // The 999 of tax copied from February is recomputed, not kept.
    EXPECT_EQ(at("E1", "纳税额"), M("171"));
    // Net pay is 3000 less 240 pension less 171 tax.
    EXPECT_EQ(at("E1", "实发工资"), M("2589"));
    // Not on last month's sheet: zeros and the deduction of his type.
    EXPECT_EQ(at("E2", "基本工资"), M("0"));
    EXPECT_EQ(at("E2", "减除费用"), M("4000"));
    // The temporary employee came along; his 600 is below the deduction.
    EXPECT_EQ(at("T1", "基本工资"), M("600"));
    // Below the deduction nothing is taxed, so net pay is the full 600.
    EXPECT_EQ(at("T1", "纳税额"), M("0"));
    EXPECT_EQ(at("T1", "实发工资"), M("600"));
}

TEST_F(Generation, ACopyWithNothingToCopyFromIsFresh)
{
    // With no earlier month the copy falls back to the employee list: the same E1 and E2 as a
    // fresh sheet.
    ASSERT_EQ(generate(2005, 3, {1, false}, true), 1);
    EXPECT_EQ(codesOf(2005, 3), (QStringList{"E1", "E2"}));
}

} // namespace

// Another program works on the month between the clerk's choice and the write: the rule is
// applied again under the write lock, and what the other program did stands.
class GenerationMeanwhile : public Generation
{
};

TEST_F(GenerationMeanwhile, AMonthGeneratedElsewhereIsNotGeneratedASecondTime)
{
    WageSheetStore store(db());
    // The choice is made on an empty table, so it is run 1 without replacing.
    const SheetPeriodChoice choice = CheckSheetPeriod(store, messages, 2005, 3, 1);
    ASSERT_EQ(choice.run, 1);
    // The other program's sheet: one row, E1's.
    addWageRow(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("部门一"), false,
               {{QStringLiteral("基本工资"), M("777")}});
    // Generating with that stale choice is refused, because March now has a draft that nobody
    // agreed to replace.
    EXPECT_FALSE(generate(2005, 3, choice, false));
    // value(0) gives a default Box when nothing was shown, so a missing message fails the
    // comparison rather than reading out of range.
    EXPECT_EQ(messages.boxes().value(0),
              (ScriptedMessageService::Box{
                  ScriptedMessageService::Kind::Info,
                  QStringLiteral("该月工资数据刚被其他程序更改，请重新生成！")}));
    EXPECT_EQ(codesOf(2005, 3), QStringList{"E1"});
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")),
              M("777"));
}

TEST_F(GenerationMeanwhile, AMonthPostedElsewhereIsNotReplaced)
{
    addWageRow(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("部门一"), false,
               {{QStringLiteral("基本工资"), M("999")}});
    WageSheetStore store(db());
    messages.setNextAnswer(false); // replace the draft
    const SheetPeriodChoice choice = CheckSheetPeriod(store, messages, 2005, 3, 1);
    ASSERT_TRUE(choice.replaceDraft);
    // Drops the question, so only what generate shows is checked below.
    messages.clear();
    // Posts every row after the clerk chose to replace the draft.
    app.exec(QStringLiteral("update Wage set WageState = '已完成'"));
    EXPECT_FALSE(generate(2005, 3, choice, false));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("本月工资已入账！")});
    // Amounts are stored in ten-thousandths, so 999 is 9990000: the posted row keeps its amount.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage where WageState = '已完成' "
                                        "and 基本工资 = 9990000"))
                  .toInt(),
              1);
    EXPECT_EQ(codesOf(2005, 3), QStringList{"E1"});
}

TEST_F(GenerationMeanwhile, ADraftClearedElsewhereIsMadeAfresh)
{
    addWageRow(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("部门一"), false);
    WageSheetStore store(db());
    messages.setNextAnswer(false);
    // The answer no means replacing the draft.
    const SheetPeriodChoice choice = CheckSheetPeriod(store, messages, 2005, 3, 1);
    // The draft disappears before the write; generating still succeeds and builds March fresh with
    // E1 and E2.
    app.exec(QStringLiteral("delete from Wage"));
    EXPECT_EQ(generate(2005, 3, choice, false), 1);
    EXPECT_EQ(codesOf(2005, 3), (QStringList{"E1", "E2"}));
}
