// Posting: the ledger rows of each case, worked out by hand, and a posting that lands whole or
// not at all.

#include "../tax/TaxTestRates.h"
#include "OrgFixture.h"
#include "PayrollFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Progress.h"
#include "payroll/WagePosting.h"
#include "payroll/WageSheet.h"

#include <gtest/gtest.h>

using PayrollFixture::addWageRow;

namespace {

// Expected values of one ledger row as decimal strings, turned into Money by M, so a case reads
// like its worked figures.
struct Ledger
{
    const char *type;
    const char *income, *fact, *minusFare, *taxIncome, *rate, *quick, *tax;
};

// Checks every amount and the period fields. The period and tax date are fixed because every case
// posts March 2005 with a tax date of 2005-04-05; what labels the failing case.
void expectRow(const RdTaxIncome &r, const Ledger &l, const char *what)
{
    EXPECT_EQ(r.TaxType, QString::fromUtf8(l.type)) << what;
    EXPECT_EQ(r.Income, M(l.income)) << what;
    EXPECT_EQ(r.FactIncome, M(l.fact)) << what;
    EXPECT_EQ(r.MinusFare, M(l.minusFare)) << what;
    EXPECT_EQ(r.TaxIncome, M(l.taxIncome)) << what;
    EXPECT_EQ(r.TaxRate, M(l.rate)) << what;
    EXPECT_EQ(r.TakeOutMoney, M(l.quick)) << what;
    EXPECT_EQ(r.TaxMoney, M(l.tax)) << what;
    EXPECT_EQ(r.TaxYear, 2005) << what;
    EXPECT_EQ(r.TaxMonth, 3) << what;
    EXPECT_EQ(r.TaxDate, QStringLiteral("2005-04-05")) << what;
}

// Builds a posting row for E1 from taxable pay, gross pay, funds and bonus. The two zeros and the
// nullopt fill fields no case here varies.
PostingRow posting(const char *type, const char *taxable, const char *gross, const char *funds,
                   const char *bonus)
{
    return {QStringLiteral("E1"),
            QString::fromUtf8(type),
            M(taxable),
            M(gross),
            M(funds),
            M("0"),
            M("0"),
            M(bonus),
            std::nullopt};
}

// Uses the hand-worked rates. A nullopt result fails here and yields an empty list, so the size
// assertions that follow fail too.
QList<RdTaxIncome> ledgerOf(const PostingRow &row)
{
    const auto rows = LedgerRowsFor(row, handRates(), 2005, 3, QStringLiteral("2005-04-05"));
    EXPECT_TRUE(rows.has_value());
    return rows.value_or(QList<RdTaxIncome>{});
}

TEST(LedgerRowsFor, WithoutABonusTheWageRowOnly)
{
    // Taxable pay 2300 out of a gross of 3100 with 600 of funds: 1500 taxed at 10% less 25.
    const auto rows = ledgerOf(posting("中方", "2300", "3100", "600", "0"));
    ASSERT_EQ(rows.size(), 1);
    // FactIncome 2500 is the 3100 gross less 600 of funds; 1500 × 10% − 25 = 125.
    expectRow(rows[0], {"工资所得税", "2300", "2500", "800", "1500", "0.10", "25", "125"}, "wage");
    // No tax at all still makes a row.
    const auto none = ledgerOf(posting("中方", "0", "0", "0", "0"));
    ASSERT_EQ(none.size(), 1);
    // Even with zero pay, the row records the 800 deduction with zero rate, quick deduction and
    // tax.
    expectRow(none[0], {"工资所得税", "0", "0", "800", "0", "0", "0", "0"}, "zero");
}

TEST(LedgerRowsFor, ABonusWithPayAboveTheDeductionAddsABonusRow)
{
    // Wage 5000: 4200 at 15% less 125; bonus 6000 on its own bracket, 20% less 375.
    const auto rows = ledgerOf(posting("中方", "5000", "11000", "0", "6000"));
    ASSERT_EQ(rows.size(), 2);
    // FactIncome is 5000, the 11000 gross less the 6000 bonus; 4200 × 15% − 125 = 505.
    expectRow(rows[0], {"工资所得税", "5000", "5000", "800", "4200", "0.15", "125", "505"}, "wage");
    // The bonus row takes no deduction of its own: 6000 × 20% − 375 = 825.
    expectRow(rows[1], {"一次性奖金", "6000", "6000", "0", "6000", "0.20", "375", "825"}, "bonus");
}

TEST(LedgerRowsFor, ABonusWithPayBelowTheDeductionCarriesTheWage)
{
    // Wage 500 leaves 300 of the deduction: 500 + 3000 - 800 = 2700 at 15% less 125.
    const auto rows = ledgerOf(posting("中方", "500", "3500", "0", "3000"));
    // The wage is folded into the bonus row, so no wage row is written: 2700 × 15% − 125 = 280.
    ASSERT_EQ(rows.size(), 1);
    expectRow(rows[0], {"一次性奖金", "3500", "3500", "800", "2700", "0.15", "125", "280"},
              "bonus");
}

TEST(LedgerRowsFor, AnyTypeButChineseIsPostedOnTheForeignRates)
{
    // 10000 less the foreign deduction of 4000: 6000 at 20% less 375.
    for (const char *type : {"外方", "港方"}) {
        const auto rows = ledgerOf(posting(type, "10000", "10000", "0", "0"));
        ASSERT_EQ(rows.size(), 1);
        expectRow(rows[0], {"工资所得税", "10000", "10000", "4000", "6000", "0.20", "375", "825"},
                  type);
    }
}

// Two employees in department 0001, each with a draft row for March 2005. E1 has a 6000 bonus.
// E2's funds total 240 + 60 + 300 = 600, so both repeat the worked cases above.
class Posting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrgFixture::addDept(db(), QStringLiteral("0001"), QStringLiteral("部门一"));
        OrgFixture::addEmp(db(), QStringLiteral("E1"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        OrgFixture::addEmp(db(), QStringLiteral("E2"), QStringLiteral("李四"),
                           QStringLiteral("0001"));
        // e1 on the sheet is employee E1: his ledger row gets his name.
        addWageRow(db(), 2005, 3, QStringLiteral("e1"), QStringLiteral("部门一"), false,
                   {{QStringLiteral("应税工资"), M("5000")},
                    {QStringLiteral("应发工资"), M("11000")},
                    {QStringLiteral("一次性奖金"), M("6000")}});
        addWageRow(db(), 2005, 3, QStringLiteral("E2"), QStringLiteral("部门一"), false,
                   {{QStringLiteral("应税工资"), M("2300")},
                    {QStringLiteral("应发工资"), M("3100")},
                    {QStringLiteral("养老保险金"), M("240")},
                    {QStringLiteral("医疗保险金"), M("60")},
                    {QStringLiteral("住房公积金"), M("300")}});
    }
    Database &db() { return app.db(); }
    // Posts the fixture's month, March 2005, with the fixed tax date that expectRow also assumes.
    bool post()
    {
        return PostWageSheet(db(), rates, messages, QStringLiteral("2005-04-05"), 2005, 3, 1,
                             progress);
    }
    int count(const char *sql) { return app.scalar(QString::fromUtf8(sql)).toInt(); }

    TestApp app;
    TaxRates rates = handRates();
    ScriptedMessageService messages;
    CountingProgress progress;
};

TEST_F(Posting, WritesTheLedgerMarksTheMonthAndRecordsItsItems)
{
    // Three ledger rows come out in order: E1's wage and bonus rows, then E2's wage row.
    ASSERT_TRUE(post()) << messages.lastText().toStdString();
    const auto r = db().query(QStringLiteral("select EmpId, EmpName, TaxType, Income, FactIncome, "
                                             "TaxMoney, TaxDate from TaxIncome order by ID"));
    ASSERT_TRUE(r && r->rowCount() == 3);
    EXPECT_EQ(r->text(0, 1), QStringLiteral("张三"));
    EXPECT_EQ(r->text(1, 2), QStringLiteral("一次性奖金"));
    EXPECT_EQ(r->money(1, 5), M("825"));
    EXPECT_EQ(r->text(2, 0), QStringLiteral("E2"));
    // 2500 is E2's 3100 gross less 600 of funds, as in the first worked case.
    EXPECT_EQ(r->money(2, 4), M("2500"));
    EXPECT_EQ(r->text(2, 6), QStringLiteral("2005-04-05"));
    EXPECT_EQ(count("select count(*) from Wage where WageState = '已完成'"), 2);
    // Five snapshot items: the four basic ones plus 一次性奖金, since E1's bonus is non-zero.
    EXPECT_EQ(count("select count(*) from WageItem where ItemYear = 2005 and ItemMonth = 3"), 5);
    // The bonus is the only item recorded with type 基本项.
    EXPECT_EQ(count("select count(*) from WageItem where ItemType = '基本项'"), 1);
    EXPECT_EQ(progress.caption, QStringLiteral("正在过账,请稍等..."));
    // Progress advances once per employee on the sheet.
    EXPECT_EQ(progress.steps, 2);
    EXPECT_TRUE(messages.boxes().isEmpty());
}

TEST_F(Posting, AMonthIsNeverPostedTwice)
{
    ASSERT_TRUE(post());
    // The month is already posted, so the second call refuses and the ledger keeps the first
    // posting's three rows.
    EXPECT_FALSE(post());
    EXPECT_EQ(messages.lastText(), QStringLiteral("工资数据已过账！"));
    EXPECT_EQ(count("select count(*) from TaxIncome"), 3);
}

// E1's rows are written before E2's insert fails. Yet afterwards the ledger is empty, both rows
// are still drafts and no snapshot exists, so nothing of a partial posting survives.
TEST_F(Posting, AFailedPostingLeavesNothingBehind)
{
    // The second employee's ledger row cannot be written.
    app.refuseWrites(QStringLiteral("NoE2"), QStringLiteral("insert"), QStringLiteral("TaxIncome"),
                     QStringLiteral("disk full"), QStringLiteral("new.EmpId = 'E2'"));
    EXPECT_FALSE(post());
    EXPECT_EQ(messages.boxes().value(0).kind, ScriptedMessageService::Kind::Error);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("过账失败！")));
    // The database's own error text is carried into the message.
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("disk full")));
    EXPECT_EQ(count("select count(*) from TaxIncome"), 0);
    EXPECT_EQ(count("select count(*) from Wage where WageState = '草稿中'"), 2);
    EXPECT_EQ(count("select count(*) from WageItem"), 0);

    // Once the cause is gone the month posts whole, once.
    app.allowWrites(QStringLiteral("NoE2"), QStringLiteral("TaxIncome"));
    messages.clear();
    ASSERT_TRUE(post()) << messages.lastText().toStdString();
    EXPECT_EQ(count("select count(*) from TaxIncome"), 3);
}

