#pragma once

#include "base/Money.h"
#include "tax/TaxRates.h"
#include "tax/TaxRoutines.h"

#include <optional>

// One tax formula of today's law over a band table: the amount taxed is T = a·I − c for an
// income I, the band is the one of T ÷ d, and the tax is T × rate − k × quick deduction, never
// below 0. Every withholding of today's law is one of these:
//   wages (resident, one month)  a 1, c the deduction, d 1, k 1  on the annual table
//   the bonus taxed on its own   a 1, c 0, d 12 (non-residents d 6, k 6) on the monthly table
//   labour remuneration          a 1, c 800 up to 4,000, else a 0.8, on the pre-withholding table
//   non-residents' labour, royalties, franchise   a 0.8 (royalties 0.56) on the monthly table
// Bands are found as everywhere: the last row whose lower bound lies strictly below the amount.
struct BandFormula
{
    Money a = Money::fromYuan(1);
    Money c;
    Money d = Money::fromYuan(1);
    Money k = Money::fromYuan(1);

    // The tax of an income: BaseMoney the part of the income not taxed (I − T), TaxableIncome
    // T (not below 0), the band's rate, k × its quick deduction, the tax; all in cents.
    // Nothing when the set failed to load.
    std::optional<TaxResult> forward(const RateSet &bands, Money income) const;

    // The income whose tax leaves `net`, looked for among incomes above `low` and up to `high`
    // (none: no upper limit); the gross and its tax as forward() gives it. Nothing when the set
    // failed to load or no income of the range leaves that net.
    std::optional<GrossAndTax> fromNet(const RateSet &bands, Money net, Money low = Money(),
                                       std::optional<Money> high = std::nullopt) const;
};

// A band table of one flat rate (the 20% incomes of today's law).
RateSet FlatRate(Money rate);
