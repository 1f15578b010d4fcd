#pragma once

#include "base/Money.h"
#include "payroll/FundSplit.h"
#include "returns/ReturnPeriod.h"
#include "tax/CumulativeWithholding.h"

#include <QString>

#include <optional>
#include <vector>

class Database;

// One ledger row of a month as the returns of today's law list it: what was posted, who the
// employee is for the tax office (his 证件类型 and 纳税人身份 as his record says now, by the
// rules of their defaults; the card number as posted), and beside the wage and back-pay rows of
// a month withheld the cumulative way the figures posted with them; beside a wage row also the
// month's funds by kind.
struct MonthLedgerRow
{
    qint64 id = 0;
    QString taxType;
    QString empId;
    QString empName;
    QString cardNo;
    QString idType;
    TaxStatus status = TaxStatus::Resident;
    Money income;
    Money minusFare;
    Money taxIncome;
    Money taxRate;
    Money quickDeduct;
    Money taxMoney;
    std::optional<WithholdingFigures> figures;
    FundSplit funds;
};

struct MonthLedger
{
    // By employee code, then wages, bonus, back pay and the other payments, then as posted.
    std::vector<MonthLedgerRow> rows;
    // Wages of the month were posted the delivered way (no cumulative figures beside them):
    // the returns of today's law cannot be made of them.
    bool wagesWithheldMonthly = false;
};

// Nothing when the file could not be read.
std::optional<MonthLedger> ReadMonthLedger(Database &db, ReturnPeriod period);

// The ledger's income types as the tax office's forms name 所得项目.
namespace LedgerType {
inline const QString Wage = QStringLiteral("工资所得税");
inline const QString Bonus = QStringLiteral("一次性奖金");
inline const QString BackPay = QStringLiteral("补发工资");
} // namespace LedgerType
QString IncomeItemOf(const QString &taxType);
