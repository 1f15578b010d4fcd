#pragma once

#include "base/Money.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Database;
class TaxRates;

// 工资条: what each employee is handed of one month's sheet (posted or draft). Every payslip of a
// month has the same columns: the items of the sheet that are not zero for everyone in the
// month (pay items, tax-free items, pre-tax deductions), 一次性奖金 when the month pays one,
// 应发工资, the funds, the after-tax deductions, 纳税额 and 实发工资; under the cumulative
// method also 累计收入, 累计专项附加扣除 and 累计已预扣税额 (left empty for a non-resident,
// whose month is taxed on its own).
struct Payslip
{
    QString empId;
    QString empName;
    QString deptName;
    std::vector<std::optional<Money>> amounts; // by the set's columns
};

struct PayslipSet
{
    QString company;
    int year = 0;
    int month = 0;
    QStringList columns;
    std::vector<Payslip> slips; // in the sheet's order
    QString periodText() const;  // "2026年12月"
};

// Whose payslips: everyone on the month's sheet, the rows of one department (by its code; the
// sheet's rows carry its name), or one employee (by his code, ignoring case).
struct PayslipRequest
{
    int year = 0;
    int month = 0;
    QString deptCode;
    QString empCode;
};

struct PayslipLoad
{
    std::optional<PayslipSet> set;
    QString refusal; // the month has no sheet, no such department or employee, a failed read
    bool failed = false; // the refusal is the file's failure, not the request's
};
PayslipLoad LoadPayslips(Database &db, const TaxRates &rates, const QString &company,
                         const PayslipRequest &request);

namespace PayslipText {
inline const QString Title = QStringLiteral("工资条");
inline const QString NoSuchDept = QStringLiteral("没有这个部门！");
inline const QString NoSuchEmployee = QStringLiteral("本月工资表中没有这个员工！");
inline const QString NoneInDept = QStringLiteral("本月工资表中没有这个部门的员工！");
} // namespace PayslipText
