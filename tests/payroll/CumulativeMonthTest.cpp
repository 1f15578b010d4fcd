// Months withheld the cumulative way, run through generation, typing and posting, with every
// figure worked by hand from the law.

#include "CumulativeFixture.h"

#include "base/Password.h"
#include "base/Progress.h"
#include "org/AdditionalDeductionRules.h"
#include "org/AdditionalDeductionStore.h"
#include "payroll/WageSheet.h"
#include "tax/CumulativeLedger.h"
#include "tax/TaxSettings.h"

#include <gtest/gtest.h>

namespace {

const QString E1 = QStringLiteral("E1");
const QString E2 = QStringLiteral("E2");
const QString Bonus = QStringLiteral("一次性奖金");
const QString BonusType = QStringLiteral("一次性奖金");

CumulativeLedgerRow storedRow(CumulativeFixture &f, int month, const QString &empId)
{
    const auto rows = CumulativeLedger::readMonth(f.db(), 2026, month);
    EXPECT_TRUE(rows.has_value());
    for (const CumulativeLedgerRow &r : rows.value_or(std::vector<CumulativeLedgerRow>{})) {
        if (r.empId == empId) {
            return r;
        }
    }
    ADD_FAILURE() << "no cumulative row for " << empId.toStdString();
    return {};
}

TEST(CumulativeMonth, TheTaxOfficesExampleMonthByMonth)
{
    CumulativeFixture f;
    // E1 as the issue gives it (1,000 + 2,000 declared), E2 as the tax office printed it
    // (1,000 + 1,000). Both earn 30,000 a month and pay 4,500 into the funds.
    f.addEmployee(E1, QStringLiteral("张三"));
    f.addEmployee(E2, QStringLiteral("李四"));
    f.declare(E1, DeductionKind::ChildEducation, "1000", {2026, 1});
    f.declare(E1, DeductionKind::ElderlyCare, "2000", {2026, 1});
    f.declare(E2, DeductionKind::ChildEducation, "1000", {2026, 1});
    f.declare(E2, DeductionKind::ElderlyCare, "1000", {2026, 1});
    for (int m = 1; m <= 3; ++m) {
        f.payMonth(m, {E1, E2}, "30000", "4500");
    }
    // E1: 17500 x 3% = 525; 35000 stays at 3% (it does not exceed 36000): 1050 - 525 = 525;
    // 52500 x 10% - 2520 = 2730, less 1050 = 1680.
    EXPECT_EQ(f.ledgerTax(1, E1), Y("525"));
    EXPECT_EQ(f.ledgerTax(2, E1), Y("525"));
    EXPECT_EQ(f.ledgerTax(3, E1), Y("1680"));
    // E2: 18500 x 3% = 555; 37000 x 10% - 2520 - 555 = 625; 55500 x 10% - 2520 - 1180 = 1850.
    EXPECT_EQ(f.ledgerTax(1, E2), Y("555"));
    EXPECT_EQ(f.ledgerTax(2, E2), Y("625"));
    EXPECT_EQ(f.ledgerTax(3, E2), Y("1850"));
    EXPECT_EQ(f.wage(3, E1, QStringLiteral("纳税额")), Y("1680"));
    // 30000 - 4500 - 1680
    EXPECT_EQ(f.wage(3, E1, QStringLiteral("实发工资")), Y("23820"));

    // What the return will list for E1 in March.
    const CumulativeLedgerRow r = storedRow(f, 3, E1);
    EXPECT_EQ(r.figures.status, TaxStatus::Resident);
    EXPECT_EQ(r.figures.period.income, Y("30000"));
    EXPECT_EQ(r.figures.period.special, Y("4500"));
    const CumulativeFigures &c = r.figures.cumulative;
    EXPECT_EQ(c.income, Y("90000"));
    EXPECT_EQ(c.baseDeduction, Y("15000"));
    EXPECT_EQ(c.special, Y("13500"));
    EXPECT_EQ(c.additional[std::size_t(DeductionKind::ChildEducation)], Y("3000"));
    EXPECT_EQ(c.additional[std::size_t(DeductionKind::ElderlyCare)], Y("6000"));
    EXPECT_EQ(c.additionalTotal, Y("9000"));
    EXPECT_EQ(c.taxable, Y("52500"));
    EXPECT_EQ(c.rate, Y("0.10"));
    EXPECT_EQ(c.quickDeduct, Y("2520"));
    EXPECT_EQ(c.tax, Y("2730"));
    EXPECT_EQ(c.withheld, Y("1050"));
    EXPECT_EQ(c.current, Y("1680"));
}

TEST(CumulativeMonth, AHireInTheYearDeductsFromHisMonthOfEntry)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.addEmployee(E2, QStringLiteral("新人"), QStringLiteral("中方"), QDate(2026, 7, 6));
    f.payMonth(6, {E1}, "8000");
    f.payMonth(7, {E1, E2}, "12000");
    // July is E2's first month: 12000 - 5000 = 7000 x 3% = 210. E1, in service all year:
    // 20000 - 35000 leaves nothing.
    EXPECT_EQ(f.ledgerTax(7, E2), Y("210"));
    EXPECT_EQ(f.ledgerTax(7, E1), Y("0"));
    EXPECT_EQ(storedRow(f, 7, E2).figures.cumulative.baseDeduction, Y("5000"));
    EXPECT_EQ(f.wage(7, E2, QStringLiteral("减除费用")), Y("5000"));
    EXPECT_EQ(f.wage(7, E1, QStringLiteral("减除费用")), Y("5000"));
}

