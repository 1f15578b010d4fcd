/*
 * Applies a BandFormula's coefficients to a rate table in both directions. forward computes the
 * tax of an income. fromNet solves each band's closed-form inverse for the gross income and keeps
 * the first result that actually falls in that band.
 */
#include "tax/BandFormula.h"

#include "base/TextHelpers.h"

std::optional<TaxResult> BandFormula::forward(const RateSet &bands, Money income) const
{
    if (!bands.isLoaded()) {
        return std::nullopt;
    }
    TaxResult r;
    // T is clamped at zero. For example, a 1 and c 5,000 on an income of 8,000 give T 3,000 and
    // BaseMoney 5,000. Rounding comes only at the end, so the tax works from the unrounded T.
    const Money taxed = income * a - c;
    r.TaxableIncome = taxed > Money() ? taxed : Money();
    r.BaseMoney = income - r.TaxableIncome;
    if (r.TaxableIncome > Money()) {
        // When no band holds T ÷ d, the rate and tax keep their defaults.
        if (const auto b = bands.bracket(r.TaxableIncome / d)) {
            r.TaxRate = b->LevelRate;
            r.QuickDeduct = b->QuickDeduct * k;
            const Money tax = r.TaxableIncome * b->LevelRate - r.QuickDeduct;
            r.TaxMoney = tax > Money() ? tax : Money();
        }
    }
    r.BaseMoney = RoundMoney(r.BaseMoney);
    r.TaxableIncome = RoundMoney(r.TaxableIncome);
    r.QuickDeduct = RoundMoney(r.QuickDeduct);
    r.TaxMoney = RoundMoney(r.TaxMoney);
    return r;
}

std::optional<GrossAndTax> BandFormula::fromNet(const RateSet &bands, Money net, Money low,
                                                std::optional<Money> high) const
{
    if (!bands.isLoaded()) {
        return std::nullopt;
    }
    const auto inRange = [&](Money income) { return income > low && (!high || income <= *high); };
    const auto answer = [&](Money income) -> std::optional<GrossAndTax> {
        const auto r = forward(bands, income);
        return GrossAndTax{RoundMoney(income), r->TaxMoney};
    };
    // Untaxed incomes leave themselves.
    if (inRange(net) && net * a - c <= Money()) {
        return answer(net);
    }
    // net = I − (a·I − c)·rate + k·quick, so I = (net − c·rate − k·quick) ÷ (1 − a·rate); the
    // band that holds the T of that I is the one.
    const QList<RateRow> &rows = bands.rows();
    for (int i = 0; i < rows.size(); ++i) {
        const RateRow &row = rows[i];
        const Money divisor = Money::fromYuan(1) - a * row.LevelRate;
        // A row that makes 1 − a·rate zero or less has no inverse and is passed over.
        if (divisor <= Money()) {
            continue;
        }
        // For example, take a 1, c 5,000, k 1 and a row of rate 0.03 with quick deduction 0. A net
        // of 9,000 gives I = 8,850 ÷ 0.97 ≈ 9,123.71. The row is the answer only if T = 4,123.71
        // lies in its band.
        const Money income = (net - c * row.LevelRate - k * row.QuickDeduct) / divisor;
        const Money banded = (income * a - c) / d;
        const bool inBand = banded > row.levelLow &&
                            (i + 1 == rows.size() || banded <= rows[i + 1].levelLow);
        if (inBand && inRange(income)) {
            return answer(income);
        }
    }
    return std::nullopt;
}

RateSet FlatRate(Money rate)
{
    RateRow row;
    row.LevelRate = rate;
    return RateSet::loadedWith({row});
}
