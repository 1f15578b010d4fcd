#include "payroll/YearToDateStore.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageSheetLayout.h"

#include <QMap>

namespace {

// The sum of one group's columns on the wage row `w` ("0" for an empty group).
QString groupSum(const WageSheetLayout &layout, ItemGroup group, const QStringList &have)
{
    QStringList terms;
    for (const QString &name : layout.groupNames(group)) {
        if (ContainsColumn(have, name)) {
            terms << QStringLiteral("coalesce(w.%1, 0)").arg(QuoteIdent(name));
        }
    }
    return terms.isEmpty() ? QStringLiteral("0") : u'(' + terms.join(QStringLiteral(" + ")) + u')';
}

struct MonthExpressions
{
    QString income;  // S1 + S2 - S3
    QString taxFree; // S2
    QString special; // S5
};

MonthExpressions expressionsOf(const WageSheetLayout &layout, const QStringList &have)
{
    const QString s1 = groupSum(layout, ItemGroup::Taxable, have);
    const QString s2 = groupSum(layout, ItemGroup::TaxFree, have);
    const QString s3 = groupSum(layout, ItemGroup::PreTax, have);
    return {s1 + QStringLiteral(" + ") + s2 + QStringLiteral(" - ") + s3, s2,
            groupSum(layout, ItemGroup::Exempt, have)};
}

// SQL text with its bound values, put together in the order the text reads.
struct Piece
{
    QString sql;
    QVariantList params;
    Piece &operator<<(const Piece &o)
    {
        sql += o.sql;
        params += o.params;
        return *this;
    }
    Piece &operator<<(const QString &text)
    {
        sql += text;
        return *this;
    }
};

Piece bound(const QString &sql, const QVariantList &params)
{
    return {sql, params};
}

// CASE over the month of the row, one branch per month.
Piece byMonth(const QMap<int, MonthExpressions> &months, QString MonthExpressions::*part)
{
    if (months.isEmpty()) {
        return {QStringLiteral("0"), {}};
    }
    Piece p{QStringLiteral("(case w.WageMonth"), {}};
    for (auto it = months.constBegin(); it != months.constEnd(); ++it) {
        p << bound(QStringLiteral(" when ? then ") + it.value().*part, {it.key()});
    }
    return p << QStringLiteral(" else 0 end)");
}

} // namespace

std::optional<QHash<QString, YearToDateRow>> YearToDateStore::read(int year, int month,
                                                                   bool withMonth)
{
    const int last = withMonth ? month : month - 1;
    // Each posted month counts its items the way it was posted (its snapshot); a month without
    // one (made before snapshots) the catalogue's items in use.
    const QStringList have = m_db.columns(QStringLiteral("Wage"));
    WageItemStore items(m_db);
    const auto inUse = items.itemsInUse();
    if (!inUse) {
        return std::nullopt;
    }
    QMap<int, MonthExpressions> months;
    for (int m = 1; m <= last; ++m) {
        const auto snapshot = items.snapshot(year, m);
        if (!snapshot) {
            return std::nullopt;
        }
        months.insert(m, expressionsOf(WageSheetLayout(snapshot->isEmpty() ? *inUse : *snapshot),
                                       have));
    }
    const QString merged =
        QStringLiteral("(case when b.WageID is null then 0 else coalesce(w.%1, 0) end)")
            .arg(QuoteIdent(WageText::BonusTaxType));

    const Piece income = byMonth(months, &MonthExpressions::income);
    const Piece taxFree = byMonth(months, &MonthExpressions::taxFree);
    const Piece special = byMonth(months, &MonthExpressions::special);
    const QString backPayType = QStringLiteral("补发工资");

    Piece sql{QStringLiteral("select EmpId, sum(Income), sum(TaxFree), sum(Special), "
                             "sum(Withheld), sum(Bonuses), sum(AtIncome), sum(AtTaxFree), "
                             "sum(AtSpecial) from ("),
              {}};
    // The posted sheets: before the month, and the month itself for back pay.
    sql << bound(QStringLiteral("select w.EmpId as EmpId, case when w.WageMonth < ? then "), {month})
        << income << QStringLiteral(" + ") << merged
        << bound(QStringLiteral(" else 0 end as Income, case when w.WageMonth < ? then "), {month})
        << taxFree
        << bound(QStringLiteral(" else 0 end as TaxFree, case when w.WageMonth < ? then "), {month})
        << special
        << bound(QStringLiteral(" else 0 end as Special, 0 as Withheld, 0 as Bonuses, "
                                "case when w.WageMonth = ? then "),
                 {month})
        << income << QStringLiteral(" + ") << merged
        << bound(QStringLiteral(" else 0 end as AtIncome, case when w.WageMonth = ? then "),
                 {month})
        << taxFree
        << bound(QStringLiteral(" else 0 end as AtTaxFree, case when w.WageMonth = ? then "),
                 {month})
        << special
        << bound(QStringLiteral(" else 0 end as AtSpecial from Wage w left join "
                                "WageBonusMerged b on b.WageID = w.WageID where w.WageYear = ? "
                                "and w.WageMonth <= ? and w.WageState = ?"),
                 {year, last, WageText::Posted});
    // Back pay paid this year is income of the month it is paid in.
    sql << bound(QStringLiteral(" union all select EmpId, case when CurrMonth < ? then "
                                "ReissueMoney else 0 end, 0, 0, 0, 0, case when CurrMonth = ? "
                                "then ReissueMoney else 0 end, 0, 0 from ReissueMonth where "
                                "CurrYear = ? and CurrMonth <= ?"),
                 {month, month, year, last});
    // What was withheld on wages and back pay, and the bonuses taxed on their own.
    sql << bound(QStringLiteral(" union all select EmpId, 0, 0, 0, case when TaxType in (?, ?) "
                                "then TaxMoney else 0 end, case when TaxType = ? then 1 else 0 "
                                "end, 0, 0, 0 from TaxIncome where TaxYear = ? and TaxMonth < ? and "
                                "TaxType in (?, ?, ?)"),
                 {WageText::WageTaxType, backPayType, WageText::BonusTaxType, year, month,
                  WageText::WageTaxType, backPayType, WageText::BonusTaxType});
    sql << QStringLiteral(") t group by EmpId");
    Statement st = m_db.prepare(sql.sql);
    const QVariantList &params = sql.params;
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    QHash<QString, YearToDateRow> rows;
    while (st.next()) {
        YearToDateRow r;
        r.beforeMonth.income = Money::fromRaw(st.int64(1));
        r.beforeMonth.taxFree = Money::fromRaw(st.int64(2));
        r.beforeMonth.special = Money::fromRaw(st.int64(3));
        r.beforeMonth.withheld = Money::fromRaw(st.int64(4));
        r.beforeMonth.separateBonusTaken = st.int64(5) > 0;
        r.atMonth.income = Money::fromRaw(st.int64(6));
        r.atMonth.taxFree = Money::fromRaw(st.int64(7));
        r.atMonth.special = Money::fromRaw(st.int64(8));
        YearToDateRow &sum = rows[EmpCodeKey(st.text(0))];
        sum.beforeMonth += r.beforeMonth;
        sum.atMonth += r.atMonth;
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}
