#pragma once

#include "base/Money.h"
#include "payroll/CumulativeWageTax.h"
#include "tax/BonusTrap.h"

#include <optional>

class TaxRates;
struct WageInputs;

// The two ways a resident's annual bonus can be taxed in a month withheld the cumulative way,
// side by side:
//   on its own   the bonus on the monthly table by bonus ÷ 12 (once a year, until the end date
//                of that way);
//   merged       the extra cumulative tax the bonus causes this month: 本期应预扣税额 with the
//                bonus in 本期收入 less 本期应预扣税额 without it.
// The month's wages are taxed the same either way, so the cheaper way is the smaller of the
// two; when they cost the same the bonus stays on its own (the way the sheet takes by default).
enum class BonusWay { Separate, Merged };

struct BonusComparison
{
    std::optional<Money> separateTax; // nothing: that way is closed for this bonus
    Money mergedTax;
    BonusWay cheaper = BonusWay::Separate;
    Money saving; // what the cheaper way withholds less than the other
    std::optional<BonusTrap> trap;
};

// Nothing when a table of today's law failed to load. `context` is the row's own (its year so
// far, profile and the way chosen now); the row's bonus is `in.bonus`.
std::optional<BonusComparison> CompareBonusWays(const WageInputs &in, const WageTaxContext &context,
                                                const TaxRates &rates);
// Whether the bonus of this context may be taxed on its own: that way still open this month,
// and no bonus of this year taxed on its own before.
bool SeparateBonusPossible(const WageTaxContext &context);

QString BonusWayName(BonusWay way);
