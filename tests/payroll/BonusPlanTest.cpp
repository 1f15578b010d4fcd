// "年终奖筹划": the two ways of a resident's annual bonus side by side, with figures worked by hand
// from the monthly table (3% ≤ 3,000 · 10%, 210 ≤ 12,000 · 20%, 1,410 …, on the bonus ÷ 12) and
// the annual table (3% ≤ 36,000 · 10%, 2,520 ≤ 144,000 · 20%, 16,920 ≤ 300,000 …).

#include "../tax/TodaysLawRates.h"

#include "payroll/BonusPlan.h"
#include "payroll/WageComputation.h"

#include <gtest/gtest.h>

namespace {

Money M(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// December of an employee paid 20,000 a month, nothing else deducted. Through November:
// income 220,000, deduction 55,000, taxable 165,000: 165,000 × 20% − 16,920 = 16,080 withheld.
// December without a bonus: 240,000 − 60,000 = 180,000; × 20% − 16,920 = 19,080, so 3,000 is
// withheld this month. A merged bonus stays in the 20% band up to 300,000 − 180,000 = 120,000:
// it costs 20% of itself.
struct WellPaid
{
    WageInputs in;
    WageTaxContext context;

    explicit WellPaid(const char *bonus)
    {
        in.taxable = M("20000");
        in.bonus = M(bonus);
        in.empType = QStringLiteral("中方");
        context.method = TaxMethod::Cumulative;
        context.year = 2026;
        context.month = 12;
        context.yearToDate.income = M("220000");
        context.yearToDate.withheld = M("16080");
    }
};

TEST(BonusPlan, ThirtySixThousandOnItsOwnStaysAtThreePercent)
{
    const TaxRates rates = todaysLawRates();
    WellPaid e("36000");
    const auto c = CompareBonusWays(e.in, e.context, rates);
    ASSERT_TRUE(c.has_value());
    // 36,000 ÷ 12 = 3,000 lies in the first band: 36,000 × 3% = 1,080.
    EXPECT_EQ(c->separateTax, M("1080"));
    // Merged: 216,000 × 20% − 16,920 = 26,280, less 16,080 withheld = 10,200; 10,200 − 3,000.
    EXPECT_EQ(c->mergedTax, M("7200"));
    EXPECT_EQ(c->cheaper, BonusWay::Separate);
    EXPECT_EQ(c->saving, M("6120"));
    // The bound itself is not in the range above it.
    EXPECT_FALSE(c->trap.has_value());
}

TEST(BonusPlan, ThirtyEightThousandLeavesLessThanThirtySixThousand)
{
    const TaxRates rates = todaysLawRates();
    WellPaid e("38000");
    const auto c = CompareBonusWays(e.in, e.context, rates);
    ASSERT_TRUE(c.has_value());
    // 38,000 ÷ 12 = 3,166.67: 10%, 210. 3,800 − 210 = 3,590.
    EXPECT_EQ(c->separateTax, M("3590"));
    // Merged: 38,000 × 20% = 7,600 (218,000 × 20% − 16,920 = 26,680; − 16,080 − 3,000).
    EXPECT_EQ(c->mergedTax, M("7600"));
    EXPECT_EQ(c->cheaper, BonusWay::Separate);
    EXPECT_EQ(c->saving, M("4010"));
    // Net pay: 38,000 − 3,590 = 34,410 against 36,000 − 1,080 = 34,920 at the bound.
    ASSERT_TRUE(c->trap.has_value());
    EXPECT_EQ(c->trap->from, M("36000.01"));
    EXPECT_EQ(c->trap->to, M("38566.67"));
    EXPECT_EQ(c->trap->bound, M("36000"));
    EXPECT_EQ(c->trap->netGain, M("510"));
}

TEST(BonusPlan, TheEndOfTheFirstRangeLeavesWhatTheBoundLeaves)
{
    const TaxRates rates = todaysLawRates();
    WellPaid e("38566.67");
    const auto c = CompareBonusWays(e.in, e.context, rates);
    ASSERT_TRUE(c.has_value());
    // 38,566.67 × 10% − 210 = 3,646.667, to the cent 3,646.67.
    EXPECT_EQ(c->separateTax, M("3646.67"));
    // Merged: 218,566.67 × 20% − 16,920 = 26,793.334 → 26,793.33; − 16,080 = 10,713.33;
    // − 3,000 = 7,713.33.
    EXPECT_EQ(c->mergedTax, M("7713.33"));
    EXPECT_EQ(c->saving, M("4066.66"));
    // 38,566.67 − 3,646.67 = 34,920.00: the same as at 36,000, still inside the range.
    ASSERT_TRUE(c->trap.has_value());
    EXPECT_EQ(c->trap->to, M("38566.67"));
    EXPECT_EQ(c->trap->netGain, M("0"));
    // One cent more is beyond it: 38,566.68 − 3,646.67 (3,646.668) = 34,920.01.
    WellPaid above("38566.68");
    EXPECT_FALSE(CompareBonusWays(above.in, above.context, rates)->trap.has_value());
}

TEST(BonusPlan, MergingIsCheaperWhenTheYearLeavesDeductionUnused)
{
    const TaxRates rates = todaysLawRates();
    // Paid 4,000 a month: through December 48,000 against 60,000 of deduction, nothing
    // withheld all year.
    WageInputs in;
    in.taxable = M("4000");
    in.bonus = M("20000");
    in.empType = QStringLiteral("中方");
    WageTaxContext context;
    context.method = TaxMethod::Cumulative;
    context.year = 2026;
    context.month = 12;
    context.yearToDate.income = M("44000");
    const auto c = CompareBonusWays(in, context, rates);
    ASSERT_TRUE(c.has_value());
    // On its own: 20,000 ÷ 12 = 1,666.67, 3%: 600.
    EXPECT_EQ(c->separateTax, M("600"));
    // Merged: 68,000 − 60,000 = 8,000 × 3% = 240, against 0 without it.
    EXPECT_EQ(c->mergedTax, M("240"));
    EXPECT_EQ(c->cheaper, BonusWay::Merged);
    EXPECT_EQ(c->saving, M("360"));
    EXPECT_FALSE(c->trap.has_value());

    // A bonus already taxed on its own this year closes that way: merging is the only one.
    context.yearToDate.separateBonusTaken = true;
    const auto closed = CompareBonusWays(in, context, rates);
    EXPECT_FALSE(closed->separateTax.has_value());
    EXPECT_EQ(closed->cheaper, BonusWay::Merged);
    EXPECT_EQ(closed->saving, M("0"));
    EXPECT_FALSE(SeparateBonusPossible(context));
}

TEST(BonusPlan, EveryRangeOfTheMonthlyTable)
{
    // Bound × (1 − rate) + quick at the bound, less the next quick, ÷ (1 − the next rate):
    // 144,000: (129,810 − 1,410) ÷ 0.8 = 160,500;    300,000: (241,410 − 2,660) ÷ 0.75 = 318,333.33;
    // 420,000: (317,660 − 4,410) ÷ 0.7 = 447,500;    660,000: (466,410 − 7,160) ÷ 0.65 = 706,538.46;
    // 960,000: (631,160 − 15,160) ÷ 0.55 = 1,120,000.
    const QList<BonusTrap> traps = SeparateBonusTraps(monthlySet());
    ASSERT_EQ(traps.size(), 6);
    const char *bounds[][2] = {{"36000", "38566.67"},   {"144000", "160500"},
                               {"300000", "318333.33"}, {"420000", "447500"},
                               {"660000", "706538.46"}, {"960000", "1120000"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(traps[i].bound, M(bounds[i][0])) << i;
        EXPECT_EQ(traps[i].from, M(bounds[i][0]) + Money::fromCents(1)) << i;
        EXPECT_EQ(traps[i].to, M(bounds[i][1])) << i;
    }
    // 150,000: 12,500 a month, 20%, 1,410: 28,590 against 144,000 × 10% − 210 = 14,190.
    EXPECT_EQ(SeparateBonusTrap(monthlySet(), M("150000"))->netGain,
              (M("144000") - M("14190")) - (M("150000") - M("28590")));
    EXPECT_FALSE(SeparateBonusTrap(RateSet(), M("38000")).has_value());
}

} // namespace
