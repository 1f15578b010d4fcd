#pragma once

#include "backpay/BackPayMonth.h"
#include "base/Money.h"
#include "tax/TaxRates.h"

#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <optional>

class CumulativeBackPay;
class Database;

// The tax of back pay, month by month: what the month's taxable wage plus the back pay costs
// under the wage brackets, minus what the taxable wage alone costs, both after the month's
// deduction. Each of the two figures is the month's wage tax exactly as the wage sheet works it
// out (CalcWageTax: the bracket whose lower bound lies below the amount, the top bracket open
// upwards, rounded to cents), so the back pay of a month pays the difference between the tax
// withheld and the tax due with the back pay included. The taxable wage of a month already
// holds earlier back pay for it, so a second back pay is taxed above the first.
//
// An employee is taxed on the wage set of his type, as his wages were: "中方" the Chinese-staff
// set, any other type the foreign-staff set. Nothing when that set failed to load.
std::optional<Money> BackPayMonthTax(const TaxRates &rates, const QString &empType, Money backPay,
                                     Money taxable, Money deduction);

// One month of one employee's row on the sheet (ReissueTemp).
struct BackPayMonthAmounts
{
    Money backPay;
    Money taxable;
    Money deduction;
};
// A row's months in the sheet's column order (at most 12).
using BackPayRowAmounts = QVarLengthArray<BackPayMonthAmounts, 12>;

// What the sheet's view shows beside a row's stored amounts, and what posting writes.
struct BackPayRowTaxes
{
    QVarLengthArray<Money, 12> months; // each month's tax; 0 for a cumulative pay period
    Money total;                       // 合计补发工资: the months' back pay
    Money tax;                         // 扣税
    Money net() const { return total - tax; } // 实际补发
};

// The taxes of the rows of a pending sheet, worked out the same way for its view and for its
// posting, so that what the clerk sees is what is posted. Made once per view or posting:
// `read` takes whether the pay period was withheld the cumulative way and, if so, the year's
// figures as they are now (posting reads them under its write lock); it keeps its own copies
// of the wage sets, so a reload of the run's sets never changes a view half-way.
//
// A pay period withheld month by month: each month's tax is BackPayMonthTax, 扣税 their sum.
// A cumulative pay period: the months carry no tax of their own (0), 扣税 is
// CumulativeBackPay::tax of the employee's whole back pay.
class BackPayTaxes
{
public:
    static std::optional<BackPayTaxes> read(Database &db, const TaxRates &rates,
                                            const BackPayMonth &payPeriod);

    bool cumulative() const { return m_cumulative != nullptr; }
    // The year's figures of a cumulative pay period (null otherwise).
    const CumulativeBackPay *cumulativeFigures() const { return m_cumulative.get(); }

    // One row's taxes, by the employee's code and type as the sheet holds them. Nothing when a
    // table the row needs failed to load; `error` then holds that table's start-up message.
    std::optional<BackPayRowTaxes> of(const QString &empId, const QString &empType,
                                      const BackPayRowAmounts &months, QString &error) const;

private:
    TaxRates m_rates; // the two wage sets only
    std::shared_ptr<const CumulativeBackPay> m_cumulative;
};
