/*
 * For each band boundary of the monthly table, finds the range of separately taxed resident
 * bonuses that leave less net pay than the boundary itself. For one bonus, it reports which range
 * holds it and what lowering it to the boundary would gain.
 */
#include "tax/BonusTrap.h"

#include "base/TextHelpers.h"
#include "tax/CumulativeWithholding.h"

namespace {

constexpr Money kCent = Money::fromCents(1);
constexpr Money kMonths = Money::fromYuan(12);

// The resident's net pay of a bonus taxed on its own.
std::optional<Money> netOf(const RateSet &monthly, Money bonus)
{
    const auto tax = SeparateBonusTax(monthly, bonus, TaxStatus::Resident);
    return tax ? std::optional<Money>(bonus - tax->TaxMoney) : std::nullopt;
}

} // namespace

QList<BonusTrap> SeparateBonusTraps(const RateSet &monthly)
{
    QList<BonusTrap> traps;
    if (!monthly.isLoaded()) {
        return traps;
    }
    const QList<RateRow> &rows = monthly.rows();
    for (int i = 1; i < rows.size(); ++i) {
        const RateRow &next = rows[i];
        // The bound is the next band's lower bound times 12. The bound itself still belongs to the
        // lower band, since a band needs its lower bound strictly below the amount.
        const Money bound = next.levelLow * kMonths;
        const Money one = Money::fromYuan(1);
        const auto netAtBound = netOf(monthly, bound);
        if (!netAtBound || next.LevelRate >= one) {
            continue;
        }
        const Money to = RoundMoney((*netAtBound - next.QuickDeduct) / (one - next.LevelRate));
        if (to <= bound) {
            continue; // a table whose next band costs nothing more has no such range
        }
        // netGain stays zero here; SeparateBonusTrap fills it in for a given bonus.
        traps << BonusTrap{bound + kCent, to, bound, Money()};
    }
    return traps;
}

std::optional<BonusTrap> SeparateBonusTrap(const RateSet &monthly, Money bonus)
{
    for (BonusTrap trap : SeparateBonusTraps(monthly)) {
        if (bonus >= trap.from && bonus <= trap.to) {
            trap.netGain = *netOf(monthly, trap.bound) - *netOf(monthly, bonus);
            return trap;
        }
    }
    return std::nullopt;
}
