#pragma once

#include "backpay/BackPayMonth.h"
#include "base/Money.h"
#include "tax/CumulativeWithholding.h"

#include <QHash>
#include <QString>

#include <optional>

class Database;
class TaxRates;

// Back pay paid in a month withheld the cumulative way is income of that pay period: its tax
// is the cumulative tax of the pay period with the back pay minus without it (for a
// non-resident, the pay period's monthly tax with it minus without it), whatever months it
// was earned in. A second back pay of the same period is taxed above the first.
//
// read() takes what every employee had through the pay period once (the year's posted sheets,
// with the earlier back pay of the period, his profile); each employee's tax is then a lookup
// and two table computations.
class CumulativeBackPay
{
public:
    static std::optional<CumulativeBackPay> read(Database &db, const TaxRates &rates,
                                                 const BackPayMonth &payPeriod);

    // The back pay's figures as the ledger keeps them beside its row: the period's income is
    // the back pay, the year's figures include it, 累计已预扣税额 is the year's tax without
    // it and 本期应预扣税额 the back pay's tax. An employee the file does not know is taxed as
    // his type says. Nothing when a table of today's law failed to load.
    std::optional<WithholdingFigures> figures(const QString &empId, const QString &empType,
                                              Money backPay) const;
    std::optional<Money> tax(const QString &empId, const QString &empType, Money backPay) const;

private:
    struct Base
    {
        YearToDate before; // the months before the pay period
        PeriodIncome at;   // the pay period, with back pay paid in it earlier
        TaxProfile profile;
        bool known = false;
    };
    Base baseOf(const QString &empId, const QString &empType) const;

    // Copies of the tables, so that a reload of the run's sets never changes a view or a
    // posting half-way.
    RateSet m_annual;
    RateSet m_monthly;
    BackPayMonth m_period;
    QHash<QString, Base> m_bases;
};

// Whether the pay period's wage sheet was withheld the cumulative way.
std::optional<bool> IsCumulativePayPeriod(Database &db, const BackPayMonth &payPeriod);
