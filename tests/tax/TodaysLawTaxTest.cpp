/*
 * Checks the computations under today's law against figures worked by hand, using the rate sets
 * from todaysLawRates. TodaysLawOtherTax taxes one kind of other income for a resident or a
 * non-resident. It gives an empty result when the table that kind needs is missing.
 * TodaysLawWageTax taxes wages less a deduction. The FromNet functions run these backwards, and
 * their expected values list the gross first and the tax second. SeparateBonusFromNet finds the
 * bonus for a given net on the monthly table.
 */
#include "TodaysLawRates.h"

#include "tax/TodaysLawTax.h"

#include <gtest/gtest.h>

namespace {

// Built on first use and shared by every test; being const, no test can change the rates another
// one sees.
const TaxRates &rates()
{
    static const TaxRates r = todaysLawRates();
    return r;
}

// A missing result fails the test here and returns -1 yuan, so the caller's EXPECT_EQ fails too
// instead of reading an empty optional.
Money taxOf(OtherIncome kind, TaxStatus status, const char *income, const char *deduction = "0")
{
    const auto r = TodaysLawOtherTax(rates(), kind, status, M(income), M(deduction));
    EXPECT_TRUE(r.has_value());
    return r ? r->TaxMoney : Money::fromYuan(-1);
}

constexpr auto R = TaxStatus::Resident;
constexpr auto N = TaxStatus::NonResident;

TEST(TodaysLawTax, LabourRemunerationOfResidents)
{
    // Up to 4,000 less 800, above it less 20%, then the pre-withholding table.
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "3000"), M("440"));     // 2200 x 20%
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "4000"), M("640"));     // 3200 x 20%
    // Just over 4000, the 20% reduction applies: 3200.008 × 20% = 640.0016, which rounds to
    // 640.00.
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "4000.01"), M("640"));  // 3200.008 x 20%
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "30000"), M("5200"));   // 24000 x 30% - 2000
    // 62500 × 80% = 50000, exactly the top of the 30% band, so the 40% band has not begun.
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "62500"), M("13000"));  // 50000 x 30% - 2000
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "100000"), M("25000")); // 80000 x 40% - 7000
    // 500 less 800 is below zero; the tax is 0, never negative.
    EXPECT_EQ(taxOf(OtherIncome::Service, R, "500"), M("0"));
    const auto detail = TodaysLawOtherTax(rates(), OtherIncome::Service, R, M("30000"));
    // With the royalty case below, the first field is the amount taken off (30000 × 20% = 6000)
    // and the second the taxable income, followed by the rate, the quick deduction and the tax.
    EXPECT_EQ(*detail, (TaxResult{M("6000"), M("24000"), M("0.30"), M("2000"), M("5200")}));
}

TEST(TodaysLawTax, RoyaltiesFranchiseLeaseAndTheFlatRate)
{
    EXPECT_EQ(taxOf(OtherIncome::Royalty, R, "5000"), M("560"));   // 4000 x 70% x 20%
    EXPECT_EQ(taxOf(OtherIncome::Royalty, R, "3000"), M("308"));   // 2200 x 70% x 20%
    // 5000 less 20% leaves 4000, and 30% of that comes off too: 1000 + 1200 = 2200 taken off, 2800
    // taxable.
    const auto royalty = TodaysLawOtherTax(rates(), OtherIncome::Royalty, R, M("5000"));
    EXPECT_EQ(royalty->TaxableIncome, M("2800"));
    EXPECT_EQ(royalty->BaseMoney, M("2200"));
    EXPECT_EQ(taxOf(OtherIncome::Franchise, R, "5000"), M("800")); // 4000 x 20%
    EXPECT_EQ(taxOf(OtherIncome::Franchise, R, "3000"), M("440")); // 2200 x 20%
    EXPECT_EQ(taxOf(OtherIncome::Lease, R, "5000"), M("800"));
    EXPECT_EQ(taxOf(OtherIncome::Lease, N, "3000"), M("440"));     // the same for everyone
    // 1234.56 × 20% = 246.912, rounded to 246.91; the flat kind takes nothing off first.
    EXPECT_EQ(taxOf(OtherIncome::Flat, R, "1234.56"), M("246.91")); // 246.912
    EXPECT_EQ(taxOf(OtherIncome::Flat, N, "1000"), M("200"));
}

TEST(TodaysLawTax, NonResidentsOnTheMonthlyTable)
{
    EXPECT_EQ(taxOf(OtherIncome::Service, N, "10000"), M("590"));   // 8000 x 10% - 210
    EXPECT_EQ(taxOf(OtherIncome::Franchise, N, "10000"), M("590"));
    EXPECT_EQ(taxOf(OtherIncome::Royalty, N, "10000"), M("350"));   // 5600 x 10% - 210
    // A non-resident's 3000 loses 20%, not 800, leaving 2400 at 3% = 72 against a resident's 440.
    EXPECT_EQ(taxOf(OtherIncome::Service, N, "3000"), M("72"));     // 2400 x 3%
}

