/*
 * Computes one wage row's tax withheld the cumulative way, filling both the row's displayed
 * figures and the outcome kept for the ledger. A bonus taxed on its own is taxed on the monthly
 * table and kept out of the period income; otherwise it is added to 本期收入. Residents then get the
 * year's cumulative figures and this month's share of the base deduction. Non-residents are taxed
 * on the monthly table for the month alone. In both cases the row's tax adds the separate bonus
 * tax, and nullopt means a table gave no result.
 */
#include "payroll/CumulativeWageTax.h"

#include "base/TextHelpers.h"
#include "payroll/WageComputation.h"
#include "tax/TaxRates.h"

namespace {

Money notBelowZero(Money m)
{
    return m < Money() ? Money() : m;
}

} // namespace

std::optional<CumulativeWageOutcome> ComputeCumulativeWage(const WageInputs &in,
                                                           const WageTaxContext &context,
                                                           const TaxRates &rates,
                                                           WageFigures &f)
{
    CumulativeWageOutcome out;
    // A zero bonus never takes the separate way, even when the context chooses it, so no separate
    // bonus tax is computed for it.
    const bool separate = context.bonusSeparate() && !in.bonus.isZero();
    const Money merged = separate ? Money() : in.bonus;
    const TaxStatus status = context.profile.status;
    WithholdingFigures &w = out.withholding;
    w.status = status;
    // Period income is pay after pre-tax items plus any merged bonus; the tax-free amount and
    // in.exempt become the period's tax-free and special figures.
    w.period = {in.taxable + in.taxFree - in.preTax + merged, in.taxFree, in.exempt};

    // Gross counts the bonus whichever way it is taxed, while taxable pay leaves it out and is
    // floored at zero.
    f.gross = in.bonus + in.taxable + in.taxFree - in.preTax;
    f.taxablePay = notBelowZero(in.taxable - in.preTax - in.exempt);
    if (separate) {
        const auto bonus = SeparateBonusTax(rates.monthly(), in.bonus, status);
        if (!bonus) {
            return std::nullopt;
        }
        out.bonusTax = *bonus;
    }

    if (status == TaxStatus::Resident) {
        const auto c = ComputeCumulativeFigures(rates.annual(), context.year, context.month,
                                                w.period, context.yearToDate, context.profile);
        if (!c) {
            return std::nullopt;
        }
        w.cumulative = *c;
        // What the months before this one deducted: nothing in January or for someone who
        // joins this month (whose first month's deduction is all of this month's).
        const QDate &entry = context.profile.startDate;
        const bool joinsNow = entry.isValid() && (entry.year() > context.year ||
                                                  (entry.year() == context.year &&
                                                   entry.month() >= context.month));
        const bool fromJanuary = context.profile.hasFullYearDeduction(context.year);
        // For example, in month 5 for someone employed since before the year, before is the
        // cumulated deduction through month 4, and the month's deduction is the difference. For
        // someone joining in month 5 without a full year's deduction, before is zero and the whole
        // cumulative deduction lands in that month.
        const Money before = context.month == 1 || (joinsNow && !fromJanuary)
                                 ? Money()
                                 : CumulatedBaseDeduction(rates.annual(), context.year,
                                                          context.month - 1, context.profile);
        out.monthDeduction = RoundMoney(w.cumulative.baseDeduction - before);
        f.deduction = out.monthDeduction;
        f.taxableIncome = w.cumulative.taxable;
        f.rate = w.cumulative.rate;
        f.quickDeduct = w.cumulative.quickDeduct;
        // The row's tax is the month's cumulative withholding plus any separate bonus tax.
        f.tax = w.cumulative.current + out.bonusTax.TaxMoney;
    } else {
        // Non-residents are taxed on the month's income less its tax-free and special figures,
        // floored at zero. Only rate, quick deduction and current are filled in the cumulative
        // figures.
        const auto t = NonResidentWageTax(
            rates.monthly(), notBelowZero(w.period.income - w.period.taxFree - w.period.special));
        if (!t) {
            return std::nullopt;
        }
        w.cumulative.rate = t->TaxRate;
        w.cumulative.quickDeduct = t->QuickDeduct;
        w.cumulative.current = t->TaxMoney;
        out.monthDeduction = t->BaseMoney;
        f.deduction = t->BaseMoney;
        f.taxableIncome = t->TaxableIncome;
        f.rate = t->TaxRate;
        f.quickDeduct = t->QuickDeduct;
        f.tax = t->TaxMoney + out.bonusTax.TaxMoney;
    }
    // Net pay is everything paid, bonus included, less the pre-tax, exempt and after-tax
    // deductions and the whole tax.
    f.net = in.bonus + in.taxable + in.taxFree - in.preTax - in.exempt - in.afterTax - f.tax;
    return out;
}
