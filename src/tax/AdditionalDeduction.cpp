/*
 * Describes the deduction kinds through one table and applies the rules on declared entries: month
 * ranges, the sums carried into a year's withholding, and the checks an entry must pass. Names,
 * ceilings and the per-child flag are read from kKinds by the kind's enum value.
 * CheckAdditionalDeduction runs its checks in a fixed order and returns the first refusal.
 */
#include "tax/AdditionalDeduction.h"

#include "base/TextHelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

struct KindInfo
{
    const char *name;
    qint64 ceiling;
    bool perChild;
};

// Rows must stay in DeductionKind order, because info indexes by the enum value and
// ParseDeductionKind returns the name's position as the kind. Ceilings are in whole yuan.
const KindInfo kKinds[kDeductionKindCount] = {
    {"子女教育", 2000, true},    {"继续教育", 400, false},  {"住房贷款利息", 1000, false},
    {"住房租金", 1500, false},   {"赡养老人", 3000, false}, {"3岁以下婴幼儿照护", 2000, true},
    {"个人养老金", 1000, false},
};

const KindInfo &info(DeductionKind kind)
{
    return kKinds[int(kind)];
}

DeductionCheckResult refuse(DeductionCheck check, const QString &message)
{
    return {check, message};
}

bool isHousing(DeductionKind kind)
{
    return kind == DeductionKind::HousingLoan || kind == DeductionKind::HousingRent;
}

} // namespace

QString DeductionKindName(DeductionKind kind)
{
    return QString::fromUtf8(info(kind).name);
}

const QStringList &DeductionKindNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (int k = 0; k < kDeductionKindCount; ++k) {
            n << DeductionKindName(DeductionKind(k));
        }
        return n;
    }();
    return names;
}

std::optional<DeductionKind> ParseDeductionKind(const QString &text)
{
    const int k = DeductionKindNames().indexOf(text.trimmed());
    return k < 0 ? std::nullopt : std::optional<DeductionKind>(DeductionKind(k));
}

Money DeductionCeiling(DeductionKind kind)
{
    return Money::fromYuan(info(kind).ceiling);
}

bool IsPerChild(DeductionKind kind)
{
    return info(kind).perChild;
}

QString PeriodMonth::text() const
{
    return QStringLiteral("%1-%2")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

std::optional<PeriodMonth> PeriodMonth::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{1,2})$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    // "2026-3" passes as {2026, 3}, while "2026-13" and "1899-01" match the pattern but are
    // refused here.
    if (year < 1900 || year > 2500 || month < 1 || month > 12) {
        return std::nullopt;
    }
    return PeriodMonth{year, month};
}

bool AdditionalDeductionEntry::inForce(int year, int month) const
{
    const int k = PeriodMonth{year, month}.key();
    // With key = year × 12 + month − 1, months compare as plain integers. An entry with no end is
    // in force from its first month on.
    return from.key() <= k && (!to || k <= to->key());
}

bool AdditionalDeductionEntry::overlaps(const AdditionalDeductionEntry &other) const
{
    // An open end counts as the latest possible month. Two closed ranges share a month exactly
    // when each starts no later than the other ends.
    const int end = to ? to->key() : INT_MAX;
    const int otherEnd = other.to ? other.to->key() : INT_MAX;
    return from.key() <= otherEnd && other.from.key() <= end;
}

Money DeductionTotal(const DeductionAmounts &amounts)
{
    Money total;
    for (Money m : amounts) {
        total += m;
    }
    return total;
}

DeductionAmounts CumulatedDeductions(const QList<AdditionalDeductionEntry> &entries, int year,
                                     int month)
{
    DeductionAmounts sums{};
    const int first = PeriodMonth{year, 1}.key();
    const int last = PeriodMonth{year, month}.key();
    for (const AdditionalDeductionEntry &e : entries) {
        // Each entry is clipped to January through `month`. For example, an open entry of 1,000
        // from 2025-11, asked for at 2026-03, counts 3 months and adds 3,000. An entry starting
        // after the month or ending before January leaves begin above end and adds nothing.
        const int begin = std::max(first, e.from.key());
        const int end = std::min(last, e.to ? e.to->key() : last);
        if (begin <= end) {
            sums[std::size_t(e.kind)] += e.monthly * Money::fromYuan(end - begin + 1);
        }
    }
    return sums;
}

DeductionCheckResult CheckAdditionalDeduction(const AdditionalDeductionEntry &entry,
                                              const QList<AdditionalDeductionEntry> &others)
{
    const QString kind = DeductionKindName(entry.kind);
    const Money ceiling = DeductionCeiling(entry.kind);
    if (entry.monthly <= Money()) {
        return refuse(DeductionCheck::AmountNotPositive, QStringLiteral("每月扣除金额必须大于0！"));
    }
    if (entry.monthly > ceiling) {
        return refuse(DeductionCheck::AboveCeiling,
                      QStringLiteral("%1每月扣除不能超过%2元！").arg(kind, FormatMoney(ceiling)));
    }
    if (entry.to && entry.to->key() < entry.from.key()) {
        return refuse(DeductionCheck::ToBeforeFrom, QStringLiteral("截止月份不能早于起始月份！"));
    }
    for (const AdditionalDeductionEntry &o : others) {
        // Only a loan against a rent clashes; two entries of the same housing kind go to the
        // ceiling check below. Matching ids are skipped so the entry is never compared with its
        // own stored copy.
        if (o.id != entry.id && isHousing(o.kind) && isHousing(entry.kind) &&
            o.kind != entry.kind && o.overlaps(entry)) {
            // Overlapping ranges first share the later of their two starts. A loan from 2026-01
            // and a rent from 2026-04 are therefore reported at 2026-04.
            const PeriodMonth shared = entry.from.key() >= o.from.key() ? entry.from : o.from;
            return refuse(DeductionCheck::LoanWithRent,
                          QStringLiteral("住房贷款利息和住房租金不能在同一月份扣除（%1）！")
                              .arg(shared.text()));
        }
    }
    if (IsPerChild(entry.kind)) {
        return {};
    }
    // The kind's entries together may not pass the ceiling in any month. The sum changes only
    // where an entry begins, so those months are the ones to look at.
    QList<AdditionalDeductionEntry> sameKind{entry};
    for (const AdditionalDeductionEntry &o : others) {
        if (o.id != entry.id && o.kind == entry.kind && o.overlaps(entry)) {
            sameKind << o;
        }
    }
    for (const AdditionalDeductionEntry &start : sameKind) {
        if (!start.overlaps(entry)) {
            continue;
        }
        // Starts are clamped to the entry's first month. For example, elderly care of 2,000 from
        // 2026-01 beside another of 1,500 from 2026-06 sums 3,500 at 2026-06. That is above 3,000,
        // so the entry is refused naming 2026-06.
        const PeriodMonth at = start.from.key() >= entry.from.key() ? start.from : entry.from;
        Money sum;
        for (const AdditionalDeductionEntry &e : sameKind) {
            if (e.inForce(at.year, at.month)) {
                sum += e.monthly;
            }
        }
        if (sum > ceiling) {
            return refuse(DeductionCheck::KindAboveCeiling,
                          QStringLiteral("%1在%2的每月扣除合计不能超过%3元！")
                              .arg(kind, at.text(), FormatMoney(ceiling)));
        }
    }
    return {};
}
