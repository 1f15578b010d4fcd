#include "TodaysLawRates.h"

#include "tax/CumulativeWithholding.h"

#include <gtest/gtest.h>

namespace {

// A resident's month: the income, tax-free income and funds of the month, the months before,
// his profile. Returns the month's figures.
CumulativeFigures month(int m, const PeriodIncome &current, const YearToDate &before,
                        const TaxProfile &profile = {})
{
    const auto f = ComputeCumulativeFigures(annualSet(), 2026, m, current, before, profile);
    EXPECT_TRUE(f.has_value());
    return f.value_or(CumulativeFigures{});
}

// Runs months 1..n with the same pay, carrying the year's figures on as a sheet would, and
// gives each month's withholding.
QList<Money> withholdings(int n, const PeriodIncome &pay, const TaxProfile &profile = {})
{
    YearToDate before;
    QList<Money> out;
    for (int m = 1; m <= n; ++m) {
        const CumulativeFigures f = month(m, pay, before, profile);
        out << f.current;
        before.income += pay.income;
        before.taxFree += pay.taxFree;
        before.special += pay.special;
        before.withheld += f.current;
    }
    return out;
}

AdditionalDeductionEntry entry(DeductionKind kind, const char *amount, PeriodMonth from,
                               std::optional<PeriodMonth> to = std::nullopt)
{
    AdditionalDeductionEntry e;
    e.kind = kind;
    e.monthly = M(amount);
    e.from = from;
    e.to = to;
    return e;
}

TaxProfile twoDeclarations(const char *childAmount, const char *elderlyAmount)
{
    TaxProfile p;
    p.entries << entry(DeductionKind::ChildEducation, childAmount, {2026, 1})
              << entry(DeductionKind::ElderlyCare, elderlyAmount, {2026, 1});
    return p;
}

TEST(CumulativeWithholding, TheTaxOfficesExampleWithTwoThousandOfDeclarations)
{
    // 30,000 a month, 4,500 of funds, 2,000 of special additional deductions.
    // January: (30000 - 5000 - 4500 - 2000) x 3% = 18500 x 3% = 555.
    // February: 37000 exceeds 36000: 37000 x 10% - 2520 = 1180; less 555 = 625.
    // March: 55500 x 10% - 2520 = 3030; less 1180 = 1850.
    EXPECT_EQ(withholdings(3, {M("30000"), M("0"), M("4500")}, twoDeclarations("1000", "1000")),
              (QList<Money>{M("555"), M("625"), M("1850")}));
}

TEST(CumulativeWithholding, TheIssuesExampleWithThreeThousandOfDeclarations)
{
    // 1,000 + 2,000 of deductions: January 17500 x 3% = 525. February 35000 does not exceed
    // 36000, so it stays at 3%: 1050 - 525 = 525 (a band applies from above its lower bound).
    // March 52500 x 10% - 2520 = 2730; less 1050 = 1680.
    const auto months =
        withholdings(3, {M("30000"), M("0"), M("4500")}, twoDeclarations("1000", "2000"));
    EXPECT_EQ(months, (QList<Money>{M("525"), M("525"), M("1680")}));
}

TEST(CumulativeWithholding, TheYearsFiguresOfAMonth)
{
    YearToDate before{M("60000"), M("600"), M("9000"), M("1180"), false};
    const CumulativeFigures f =
        month(3, {M("30300"), M("300"), M("4500")}, before, twoDeclarations("1000", "1000"));
    EXPECT_EQ(f.income, M("90300"));
    EXPECT_EQ(f.taxFree, M("900"));
    EXPECT_EQ(f.baseDeduction, M("15000"));
    EXPECT_EQ(f.special, M("13500"));
    EXPECT_EQ(f.additional[std::size_t(DeductionKind::ChildEducation)], M("3000"));
    EXPECT_EQ(f.additional[std::size_t(DeductionKind::ElderlyCare)], M("3000"));
    EXPECT_EQ(f.additionalTotal, M("6000"));
    // 90300 - 900 - 15000 - 13500 - 6000 = 54900: 5490 - 2520 = 2970.
    EXPECT_EQ(f.taxable, M("54900"));
    EXPECT_EQ(f.rate, M("0.10"));
    EXPECT_EQ(f.quickDeduct, M("2520"));
    EXPECT_EQ(f.tax, M("2970"));
    EXPECT_EQ(f.withheld, M("1180"));
    EXPECT_EQ(f.current, M("1790"));
}

TEST(CumulativeWithholding, AMonthOfLowerPayWithholdsNothingAndTheDifferenceWaits)
{
    // January 20,000: 15000 x 3% = 450 withheld. February without pay: the year's taxable
    // income falls to 10000, tax 300, below the 450 withheld: nothing now, nothing back.
    const PeriodIncome january{M("20000"), M("0"), M("0")};
    const CumulativeFigures jan = month(1, january, {});
    EXPECT_EQ(jan.current, M("450"));
    const CumulativeFigures feb = month(2, {}, {M("20000"), M("0"), M("0"), M("450"), false});
    EXPECT_EQ(feb.taxable, M("10000"));
    EXPECT_EQ(feb.tax, M("300"));
    EXPECT_EQ(feb.current, M("0"));
    // March 20,000 again: 40000 - 15000 = 25000 x 3% = 750, less 450: 300.
    const CumulativeFigures mar = month(3, january, {M("20000"), M("0"), M("0"), M("450"), false});
    EXPECT_EQ(mar.current, M("300"));
}

TEST(CumulativeWithholding, AHireInTheYearDeductsFromHisFirstMonth)
{
    TaxProfile hired;
    hired.startDate = QDate(2026, 7, 15);
    // July is his first month: 5,000 once. 12000 - 5000 = 7000 x 3% = 210.
    EXPECT_EQ(DeductionMonths(2026, 7, hired.startDate), 1);
    EXPECT_EQ(month(7, {M("12000"), M("0"), M("0")}, {}, hired).current, M("210"));
    // September: three months of deduction, 36000 - 15000 = 21000 x 3% = 630, less 420.
    const CumulativeFigures sep = month(9, {M("12000"), M("0"), M("0")},
                                        {M("24000"), M("0"), M("0"), M("420"), false}, hired);
    EXPECT_EQ(sep.baseDeduction, M("15000"));
    EXPECT_EQ(sep.current, M("210"));
    // Hired in an earlier year: every month from January.
    EXPECT_EQ(DeductionMonths(2026, 9, QDate(2019, 3, 1)), 9);
    EXPECT_EQ(DeductionMonths(2026, 9, QDate()), 9);
}

TEST(CumulativeWithholding, TheWholeSixtyThousandFromJanuary)
{
    TaxProfile p;
    p.fullYearDeduction << 2026;
    // 8,000 a month: the whole 60,000 leaves nothing taxable until the year's pay passes it.
    EXPECT_EQ(withholdings(8, {M("8000"), M("0"), M("0")}, p),
              (QList<Money>{M("0"), M("0"), M("0"), M("0"), M("0"), M("0"), M("0"),
                            // August: 64000 - 60000 = 4000 x 3% = 120.
                            M("120")}));
    // Not in 2025, so another year deducts month by month.
    EXPECT_EQ(CumulatedBaseDeduction(annualSet(), 2025, 2, p), M("10000"));
}

TEST(CumulativeWithholding, ADeclarationEnteredLateDeductsItsEarlierMonthsAtOnce)
{
    // Pay 15,000 in January and February with nothing declared: 10000 x 3% = 300 each month.
    const PeriodIncome pay{M("15000"), M("0"), M("0")};
    const YearToDate twoMonths{M("30000"), M("0"), M("0"), M("600"), false};
    // In March a child since January is declared: 3 x 2,000 = 6,000 come off at once.
    // 45000 - 15000 - 6000 = 24000 x 3% = 720, less 600 = 120.
    TaxProfile p;
    p.entries << entry(DeductionKind::ChildEducation, "2000", {2026, 1});
    const CumulativeFigures mar = month(3, pay, twoMonths, p);
    EXPECT_EQ(mar.additionalTotal, M("6000"));
    EXPECT_EQ(mar.current, M("120"));
}

TEST(CumulativeWithholding, TheTopOfABandStaysInIt)
{
    // 36,000 of taxable income is the top of the 3% band: 1,080; a cent more is 10%.
    EXPECT_EQ(AnnualTableTax(annualSet(), M("36000"))->TaxMoney, M("1080"));
    EXPECT_EQ(AnnualTableTax(annualSet(), M("36000.01"))->TaxMoney, M("1080"));
    EXPECT_EQ(AnnualTableTax(annualSet(), M("36000.01"))->TaxRate, M("0.10"));
    // 960,000 is still 35%; above it 45%: 1,000,000 x 45% - 181,920 = 268,080.
    EXPECT_EQ(AnnualTableTax(annualSet(), M("960000"))->TaxMoney, M("250080"));
    EXPECT_EQ(AnnualTableTax(annualSet(), M("1000000"))->TaxMoney, M("268080"));
    EXPECT_EQ(AnnualTableTax(annualSet(), M("-5"))->TaxMoney, M("0"));
    EXPECT_FALSE(AnnualTableTax(RateSet(), M("100")).has_value());
}

TEST(SeparateBonus, AtAndAboveThirtySixThousand)
{
    // 36,000 / 12 = 3,000, the top of the 3% band: 36000 x 3% = 1,080.00.
    const auto at = SeparateBonusTax(monthlySet(), M("36000"), TaxStatus::Resident);
    EXPECT_EQ(at->TaxMoney, M("1080"));
    EXPECT_EQ(at->TaxRate, M("0.03"));
    // 36,001 / 12 = 3,000.08: the 10% band, 36001 x 10% - 210 = 3,390.10.
    const auto above = SeparateBonusTax(monthlySet(), M("36001"), TaxStatus::Resident);
    EXPECT_EQ(above->TaxMoney, M("3390.10"));
    EXPECT_EQ(above->TaxRate, M("0.10"));
    EXPECT_EQ(above->QuickDeduct, M("210"));
    EXPECT_EQ(above->TaxableIncome, M("36001"));
}

TEST(SeparateBonus, ANonResidentsBonusIsSpreadOverSixMonths)
{
    // 60,000 / 6 = 10,000: the 10% band; (10000 x 10% - 210) x 6 = 4,740.
    const auto t = SeparateBonusTax(monthlySet(), M("60000"), TaxStatus::NonResident);
    EXPECT_EQ(t->TaxMoney, M("4740"));
    EXPECT_EQ(t->QuickDeduct, M("1260"));
    // 18,000 / 6 = 3,000, still 3%: 540.
    EXPECT_EQ(SeparateBonusTax(monthlySet(), M("18000"), TaxStatus::NonResident)->TaxMoney,
              M("540"));
}

TEST(NonResidentWage, TheMonthlyTableAfterTheDeduction)
{
    // 20,000 less 5,000 = 15,000: 20% band, 3000 - 1410 = 1,590.
    const auto t = NonResidentWageTax(monthlySet(), M("20000"));
    EXPECT_EQ(t->TaxableIncome, M("15000"));
    EXPECT_EQ(t->BaseMoney, M("5000"));
    EXPECT_EQ(t->TaxMoney, M("1590"));
    EXPECT_EQ(NonResidentWageTax(monthlySet(), M("4999"))->TaxMoney, M("0"));
}

TEST(SeparateBonus, TheWayEndsWithItsDate)
{
    const QDate end(2027, 12, 31);
    EXPECT_TRUE(SeparateBonusAllowed(2027, 12, end));
    EXPECT_FALSE(SeparateBonusAllowed(2028, 1, end));
    EXPECT_TRUE(SeparateBonusAllowed(2030, 1, QDate()));
}

} // namespace