TEST(CumulativeMonth, AMonthOfLowerPayWithholdsNothing)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.payMonth(1, {E1}, "20000");
    f.payMonth(2, {E1}, "0");
    f.payMonth(3, {E1}, "20000");
    // 15000 x 3% = 450; February's year falls to 10000 (tax 300 < 450): 0, nothing refunded;
    // March 25000 x 3% = 750, less 450 = 300.
    EXPECT_EQ(f.ledgerTax(1, E1), Y("450"));
    EXPECT_EQ(f.ledgerTax(2, E1), Y("0"));
    EXPECT_EQ(f.wage(2, E1, QStringLiteral("实发工资")), Y("0"));
    EXPECT_EQ(f.ledgerTax(3, E1), Y("300"));
}

TEST(CumulativeMonth, ADeclarationEnteredLateCatchesUpInItsMonth)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.payMonth(1, {E1}, "15000");
    f.payMonth(2, {E1}, "15000");
    f.generate(3);
    ASSERT_TRUE(f.set(3, E1, QStringLiteral("基本工资"), "15000"));
    EXPECT_EQ(f.wage(3, E1, QStringLiteral("纳税额")), Y("300"));
    // Declared in March for a child since January: the draft, read again, deducts three months
    // at once: 45000 - 15000 - 6000 = 24000 x 3% = 720, less 600 = 120.
    f.declare(E1, DeductionKind::ChildEducation, "2000", {2026, 1});
    WageSheet sheet(f.db(), f.rates());
    ASSERT_TRUE(sheet.load(2026, 3, 1));
    EXPECT_EQ(sheet.withholdingOf(0)->cumulative.current, Y("120"));
    EXPECT_EQ(f.wage(3, E1, QStringLiteral("纳税额")), Y("120")); // written when loaded
    ASSERT_TRUE(f.post(3));
    EXPECT_EQ(f.ledgerTax(3, E1), Y("120"));
    // January and February, posted, keep what they withheld.
    EXPECT_EQ(f.ledgerTax(1, E1), Y("300"));
    EXPECT_EQ(storedRow(f, 1, E1).figures.cumulative.additionalTotal, Y("0"));
}

