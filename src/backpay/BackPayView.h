#pragma once

#include "backpay/BackPayGrid.h"
#include "backpay/BackPayMonth.h"

#include <QString>

#include <memory>
#include <optional>

class CumulativeBackPay;
class Database;
class TaxRates;

// The view of the pending sheet (BuildBackPayView): every column of ReissueTemp, then each
// month's back-pay tax (named after its taxable-wage column, "2005年3月应税工资补税"), then
// 合计补发工资 (the months' back pay), 扣税 (their taxes) and 实际补发 (the difference), by
// department and employee code. Shown: 部门, 姓名, 员工编号, the months' back pay and the three
// totals; the back-pay columns are the ones the clerk types.
//
// For a pay period withheld the cumulative way the months carry no tax of their own (their
// columns read 0): 扣税 is CumulativeBackPayTax of the employee's whole back pay.
QString BackPayViewSql(const BackPayMonths &months, bool oneEmployee = false,
                       bool cumulative = false);
QList<BackPayGridColumn> BackPayViewColumns(const BackPayMonths &months);

// Reads the view, with the back-pay tax registered over the run's wage sets (month by month).
std::optional<BackPayGrid> ReadBackPayView(Database &db, const TaxRates &rates,
                                           const BackPayMonths &months);
// The view with the functions its statement calls already registered (RegisterBackPayFunctions).
std::optional<BackPayGrid> ReadBackPayView(Database &db, const BackPayMonths &months,
                                           bool cumulative);
// One employee's row of the view (after an edit); an empty grid when he is not on the sheet.
std::optional<BackPayGrid> ReadBackPayViewRow(Database &db, const BackPayMonths &months,
                                              const QString &empId, bool cumulative);

// Registers what the view and the posting of the pay period's back pay call: BackPayTax always,
// and for a pay period withheld the cumulative way CumulativeBackPayTax over the year's figures
// read now. Whether the pay period is such a one; nothing when something could not be read or
// registered.
// `figures` receives what was read for a cumulative pay period.
std::optional<bool> RegisterBackPayFunctions(
    Database &db, const TaxRates &rates, const BackPayMonth &payPeriod,
    std::shared_ptr<const CumulativeBackPay> *figures = nullptr);

// The columns the view adds to the sheet's and that are worked out, not stored: the export
// writes them as amounts.
QStringList BackPayViewComputedColumns(const BackPayMonths &months);
