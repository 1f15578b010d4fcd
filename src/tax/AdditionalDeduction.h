#pragma once

#include "base/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// 专项附加扣除: what an employee declares he may deduct each month, besides the monthly
// deduction and the three funds. Each entry is one kind, a monthly amount and the months it is
// in force; children are declared one entry per child.
enum class DeductionKind {
    ChildEducation,      // 子女教育
    ContinuingEducation, // 继续教育
    HousingLoan,         // 住房贷款利息
    HousingRent,         // 住房租金
    ElderlyCare,         // 赡养老人
    InfantCare,          // 3岁以下婴幼儿照护
    PrivatePension,      // 个人养老金
};
inline constexpr int kDeductionKindCount = 7;

QString DeductionKindName(DeductionKind kind);
// In the order above (the order the 2019 return lists them, then the later kinds).
const QStringList &DeductionKindNames();
std::optional<DeductionKind> ParseDeductionKind(const QString &text);
// The most one entry (children) or one employee (every other kind) may deduct in a month. For
// housing rent the ceiling depends on the city (1,500, 1,100 or 800); the highest is the limit.
Money DeductionCeiling(DeductionKind kind);
// Children are declared one entry per child, so their ceiling holds per entry.
bool IsPerChild(DeductionKind kind);

// A month as the entries name it ("2026-03"); `key` orders months.
struct PeriodMonth
{
    int year = 0;
    int month = 0;
    int key() const { return year * 12 + month - 1; }
    QString text() const;
    // "YYYY-MM" (also "YYYY-M"); years 1900 to 2500. Nothing for anything else.
    static std::optional<PeriodMonth> parse(const QString &text);
    bool operator==(const PeriodMonth &) const = default;
};

struct AdditionalDeductionEntry
{
    qint64 id = 0;
    QString empId;
    DeductionKind kind = DeductionKind::ChildEducation;
    Money monthly;
    PeriodMonth from;
    std::optional<PeriodMonth> to; // none: in force until further notice
    bool inForce(int year, int month) const;
    // Whether the two entries share a month.
    bool overlaps(const AdditionalDeductionEntry &other) const;
    bool operator==(const AdditionalDeductionEntry &) const = default;
};

// The year's deductions so far, by kind (indexed by DeductionKind).
using DeductionAmounts = std::array<Money, kDeductionKindCount>;
Money DeductionTotal(const DeductionAmounts &amounts);

// The entries' monthly amounts summed over every month from January through `month` of
// `year` in which each is in force. A declaration entered late thus deducts the months it
// covers all at once.
DeductionAmounts CumulatedDeductions(const QList<AdditionalDeductionEntry> &entries, int year,
                                     int month);

// Which rule refuses an entry, checked in this order.
enum class DeductionCheck {
    Ok,
    AmountNotPositive,
    AboveCeiling,    // one entry above its kind's ceiling
    ToBeforeFrom,    // the last month before the first
    LoanWithRent,    // housing loan interest and rent in the same month
    KindAboveCeiling // entries of one kind (not children) above the ceiling in some month
};
struct DeductionCheckResult
{
    DeductionCheck check = DeductionCheck::Ok;
    QString message; // the refusal, naming the rule
    bool ok() const { return check == DeductionCheck::Ok; }
};

// Checks a new or changed entry against the employee's other entries (the entry itself, by
// its id, is not among them).
DeductionCheckResult CheckAdditionalDeduction(const AdditionalDeductionEntry &entry,
                                              const QList<AdditionalDeductionEntry> &others);