// While the wage window is open, posting is refused and the window is brought to the front. Once
// it is closed, the latest draft month, March 2005, is offered to the date hook with its title and
// period. After posting, no draft is left for a third call.
TEST_F(Posting, FromTheMainWindowTheLatestDraft)
{
    PostLatestDraftHooks hooks;
    bool windowOpen = true;
    bool broughtForward = false;
    QString askedTitle;
    hooks.wageWindowOpen = [&] { return windowOpen; };
    hooks.showWageWindow = [&] { broughtForward = true; };
    hooks.choosePostingDate = [&](const QString &title, int year, int month) {
        askedTitle = QStringLiteral("%1 %2-%3").arg(title).arg(year).arg(month);
        return std::optional<QString>(QStringLiteral("2005-04-05"));
    };
    EXPECT_FALSE(PostLatestDraft(db(), rates, messages, hooks, progress));
    EXPECT_EQ(messages.lastText(), QStringLiteral("工资计算已打开，请在工资计算中过账！"));
    EXPECT_TRUE(broughtForward);

    windowOpen = false;
    ASSERT_TRUE(PostLatestDraft(db(), rates, messages, hooks, progress));
    EXPECT_EQ(askedTitle, QStringLiteral("工资过账 2005-3"));
    EXPECT_EQ(count("select count(*) from TaxIncome"), 3);

    EXPECT_FALSE(PostLatestDraft(db(), rates, messages, hooks, progress));
    EXPECT_EQ(messages.lastText(), QStringLiteral("没有需过账数据！"));
}

