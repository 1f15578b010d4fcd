// The calculator under the cumulative method: today's law, forward and back.

#include "TodaysLawRates.h"

#include "tax/IncomeTaxCalculator.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *type;
    bool afterTax;
    bool resident;
    const char *amount;
    const char *deduction;
    const char *tax;
    const char *other;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.type << ' ' << c.amount << (c.afterTax ? " after tax" : "")
        << (c.resident ? "" : " non-resident");
}

class CalculatorTodaysLaw : public ::testing::TestWithParam<Case>
{
};

TEST_P(CalculatorTodaysLaw, GivesTheTaxAndTheOtherSide)
{
    const Case &c = GetParam();
    CalculatorInput in;
    in.incomeType = QString::fromUtf8(c.type);
    in.afterTax = c.afterTax;
    in.chinese = c.resident;
    in.amount = M(c.amount);
    in.deduction = M(c.deduction);
    in.method = TaxMethod::Cumulative;
    const auto r = CalculateIncomeTax(todaysLawRates(), in);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->tax, M(c.tax));
    EXPECT_EQ(r->other, M(c.other));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculatorTodaysLaw,
    ::testing::Values(
        // A resident's month on the annual table: 30000 - 5000 = 25000 x 3% = 750.
        Case{"工资、薪金", false, true, "30000", "5000", "750", "29250"},
        // The year: 300000 less 60000 = 240000 x 20% - 16920 = 31080.
        Case{"工资、薪金", false, true, "300000", "60000", "31080", "268920"},
        Case{"工资、薪金", true, true, "268920", "60000", "31080", "300000"},
        // A non-resident on the monthly table: 15000 x 20% - 1410 = 1590.
        Case{"工资、薪金", false, false, "20000", "5000", "1590", "18410"},
        Case{"全年一次性奖金", false, true, "36001", "0", "3390.10", "32610.90"},
        Case{"全年一次性奖金", true, true, "34920", "0", "1080", "36000"},
        // Non-resident labour: 24000 on the monthly table, 20% - 1410 = 3390.
        Case{"劳务报酬", false, false, "30000", "0", "3390", "26610"},
        Case{"劳务报酬", false, true, "30000", "0", "5200", "24800"},
        // Contract income, the whole amount on the 经营所得 table: 10% - 1500 on 40000.
        Case{"承包经营", false, true, "40000", "0", "2500", "37500"},
        Case{"稿酬所得", true, true, "4440", "0", "560", "5000"},
        Case{"财产转让", false, true, "1000", "0", "200", "800"}));

TEST(CalculatorTodaysLawTypes, TheBonusIsATypeUnderTheCumulativeMethodOnly)
{
    EXPECT_EQ(CalculatorIncomeTypes(TaxMethod::Monthly), CalculatorIncomeTypes());
    EXPECT_EQ(CalculatorIncomeTypes(TaxMethod::Cumulative).last(), QStringLiteral("全年一次性奖金"));
    CalculatorInput in;
    in.incomeType = QStringLiteral("全年一次性奖金");
    in.amount = M("1000");
    EXPECT_FALSE(CalculateIncomeTax(todaysLawRates(), in)); // not a type of the delivered rules
    in.method = TaxMethod::Cumulative;
    EXPECT_EQ(CalculatorRateKind(in), TaxRates::Kind::Monthly);
    EXPECT_FALSE(CalculateIncomeTax(handRates(), in)); // the monthly table is missing
}

} // namespace