TEST(TodaysLawTax, ContractIncomeOnTheBusinessTable)
{
    // 100,000 less 60,000 typed = 40,000: 10% - 1,500 = 2,500.
    EXPECT_EQ(taxOf(OtherIncome::Business, R, "100000", "60000"), M("2500"));
    // 30000 × 5% = 1500 with no quick deduction, the top of the first band.
    EXPECT_EQ(taxOf(OtherIncome::Business, R, "30000"), M("1500"));  // top of 5%
    // 600000 × 35% = 210000, less 65500 = 144500.
    EXPECT_EQ(taxOf(OtherIncome::Business, R, "600000"), M("144500")); // 35% - 65500
}

TEST(TodaysLawTax, MissingTablesGiveNoFigure)
{
    // Without the four law tables set, the kinds read against a table have none to use.
    TaxRates none = handRates();
    EXPECT_FALSE(TodaysLawOtherTax(none, OtherIncome::Service, R, M("3000")));
    EXPECT_FALSE(TodaysLawOtherTax(none, OtherIncome::Business, R, M("3000")));
    EXPECT_FALSE(TodaysLawWageTax(none, R, M("9000"), M("5000")));
    // The flat 20% needs no table.
    EXPECT_TRUE(TodaysLawOtherTax(none, OtherIncome::Flat, R, M("3000")));
}

TEST(TodaysLawTax, WagesForwardAndBack)
{
    // On the annual table, 10000 − 5000 = 5000 × 3% = 150 and 45000 × 10% − 2520 = 1980. The
    // non-resident is on the monthly table: 15000 × 20% − 1410 = 1590.
    EXPECT_EQ(TodaysLawWageTax(rates(), R, M("10000"), M("5000"))->TaxMoney, M("150"));
    EXPECT_EQ(TodaysLawWageTax(rates(), R, M("50000"), M("5000"))->TaxMoney, M("1980"));
    EXPECT_EQ(TodaysLawWageTax(rates(), N, M("20000"), M("5000"))->TaxMoney, M("1590"));
    // Each backward case reverses a forward one above: 9850 + 150 = 10000.
    EXPECT_EQ(TodaysLawWageFromNet(rates(), R, M("9850"), M("5000")), GT("10000", "150"));
    EXPECT_EQ(TodaysLawWageFromNet(rates(), R, M("48020"), M("5000")), GT("50000", "1980"));
    EXPECT_EQ(TodaysLawWageFromNet(rates(), N, M("18410"), M("5000")), GT("20000", "1590"));
    // A net under the 5000 deduction bears no tax, so the gross equals the net.
    EXPECT_EQ(TodaysLawWageFromNet(rates(), R, M("4000"), M("5000")), GT("4000", "0"));
}

TEST(TodaysLawTax, OtherIncomesBack)
{
    EXPECT_EQ(TodaysLawOtherFromNet(rates(), OtherIncome::Service, R, M("2560")), GT("3000", "440"));
    EXPECT_EQ(TodaysLawOtherFromNet(rates(), OtherIncome::Service, R, M("24800")),
              GT("30000", "5200"));
    EXPECT_EQ(TodaysLawOtherFromNet(rates(), OtherIncome::Royalty, R, M("4440")), GT("5000", "560"));
    EXPECT_EQ(TodaysLawOtherFromNet(rates(), OtherIncome::Franchise, N, M("9410")),
              GT("10000", "590"));
    EXPECT_EQ(TodaysLawOtherFromNet(rates(), OtherIncome::Flat, R, M("800")), GT("1000", "200"));
    // The same 60000 typed deduction is passed, so net 97500 gives back the forward case's 100000.
    EXPECT_EQ(TodaysLawOtherFromNet(rates(), OtherIncome::Business, R, M("97500"), M("60000")),
              GT("100000", "2500"));
}

// The bonus divided by 12 picks the band and the whole bonus is taxed at it: 36000 / 12 = 3000 is
// 3%, tax 1080. 36001 falls in 10%: 3600.10 − 210 = 3390.10.
TEST(TodaysLawTax, TheBonusBackFindsTheSmallestBonusForTheNet)
{
    // 36,000 leaves 34,920.
    EXPECT_EQ(SeparateBonusFromNet(monthlySet(), M("34920"), R), GT("36000", "1080"));
    // 36,001 leaves 32,610.90, which a bonus in the 3% band leaves too: 32610.90 / 0.97 =
    // 33,619.48 (tax 1,008.58); that smaller bonus is the answer.
    EXPECT_EQ(SeparateBonusFromNet(monthlySet(), M("32610.90"), R), GT("33619.48", "1008.58"));
    // A non-resident's 60,000 leaves 55,260.
    EXPECT_EQ(SeparateBonusFromNet(monthlySet(), M("55260"), N), GT("60000", "4740"));
}

} // namespace
