#pragma once

#include "base/Money.h"
#include "tax/TaxRates.h"

#include <QList>

#include <optional>

// The annual bonus of a resident taxed on its own is taxed whole at the rate of the band of
// bonus ÷ 12: one cent above a band's bound moves all of it to the next rate, so just above
// each bound a larger bonus leaves the employee less after tax than the bound itself. Such a
// range runs from the bound (36,000, 144,000, … on today's table) plus one cent to the bonus
// whose net pay the bound's equals:
//     X = (net at the bound − the next band's quick deduction) ÷ (1 − the next band's rate),
// since a bonus B of the next band leaves B × (1 − rate) + quick deduction; to the cent (the
// first: (34,920 − 210) ÷ 0.9 = 38,566.67).
struct BonusTrap
{
    Money from;    // the bound plus 0.01
    Money to;      // X, half away from zero to the cent
    Money bound;   // what lowering the bonus to raises the net pay to (or keeps it at, at X)
    Money netGain; // the net pay at the bound less the net pay at the bonus
    bool operator==(const BonusTrap &) const = default;
};

// Every such range of the monthly table, lowest first. Empty when the table failed to load.
QList<BonusTrap> SeparateBonusTraps(const RateSet &monthly);
// The range a resident's bonus lies in, with the gain of lowering it to the bound; nothing when
// it lies in none (or the table failed to load).
std::optional<BonusTrap> SeparateBonusTrap(const RateSet &monthly, Money bonus);