TEST(CumulativeMonth, ComputingAfterLoadingTakesInDeclarationsMadeSinceHereAndElsewhere)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.payMonth(1, {E1}, "15000");
    f.payMonth(2, {E1}, "15000");
    f.generate(3);
    ASSERT_TRUE(f.set(3, E1, QStringLiteral("基本工资"), "15000"));
    WageSheet sheet(f.db(), f.rates());
    ASSERT_TRUE(sheet.load(2026, 3, 1));
    CountingProgress progress;
    // Nothing written since loading: the same figures. 45000 - 15000 = 30000 x 3% = 900,
    // less 600 withheld.
    ASSERT_TRUE(sheet.computeAll(f.messages(), progress));
    EXPECT_EQ(sheet.withholdingOf(0)->cumulative.current, Y("300"));

    // A child declared since January through this program (the employee dialog, the same
    // connection as the sheet): 24000 x 3% = 720, less 600.
    f.declare(E1, DeductionKind::ChildEducation, "2000", {2026, 1});
    ASSERT_TRUE(sheet.computeAll(f.messages(), progress));
    EXPECT_EQ(sheet.withholdingOf(0)->cumulative.current, Y("120"));
    EXPECT_EQ(f.wage(3, E1, QStringLiteral("纳税额")), Y("120"));

    // An aged parent declared by another program: 24000 - 9000 = 15000 x 3% = 450, below the
    // 600 withheld: nothing this month.
    {
        Database other;
        ASSERT_TRUE(other.open(f.app().dbPath(), DatabasePassword()));
        AdditionalDeductionStore store(other);
        AdditionalDeductionEntry e;
        e.empId = E1;
        e.kind = DeductionKind::ElderlyCare;
        e.monthly = Y("3000");
        e.from = {2026, 1};
        ScriptedMessageService messages;
        ASSERT_EQ(SaveAdditionalDeduction(store, messages, e), DeductionOutcome::Done);
    }
    ASSERT_TRUE(sheet.computeAll(f.messages(), progress));
    EXPECT_EQ(sheet.withholdingOf(0)->cumulative.current, Y("0"));
    EXPECT_EQ(f.wage(3, E1, QStringLiteral("纳税额")), Y("0"));
    EXPECT_EQ(sheet.withholdingOf(0)->cumulative.additionalTotal, Y("15000"));
}

TEST(CumulativeMonth, TheBonusTakenOnItsOwnAtAndAboveThirtySixThousand)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.addEmployee(E2, QStringLiteral("李四"));
    f.generate(1);
    ASSERT_TRUE(f.set(1, E1, QStringLiteral("基本工资"), "10000"));
    ASSERT_TRUE(f.set(1, E2, QStringLiteral("基本工资"), "10000"));
    ASSERT_TRUE(f.set(1, E1, Bonus, "36000"));
    ASSERT_TRUE(f.set(1, E2, Bonus, "36001"));
    // The wage: 5000 x 3% = 150 each; the bonuses: 1080.00 and 3390.10.
    EXPECT_EQ(f.wage(1, E1, QStringLiteral("纳税额")), Y("1230"));
    EXPECT_EQ(f.wage(1, E2, QStringLiteral("纳税额")), Y("3540.10"));
    ASSERT_TRUE(f.post(1));
    EXPECT_EQ(f.ledgerTax(1, E1), Y("150"));
    EXPECT_EQ(f.ledgerTax(1, E1, BonusType), Y("1080"));
    EXPECT_EQ(f.ledgerTax(1, E2, BonusType), Y("3390.10"));
    // The bonus stays out of the year's income.
    EXPECT_EQ(storedRow(f, 1, E2).figures.cumulative.income, Y("10000"));
}

TEST(CumulativeMonth, AMergedBonusIsIncomeOfTheMonth)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.generate(1);
    ASSERT_TRUE(f.set(1, E1, QStringLiteral("基本工资"), "10000"));
    ASSERT_TRUE(f.set(1, E1, Bonus, "20000"));
    {
        WageSheet sheet(f.db(), f.rates());
        ASSERT_TRUE(sheet.load(2026, 1, 1));
        EXPECT_FALSE(sheet.isBonusMerged(0));
        ASSERT_TRUE(sheet.setBonusMerged(f.messages(), 0, true));
        EXPECT_TRUE(sheet.isBonusMerged(0));
    }
    // 10000 + 20000 - 5000 = 25000 x 3% = 750 (on its own it would be 150 + 600).
    EXPECT_EQ(f.wage(1, E1, QStringLiteral("纳税额")), Y("750"));
    ASSERT_TRUE(f.post(1));
    EXPECT_EQ(f.ledgerTax(1, E1), Y("750"));
    EXPECT_EQ(f.ledgerRows(1, E1, BonusType), 0);
    EXPECT_EQ(storedRow(f, 1, E1).figures.cumulative.income, Y("30000"));
    // February: the merged bonus counts in the year: 40000 - 10000 = 30000 x 3% = 900 - 750.
    f.payMonth(2, {E1}, "10000");
    EXPECT_EQ(f.ledgerTax(2, E1), Y("150"));
}

