/*
 * Computes cumulative withholding with pure functions. ComputeCumulativeFigures adds the month to
 * the YearToDate sums, takes off the base deduction from CumulatedBaseDeduction and the additional
 * deductions, and prices the rest through AnnualTableTax, which finds its band with
 * RateSet::bracket. Non-residents, and a bonus taxed on its own, use the monthly table instead.
 */
#include "tax/CumulativeWithholding.h"

#include "base/TextHelpers.h"
#include "tax/BandFormula.h"

#include <algorithm>

YearToDate &YearToDate::operator+=(const YearToDate &o)
{
    income += o.income;
    taxFree += o.taxFree;
    special += o.special;
    withheld += o.withheld;
    // Once any merged part had a bonus taxed on its own, the sum keeps that mark.
    separateBonusTaken = separateBonusTaken || o.separateBonusTaken;
    return *this;
}

int DeductionMonths(int year, int month, const QDate &startDate)
{
    // Example: an entry on 2024-04-10 and a July 2024 sheet give first = 4, so 7 − 4 + 1 = 4
    // months. No date, or an entry in an earlier year, counts from January, so July gives 7.
    const int first = startDate.isValid() && startDate.year() == year ? startDate.month() : 1;
    // Someone on this month's sheet is paid for it, even with an entry date after it.
    if (startDate.isValid() && startDate.year() > year) {
        return 1;
    }
    // An entry later in the year than the sheet's month gives a negative count, which is raised to
    // 1. Example: a September entry against a July sheet gives 7 − 9 + 1 = −1, so 1.
    return std::max(1, month - first + 1);
}

Money CumulatedBaseDeduction(const RateSet &annual, int year, int month, const TaxProfile &profile)
{
    const int months = profile.hasFullYearDeduction(year)
                           ? 12
                           : DeductionMonths(year, month, profile.startDate);
    return annual.baseMoney() * Money::fromYuan(months);
}

std::optional<TaxResult> AnnualTableTax(const RateSet &annual, Money taxable)
{
    if (!annual.isLoaded()) {
        return std::nullopt;
    }
    TaxResult r;
    // A negative amount is priced as 0. An amount of 0 matches no band, since bracket needs a
    // lower bound strictly below the amount, so rate, quick deduction and tax keep TaxResult's
    // defaults.
    r.TaxableIncome = RoundMoney(taxable > Money() ? taxable : Money());
    if (const auto b = annual.bracket(r.TaxableIncome)) {
        r.TaxRate = b->LevelRate;
        r.QuickDeduct = b->QuickDeduct;
        const Money tax = r.TaxableIncome * b->LevelRate - b->QuickDeduct;
        r.TaxMoney = RoundMoney(tax > Money() ? tax : Money());
    }
    return r;
}

std::optional<CumulativeFigures> ComputeCumulativeFigures(const RateSet &annual, int year,
                                                          int month, const PeriodIncome &current,
                                                          const YearToDate &yearToDate,
                                                          const TaxProfile &profile)
{
    CumulativeFigures f;
    f.income = RoundMoney(yearToDate.income + current.income);
    f.taxFree = RoundMoney(yearToDate.taxFree + current.taxFree);
    f.special = RoundMoney(yearToDate.special + current.special);
    f.baseDeduction = RoundMoney(CumulatedBaseDeduction(annual, year, month, profile));
    f.additional = CumulatedDeductions(profile.entries, year, month);
    for (Money &m : f.additional) {
        m = RoundMoney(m);
    }
    f.additionalTotal = DeductionTotal(f.additional);
    const auto tax = AnnualTableTax(annual, f.income - f.taxFree - f.baseDeduction - f.special -
                                                f.additionalTotal);
    if (!tax) {
        return std::nullopt;
    }
    f.taxable = tax->TaxableIncome;
    f.rate = tax->TaxRate;
    f.quickDeduct = tax->QuickDeduct;
    f.tax = tax->TaxMoney;
    f.withheld = RoundMoney(yearToDate.withheld);
    const Money due = f.tax - f.withheld;
    // Example: a year's tax of 1,000 after 1,200 already withheld gives 0 now, not a refund of
    // 200.
    f.current = due > Money() ? due : Money();
    return f;
}

std::optional<TaxResult> NonResidentWageTax(const RateSet &monthly, Money taxablePay)
{
    return CalcWageTaxDetail(monthly, taxablePay);
}

std::optional<TaxResult> SeparateBonusTax(const RateSet &monthly, Money bonus, TaxStatus status)
{
    BandFormula f;
    if (status == TaxStatus::Resident) {
        f.d = Money::fromYuan(12);
    } else {
        f.d = Money::fromYuan(6);
        f.k = Money::fromYuan(6);
    }
    return f.forward(monthly, bonus);
}

bool SeparateBonusAllowed(int year, int month, const QDate &separateUntil)
{
    // An invalid date means there is no end. Otherwise, with an end of 2027-12-31, a December 2027
    // sheet passes and a January 2028 one does not.
    return !separateUntil.isValid() || QDate(year, month, 1) <= separateUntil;
}
