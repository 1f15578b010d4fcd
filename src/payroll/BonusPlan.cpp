#include "payroll/BonusPlan.h"

#include "payroll/WageComputation.h"
#include "tax/TaxRates.h"

bool SeparateBonusPossible(const WageTaxContext &context)
{
    return context.separateBonusAllowed && !context.yearToDate.separateBonusTaken;
}

QString BonusWayName(BonusWay way)
{
    return way == BonusWay::Separate ? QStringLiteral("单独计税") : QStringLiteral("并入综合所得");
}

std::optional<BonusComparison> CompareBonusWays(const WageInputs &in, const WageTaxContext &context,
                                                const TaxRates &rates)
{
    // Each way is the row computed as the sheet would compute it; the month's tax without the
    // bonus comes with the separate way, which leaves the bonus out of 本期收入.
    WageTaxContext apart = context;
    apart.bonusMerged = false;
    apart.separateBonusAllowed = true;
    WageTaxContext merged = context;
    merged.bonusMerged = true;
    CumulativeWageOutcome withoutBonus;
    CumulativeWageOutcome withBonus;
    if (!ComputeWageFigures(in, apart, rates, &withoutBonus) ||
        !ComputeWageFigures(in, merged, rates, &withBonus)) {
        return std::nullopt;
    }
    BonusComparison c;
    c.mergedTax =
        withBonus.withholding.cumulative.current - withoutBonus.withholding.cumulative.current;
    if (SeparateBonusPossible(context)) {
        c.separateTax = withoutBonus.bonusTax.TaxMoney;
    }
    if (!c.separateTax || c.mergedTax < *c.separateTax) {
        c.cheaper = BonusWay::Merged;
        c.saving = c.separateTax ? *c.separateTax - c.mergedTax : Money();
    } else {
        c.saving = c.mergedTax - *c.separateTax;
    }
    c.trap = SeparateBonusTrap(rates.monthly(), in.bonus);
    return c;
}