TEST(CumulativeMonth, ABonusPaidAfterTheSeparateWayEndedCountsInTheLaterMonths)
{
    CumulativeFixture f;
    ASSERT_EQ(SaveSeparateBonusUntil(f.db(), QDate(2026, 6, 30)), SettingsSave::Saved);
    f.addEmployee(E1, QStringLiteral("张三"));
    for (int m = 1; m <= 6; ++m) {
        f.payMonth(m, {E1}, "10000");
    }
    // July: the bonus can no longer be taxed on its own, so it is the month's income:
    // 70000 + 20000 - 35000 = 55000 x 10% - 2520 = 2980, less 6 x 150 = 900 withheld.
    f.generate(7);
    ASSERT_TRUE(f.set(7, E1, QStringLiteral("基本工资"), "10000"));
    ASSERT_TRUE(f.set(7, E1, Bonus, "20000"));
    ASSERT_TRUE(f.post(7));
    EXPECT_EQ(f.ledgerTax(7, E1), Y("2080"));
    EXPECT_EQ(f.ledgerRows(7, E1, BonusType), 0);
    // August counts it in the year: 100000 - 40000 = 60000 x 10% - 2520 = 3480, less 2980.
    // (Without it: 40000 x 10% - 2520 = 1480, below what was withheld: nothing.)
    f.payMonth(8, {E1}, "10000");
    EXPECT_EQ(f.ledgerTax(8, E1), Y("500"));
    EXPECT_EQ(storedRow(f, 8, E1).figures.cumulative.income, Y("100000"));
}

TEST(CumulativeMonth, ASecondBonusOnItsOwnInAYearIsRefusedUnlessMerged)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.generate(1);
    ASSERT_TRUE(f.set(1, E1, Bonus, "12000"));
    ASSERT_TRUE(f.post(1));
    f.generate(2);
    EXPECT_FALSE(f.set(2, E1, Bonus, "5000"));
    EXPECT_EQ(f.lastError(), QStringLiteral("张三本年已有一次性奖金单独计税，一年只能单独计税一次；"
                                            "本次奖金请先选择“奖金并入工资”再录入！"));
    EXPECT_EQ(f.wage(2, E1, Bonus), Y("0"));
    WageSheet sheet(f.db(), f.rates());
    ASSERT_TRUE(sheet.load(2026, 2, 1));
    ASSERT_TRUE(sheet.setBonusMerged(f.messages(), 0, true));
    ASSERT_TRUE(sheet.setAmount(0, sheet.layout().indexOf(Bonus), Y("5000")));
    // Merged: 5000 - 10000 (two months' deduction) leaves nothing to withhold.
    EXPECT_EQ(f.wage(2, E1, QStringLiteral("纳税额")), Y("0"));
    // Taking it out again is the same refusal.
    EXPECT_FALSE(sheet.setBonusMerged(f.messages(), 0, false));
    EXPECT_TRUE(sheet.isBonusMerged(0));
}

TEST(CumulativeMonth, ANonResidentIsTaxedMonthByMonth)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("John"), QStringLiteral("外方"));
    f.payMonth(1, {E1}, "20000");
    f.generate(2);
    ASSERT_TRUE(f.set(2, E1, QStringLiteral("基本工资"), "20000"));
    ASSERT_TRUE(f.set(2, E1, Bonus, "60000"));
    ASSERT_TRUE(f.post(2));
    // Each month on its own: (20000 - 5000) x 20% - 1410 = 1590, February the same.
    EXPECT_EQ(f.ledgerTax(1, E1), Y("1590"));
    EXPECT_EQ(f.ledgerTax(2, E1), Y("1590"));
    // The bonus over six months: (10000 x 10% - 210) x 6 = 4740.
    EXPECT_EQ(f.ledgerTax(2, E1, BonusType), Y("4740"));
    const CumulativeLedgerRow r = storedRow(f, 2, E1);
    EXPECT_EQ(r.figures.status, TaxStatus::NonResident);
    EXPECT_EQ(r.figures.cumulative.current, Y("1590"));
    EXPECT_EQ(r.figures.cumulative.income, Y("0"));
}

