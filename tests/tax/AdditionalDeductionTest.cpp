/*
 * Tests the additional deductions: the kinds and their monthly ceilings, months written
 * year-dash-month, and the sum of declared amounts over the months each entry is in force up to a
 * given month. It also tests CheckAdditionalDeduction's rules for one new or changed entry against
 * the employee's other entries. A new entry is given id 0; a changed one carries the id of the
 * listed entry it replaces, which the check leaves out.
 */
#include "TaxTestRates.h"

#include "tax/AdditionalDeduction.h"

#include <gtest/gtest.h>

namespace {

AdditionalDeductionEntry entry(qint64 id, DeductionKind kind, const char *amount, const char *from,
                               const char *to = nullptr)
{
    AdditionalDeductionEntry e;
    e.id = id;
    e.kind = kind;
    e.monthly = M(amount);
    // from must parse, since the result is dereferenced; to stays empty unless given, and such an
    // entry runs without end, as entry 1 below counts in every month of 2026.
    e.from = *PeriodMonth::parse(QString::fromLatin1(from));
    if (to) {
        e.to = PeriodMonth::parse(QString::fromLatin1(to));
    }
    return e;
}

TEST(AdditionalDeduction, KindsAndCeilings)
{
    // The whole list is compared, so adding or moving a kind changes this expectation.
    EXPECT_EQ(DeductionKindNames(), (QStringList{"子女教育", "继续教育", "住房贷款利息", "住房租金",
                                                 "赡养老人", "3岁以下婴幼儿照护", "个人养老金"}));
    EXPECT_EQ(DeductionCeiling(DeductionKind::ChildEducation), M("2000"));
    EXPECT_EQ(DeductionCeiling(DeductionKind::InfantCare), M("2000"));
    EXPECT_EQ(DeductionCeiling(DeductionKind::ContinuingEducation), M("400"));
    EXPECT_EQ(DeductionCeiling(DeductionKind::HousingLoan), M("1000"));
    EXPECT_EQ(DeductionCeiling(DeductionKind::HousingRent), M("1500"));
    EXPECT_EQ(DeductionCeiling(DeductionKind::ElderlyCare), M("3000"));
    EXPECT_EQ(DeductionCeiling(DeductionKind::PrivatePension), M("1000"));
    // Surrounding spaces are trimmed, but only the full name is recognised: 房租 is refused.
    EXPECT_EQ(ParseDeductionKind(QStringLiteral(" 住房租金 ")), DeductionKind::HousingRent);
    EXPECT_FALSE(ParseDeductionKind(QStringLiteral("房租")));
}

TEST(AdditionalDeduction, MonthsAreWrittenYearDashMonth)
{
    EXPECT_EQ(PeriodMonth::parse(QStringLiteral("2026-03")), (PeriodMonth{2026, 3}));
    EXPECT_EQ(PeriodMonth::parse(QStringLiteral("2026-3")), (PeriodMonth{2026, 3}));
    EXPECT_EQ((PeriodMonth{2026, 3}).text(), QStringLiteral("2026-03"));
    // Refused in turn: month 13, month 0, no dash, a two-digit year, a slash, empty text, and a
    // year as early as 1899.
    for (const char *bad : {"2026-13", "2026-0", "202603", "26-03", "2026/03", "", "1899-12"}) {
        EXPECT_FALSE(PeriodMonth::parse(QString::fromLatin1(bad))) << bad;
    }
}

TEST(AdditionalDeduction, EntriesCountInEveryMonthTheyAreInForceUpToTheMonth)
{
    const QList<AdditionalDeductionEntry> entries{
        entry(1, DeductionKind::ChildEducation, "2000", "2025-09"),         // all of 2026
        entry(2, DeductionKind::ChildEducation, "1000", "2026-04"),         // from April
        entry(3, DeductionKind::HousingRent, "1500", "2025-01", "2026-02"), // until February
        entry(4, DeductionKind::ContinuingEducation, "400", "2027-01")};    // not yet
    const DeductionAmounts june = CumulatedDeductions(entries, 2026, 6);
    EXPECT_EQ(june[std::size_t(DeductionKind::ChildEducation)], M("15000")); // 6x2000 + 3x1000
    // Rent ends in February, so it counts January and February only: 2 x 1,500.
    EXPECT_EQ(june[std::size_t(DeductionKind::HousingRent)], M("3000"));
    EXPECT_EQ(june[std::size_t(DeductionKind::ContinuingEducation)], M("0"));
    // 15,000 + 3,000 + 0.
    EXPECT_EQ(DeductionTotal(june), M("18000"));
    // January alone: 2,000 for the first child plus 1,500 of rent; the April child and the 2027
    // entry add nothing yet.
    EXPECT_EQ(DeductionTotal(CumulatedDeductions(entries, 2026, 1)), M("3500"));
}

TEST(AdditionalDeduction, EachRuleRefusesWithItsOwnWords)
{
    const QList<AdditionalDeductionEntry> none;
    // A zero amount is refused as not positive.
    EXPECT_EQ(
        CheckAdditionalDeduction(entry(0, DeductionKind::ElderlyCare, "0", "2026-01"), none).check,
        DeductionCheck::AmountNotPositive);
    const auto above = CheckAdditionalDeduction(
        entry(0, DeductionKind::ContinuingEducation, "400.01", "2026-01"), none);
    // The ceiling is inclusive: 400.01 is refused and exactly 400 passes; the message gives the
    // ceiling with two decimals.
    EXPECT_EQ(above.check, DeductionCheck::AboveCeiling);
    EXPECT_EQ(above.message, QStringLiteral("继续教育每月扣除不能超过400.00元！"));
    EXPECT_TRUE(CheckAdditionalDeduction(
                    entry(0, DeductionKind::ContinuingEducation, "400", "2026-01"), none)
                    .ok());
    // An end month before the start month is refused.
    EXPECT_EQ(CheckAdditionalDeduction(
                  entry(0, DeductionKind::HousingLoan, "1000", "2026-05", "2026-04"), none)
                  .check,
              DeductionCheck::ToBeforeFrom);
}

TEST(AdditionalDeduction, LoanInterestAndRentNeverShareAMonth)
{
    const QList<AdditionalDeductionEntry> rent{
        entry(1, DeductionKind::HousingRent, "1500", "2025-01", "2026-03")};
    // The rent runs until 2026-03 and the loan starts in 2026-03, so March is in both, and the
    // message names that month.
    const auto clash =
        CheckAdditionalDeduction(entry(0, DeductionKind::HousingLoan, "1000", "2026-03"), rent);
    EXPECT_EQ(clash.check, DeductionCheck::LoanWithRent);
    EXPECT_EQ(clash.message,
              QStringLiteral("住房贷款利息和住房租金不能在同一月份扣除（2026-03）！"));
    // From the month after the rent ends, the loan is fine.
    EXPECT_TRUE(
        CheckAdditionalDeduction(entry(0, DeductionKind::HousingLoan, "1000", "2026-04"), rent)
            .ok());
    // Changing the rent entry itself is not a clash with itself.
    EXPECT_TRUE(
        CheckAdditionalDeduction(entry(1, DeductionKind::HousingRent, "800", "2025-01"), rent)
            .ok());
}

TEST(AdditionalDeduction, ChildrenHaveTheirCeilingEachOtherKindsTogether)
{
    const QList<AdditionalDeductionEntry> firstChild{
        entry(1, DeductionKind::ChildEducation, "2000", "2026-01")};
    // A second child is a second entry of up to 2,000.
    EXPECT_TRUE(CheckAdditionalDeduction(entry(0, DeductionKind::ChildEducation, "2000", "2026-01"),
                                         firstChild)
                    .ok());
    // Elderly care is the employee's: 2,000 and 1,500 together pass 3,000 from June.
    const QList<AdditionalDeductionEntry> elderly{
        entry(1, DeductionKind::ElderlyCare, "2000", "2026-01")};
    // 2,000 running from January plus 1,500 from June makes 3,500 in June, above 3,000; with 1,000
    // instead the sum is exactly 3,000 and passes.
    const auto over =
        CheckAdditionalDeduction(entry(0, DeductionKind::ElderlyCare, "1500", "2026-06"), elderly);
    EXPECT_EQ(over.check, DeductionCheck::KindAboveCeiling);
    EXPECT_EQ(over.message, QStringLiteral("赡养老人在2026-06的每月扣除合计不能超过3000.00元！"));
    EXPECT_TRUE(
        CheckAdditionalDeduction(entry(0, DeductionKind::ElderlyCare, "1000", "2026-06"), elderly)
            .ok());
    // An entry that ended before does not count.
    const QList<AdditionalDeductionEntry> ended{
        entry(1, DeductionKind::ElderlyCare, "3000", "2025-01", "2026-05")};
    // The old entry stops in 2026-05, so June sees only the new 3,000, which is at the ceiling.
    EXPECT_TRUE(
        CheckAdditionalDeduction(entry(0, DeductionKind::ElderlyCare, "3000", "2026-06"), ended)
            .ok());
    // An earlier entry still running when a later one starts is seen at the later start.
    const QList<AdditionalDeductionEntry> later{
        entry(1, DeductionKind::ElderlyCare, "2000", "2026-08")};
    // The new 1,500 has no end, so in August it meets the 2,000 starting then: 3,500 is refused,
    // though January alone would hold only 1,500.
    EXPECT_EQ(
        CheckAdditionalDeduction(entry(0, DeductionKind::ElderlyCare, "1500", "2026-01"), later)
            .check,
        DeductionCheck::KindAboveCeiling);
}

} // namespace
