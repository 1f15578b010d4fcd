#pragma once

#include "returns/FormTable.h"
#include "returns/ReturnPeriod.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;

// The rows of 个人所得税扣缴申报表, the withholding return in force since 2019, for one month of
// the ledger withheld the cumulative way: one line per ledger row (wages, the bonus taxed on
// its own, back pay, the other payments under their 所得项目), by employee, then the 合计 line
// (the sums of the amount columns but rate and quick deduction). Every cell is the text the
// form prints: amounts "0.00", the rate "10%"; a column that does not apply to a line is
// empty.
namespace Withholding2019 {

enum Column {
    SerialNo,
    Name,
    IdType,
    IdNumber,
    TaxpayerId,
    NonResident,
    IncomeItem,
    Income,
    Expense,
    TaxFreeIncome,
    Deduction,
    Pension,
    Medical,
    Unemployment,
    Housing,
    Annuity,
    HealthInsurance,
    DeferredPension,
    PropertyValue,
    AllowedTaxes,
    OtherDeduction,
    CumIncome,
    CumDeduction,
    CumSpecial,
    CumChildEducation,
    CumElderlyCare,
    CumHousingLoan,
    CumHousingRent,
    CumContinuingEducation,
    CumInfantCare,
    CumOther,
    ReducedRatio,
    Donation,
    Taxable,
    Rate,
    QuickDeduct,
    TaxDue,
    TaxRelief,
    TaxPaid,
    TaxToPay,
    Remark,
    ColumnCount
};

// Where a column stands under the form's headings: its group (本月（次）情况, 累计情况,
// 税款计算; empty for a column of its own), the heading under that (收入额计算, 专项扣除, …;
// empty when the column is one itself), and its own name, unique on the form.
struct ColumnHeading
{
    QString group;
    QString subgroup;
    QString name;
    bool amount = false;
};
const std::vector<ColumnHeading> &headings();
QStringList columnNames();

inline const QString Title = QStringLiteral("个人所得税扣缴申报表");
inline const QString TotalText = QStringLiteral("合计");

struct Rows
{
    std::optional<FormTable> table; // the listed lines, then 合计
    QString refusal;                // why there is no return (nothing posted, wages of the
                                    // month withheld the delivered way, a failed read)
};
Rows load(Database &db, ReturnPeriod period);

} // namespace Withholding2019