TEST(CumulativeMonth, AResidentForeignerIsWithheldCumulatively)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("John"), QStringLiteral("外方"));
    f.app().exec(QStringLiteral("update Employee set TaxStatus = '居民个人' where EmpID = 'E1'"));
    f.payMonth(1, {E1}, "20000");
    EXPECT_EQ(f.ledgerTax(1, E1), Y("450")); // 15000 x 3%
}

TEST(CumulativeMonth, TheMethodCannotChangeUnderADraft)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.generate(1);
    EXPECT_FALSE(ChangeTaxMethod(f.db(), f.messages(), TaxMethod::Monthly));
    EXPECT_EQ(f.messages().lastText(), QStringLiteral("已有草稿中数据，请先清除草稿数据！"));
    EXPECT_EQ(TaxSettingsStore(f.db()).method(), TaxMethod::Cumulative);
    // Asking for the method in force is no change.
    EXPECT_TRUE(ChangeTaxMethod(f.db(), f.messages(), TaxMethod::Cumulative));
    ASSERT_TRUE(f.post(1));
    EXPECT_TRUE(ChangeTaxMethod(f.db(), f.messages(), TaxMethod::Monthly));
    EXPECT_EQ(TaxSettingsStore(f.db()).method(), TaxMethod::Monthly);
}

TEST(CumulativeMonth, AMonthOfTheDeliveredWayStaysAsItWasAfterTheSwitch)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    ASSERT_TRUE(ChangeTaxMethod(f.db(), f.messages(), TaxMethod::Monthly));
    f.payMonth(1, {E1}, "5000");
    // The delivered way: 5000 - 800 = 4200 at 15% less 125 = 505.
    EXPECT_EQ(f.ledgerTax(1, E1), Y("505"));
    ASSERT_TRUE(ChangeTaxMethod(f.db(), f.messages(), TaxMethod::Cumulative));
    {
        WageSheet january(f.db(), f.rates());
        ASSERT_TRUE(january.loadPosted(2026, 1));
        EXPECT_FALSE(january.isCumulative());
        EXPECT_EQ(january.row(0).amount(january.layout().column(WageResult::Tax)), Y("505"));
        EXPECT_EQ(january.row(0).amount(january.layout().column(WageResult::Deduction)), Y("800"));
    }
    // February, the new way, counts January's income and what it withheld: 10000 - 10000
    // leaves nothing, and the 505 withheld is not refunded.
    f.payMonth(2, {E1}, "5000");
    EXPECT_EQ(f.ledgerTax(2, E1), Y("0"));
    EXPECT_EQ(storedRow(f, 2, E1).figures.cumulative.withheld, Y("505"));
    EXPECT_EQ(f.ledgerTax(1, E1), Y("505"));
    EXPECT_EQ(f.wage(1, E1, QStringLiteral("纳税额")), Y("505"));
}

TEST(CumulativeMonth, APostedMonthKeepsItsFiguresWhateverComesLater)
{
    CumulativeFixture f;
    f.addEmployee(E1, QStringLiteral("张三"));
    f.payMonth(1, {E1}, "15000");
    f.declare(E1, DeductionKind::ChildEducation, "2000", {2026, 1});
    WageSheet january(f.db(), f.rates());
    ASSERT_TRUE(january.browse(f.messages(), 2026, 1));
    ASSERT_TRUE(january.isCumulative());
    EXPECT_EQ(january.withholdingOf(0)->cumulative.current, Y("300"));
    EXPECT_EQ(january.withholdingOf(0)->cumulative.additionalTotal, Y("0"));
    EXPECT_EQ(january.row(0).amount(january.layout().column(WageResult::Tax)), Y("300"));
}

} // namespace