TEST_F(Posting, CancellingTheDateWritesNothing)
{
    PostLatestDraftHooks hooks;
    // A hook that returns no date cancels quietly: no ledger rows and no message box.
    hooks.choosePostingDate = [](const QString &, int, int) { return std::optional<QString>(); };
    EXPECT_FALSE(PostLatestDraft(db(), rates, messages, hooks, progress));
    EXPECT_EQ(count("select count(*) from TaxIncome"), 0);
    EXPECT_TRUE(messages.boxes().isEmpty());
}

} // namespace

namespace {

// Rows an import left with their amounts but without their computation (an older version
// killed between the two): posting them would put wages without their tax into the ledger.
TEST_F(Posting, RowsNeverComputedAreRefusedWhoeverLeftThem)
{
    // E1 has base pay but no computed amounts. E2 already carries gross pay and a deduction, and
    // E3 has no amounts, so only E1 is named in the refusal.
    addWageRow(db(), 2005, 4, QStringLiteral("E1"), QStringLiteral("部门一"), false,
               {{QStringLiteral("基本工资"), M("5000")}});
    addWageRow(db(), 2005, 4, QStringLiteral("E2"), QStringLiteral("部门一"), false,
               {{QStringLiteral("基本工资"), M("4000")},
                {QStringLiteral("应发工资"), M("4000")},
                {QStringLiteral("减除费用"), M("800")}});
    // A row with no amounts at all (a fresh sheet's) is computed as it stands.
    addWageRow(db(), 2005, 4, QStringLiteral("E3"), QStringLiteral("部门一"), false);
    EXPECT_FALSE(
        PostWageSheet(db(), rates, messages, QStringLiteral("2005-05-05"), 2005, 4, 1, progress));
    // The refusal is an info box, not an error, and lists each offending employee on its own line
    // after the message.
    EXPECT_EQ(messages.boxes().value(0),
              (ScriptedMessageService::Box{ScriptedMessageService::Kind::Info,
                                           QStringLiteral("工资数据尚未计算，不能过账！\nE1")}));
    EXPECT_EQ(count("select count(*) from TaxIncome where TaxMonth = 4"), 0);
    // All three rows stay drafts, so nothing was marked posted.
    EXPECT_EQ(count("select count(*) from Wage where WageMonth = 4 and WageState = '草稿中'"), 3);

    // Computed, the month posts with its tax: 5000 - 800 = 4200 at 15% less 125 = 505.
    WageSheet sheet(db(), rates);
    ASSERT_TRUE(sheet.load(2005, 4, 1));
    ASSERT_TRUE(sheet.computeAll(messages, progress));
    messages.clear();
    ASSERT_TRUE(
        PostWageSheet(db(), rates, messages, QStringLiteral("2005-05-05"), 2005, 4, 1, progress))
        << messages.lastText().toStdString();
    EXPECT_EQ(app.scalar(QStringLiteral("select TaxMoney from TaxIncome where TaxMonth = 4 and "
                                        "EmpId = 'E1'"))
                  .value<Money>(),
              M("505"));
}

} // namespace
