#include "payroll/YearToDateStore.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageSheetLayout.h"

#include <QMap>
#include <QPair>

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

// The kept sums and the triggers that forget them. A trigger forgets the year of a row written
// when the sums include its month; posting the next month therefore leaves them standing.
const QString kSumTable = QStringLiteral("YearToDateSum");
const QString kStateTable = QStringLiteral("YearToDateState");

QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

struct Watched
{
    QString table;
    QString when;  // the rows that count, "%1" standing for new or old
    QString year;  // the row's year and month columns
    QString month;
};

QList<Watched> watchedTables()
{
    const QString posted = literal(WageText::Posted);
    const QString types = literal(WageText::WageTaxType) + QStringLiteral(", ") +
                          literal(QStringLiteral("补发工资")) + QStringLiteral(", ") +
                          literal(WageText::BonusTaxType);
    return {
        {QStringLiteral("Wage"), QStringLiteral("%1.WageState = ") + posted,
         QStringLiteral("WageYear"), QStringLiteral("WageMonth")},
        {QStringLiteral("TaxIncome"), QStringLiteral("%1.TaxType in (") + types + u')',
         QStringLiteral("TaxYear"), QStringLiteral("TaxMonth")},
        {QStringLiteral("ReissueMonth"), QString(), QStringLiteral("CurrYear"),
         QStringLiteral("CurrMonth")},
        // A month's items say which columns are its income.
        {QStringLiteral("WageItem"), QString(), QStringLiteral("ItemYear"),
         QStringLiteral("ItemMonth")},
    };
}

// Every trigger the kept sums rely on, by name.
QList<QPair<QString, QString>> triggers()
{
    QList<QPair<QString, QString>> all;
    const auto forget = [](const QString &row, const Watched &w) {
        return QStringLiteral("DELETE FROM %1 WHERE TaxYear = %2.%3 AND ThroughMonth >= %2.%4; ")
            .arg(QuoteIdent(kStateTable), row, QuoteIdent(w.year), QuoteIdent(w.month));
    };
    for (const Watched &w : watchedTables()) {
        const QString table = QuoteIdent(w.table);
        const QString name = QStringLiteral("YearToDate_") + w.table;
        const auto when = [&](const QString &rows) {
            if (w.when.isEmpty()) {
                return QString();
            }
            QStringList parts;
            for (const QString &row : rows.split(u' ')) {
                parts << w.when.arg(row);
            }
            return QStringLiteral(" WHEN ") + parts.join(QStringLiteral(" OR "));
        };
        all.append({name + QStringLiteral("_Insert"),
                    QStringLiteral("AFTER INSERT ON ") + table + when(QStringLiteral("new")) +
                        QStringLiteral(" BEGIN ") + forget(QStringLiteral("new"), w) +
                        QStringLiteral("END")});
        all.append({name + QStringLiteral("_Update"),
                    QStringLiteral("AFTER UPDATE ON ") + table +
                        when(QStringLiteral("old new")) + QStringLiteral(" BEGIN ") +
                        forget(QStringLiteral("old"), w) + forget(QStringLiteral("new"), w) +
                        QStringLiteral("END")});
        all.append({name + QStringLiteral("_Delete"),
                    QStringLiteral("AFTER DELETE ON ") + table + when(QStringLiteral("old")) +
                        QStringLiteral(" BEGIN ") + forget(QStringLiteral("old"), w) +
                        QStringLiteral("END")});
    }
    // A merged bonus counts as the income of its posted row.
    const QString merged = QStringLiteral(
        "DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM Wage w WHERE w.WageID = %2.WageID AND "
        "w.WageState = %3 AND w.WageYear = %1.TaxYear AND w.WageMonth <= %1.ThroughMonth); ");
    const QString posted = literal(WageText::Posted);
    all.append({QStringLiteral("YearToDate_WageBonusMerged_Insert"),
                QStringLiteral("AFTER INSERT ON WageBonusMerged BEGIN ") +
                    merged.arg(QuoteIdent(kStateTable), QStringLiteral("new"), posted) +
                    QStringLiteral("END")});
    all.append({QStringLiteral("YearToDate_WageBonusMerged_Update"),
                QStringLiteral("AFTER UPDATE ON WageBonusMerged BEGIN ") +
                    merged.arg(QuoteIdent(kStateTable), QStringLiteral("old"), posted) +
                    merged.arg(QuoteIdent(kStateTable), QStringLiteral("new"), posted) +
                    QStringLiteral("END")});
    all.append({QStringLiteral("YearToDate_WageBonusMerged_Delete"),
                QStringLiteral("AFTER DELETE ON WageBonusMerged BEGIN ") +
                    merged.arg(QuoteIdent(kStateTable), QStringLiteral("old"), posted) +
                    QStringLiteral("END")});
    // Months posted before items were kept per month count the catalogue's items in use.
    for (const char *op : {"INSERT", "UPDATE", "DELETE"}) {
        const QString o = QString::fromLatin1(op);
        all.append({QStringLiteral("YearToDate_Dict_Item_") + o.at(0) + o.mid(1).toLower(),
                    QStringLiteral("AFTER %1 ON Dict_Item BEGIN DELETE FROM %2; END")
                        .arg(o, QuoteIdent(kStateTable))});
    }
    return all;
}

} // namespace

std::optional<QHash<QString, YearToDateRow>> YearToDateStore::read(int year, int month,
                                                                   bool withMonth)
{
    const auto through = withMonth ? std::nullopt : rememberedThrough(year);
    if (!through || *through > month - 1) {
        return readRows(year, 1, month, withMonth);
    }
    // The kept sums, and the months after them read from their rows.
    Statement st = m_db.prepare(
        QStringLiteral("select EmpId, Income, TaxFree, Special, Withheld, Bonuses from %1 where "
                       "TaxYear = ?")
            .arg(QuoteIdent(kSumTable)));
    if (!st.isValid() || !st.bindAll({year})) {
        return std::nullopt;
    }
    QHash<QString, YearToDateRow> rows;
    while (st.next()) {
        YearToDateRow &sum = rows[EmpCodeKey(st.text(0))];
        YearToDate r;
        r.income = Money::fromRaw(st.int64(1));
        r.taxFree = Money::fromRaw(st.int64(2));
        r.special = Money::fromRaw(st.int64(3));
        r.withheld = Money::fromRaw(st.int64(4));
        r.separateBonusTaken = st.int64(5) > 0;
        sum.beforeMonth += r;
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    if (*through < month - 1) {
        const auto later = readRows(year, *through + 1, month, false);
        if (!later) {
            return std::nullopt;
        }
        for (auto it = later->constBegin(); it != later->constEnd(); ++it) {
            rows[it.key()].beforeMonth += it.value().beforeMonth;
        }
    }
    return rows;
}

std::optional<int> YearToDateStore::rememberedThrough(int year)
{
    if (m_db.isServer()) {
        return std::nullopt;
    }
    const auto all = triggers();
    QStringList names;
    QVariantList params;
    for (const auto &[name, body] : all) {
        names << QStringLiteral("?");
        params << name;
    }
    const auto present = m_db.scalar(QStringLiteral("select count(*) from sqlite_master where "
                                                    "type = 'trigger' and name in (") +
                                         names.join(u',') + u')',
                                     params);
    if (!present || present->toInt() != all.size()) {
        return std::nullopt;
    }
    const auto through = m_db.scalar(
        QStringLiteral("select ThroughMonth from %1 where TaxYear = ?").arg(QuoteIdent(kStateTable)),
        {year});
    if (!through || !through->isValid() || through->isNull()) {
        return std::nullopt;
    }
    return through->toInt();
}

bool YearToDateStore::ensureTables()
{
    if (!m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TaxYear INTEGER NOT NULL, "
                                  "EmpId TEXT NOT NULL, Income MONEY NOT NULL, TaxFree MONEY NOT "
                                  "NULL, Special MONEY NOT NULL, Withheld MONEY NOT NULL, Bonuses "
                                  "INTEGER NOT NULL, PRIMARY KEY (TaxYear, EmpId))")
                       .arg(QuoteIdent(kSumTable))) ||
        !m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TaxYear INTEGER NOT NULL "
                                  "PRIMARY KEY, ThroughMonth INTEGER NOT NULL)")
                       .arg(QuoteIdent(kStateTable)))) {
        return false;
    }
    for (const auto &[name, body] : triggers()) {
        if (!m_db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + QuoteIdent(name) +
                       u' ' + body)) {
            return false;
        }
    }
    return true;
}

bool YearToDateStore::remember(int year, int month)
{
    if (m_db.isServer()) {
        return true;
    }
    // Without every trigger the sums may have missed a change: they are made again.
    const auto through = rememberedThrough(year);
    if (!ensureTables()) {
        return false;
    }
    const int from = through && *through < month ? *through + 1 : 1;
    if (from == 1 &&
        !m_db.exec(QStringLiteral("delete from %1 where TaxYear = ?").arg(QuoteIdent(kSumTable)),
                   {year})) {
        return false;
    }
    // Forgotten first: the writes below are to months the new sums will hold.
    if (!m_db.exec(QStringLiteral("delete from %1 where TaxYear = ?").arg(QuoteIdent(kStateTable)),
                   {year})) {
        return false;
    }
    auto sums = readRows(year, from, month + 1, false);
    if (!sums) {
        return false;
    }
    if (from > 1) {
        // The months added to what was kept, for the employees they have rows of.
        Statement kept = m_db.prepare(
            QStringLiteral("select EmpId, Income, TaxFree, Special, Withheld, Bonuses from %1 "
                           "where TaxYear = ?")
                .arg(QuoteIdent(kSumTable)));
        if (!kept.isValid() || !kept.bindAll({year})) {
            return false;
        }
        while (kept.next()) {
            const auto it = sums->find(kept.text(0));
            if (it == sums->end()) {
                continue;
            }
            YearToDate &r = it->beforeMonth;
            r.income += Money::fromRaw(kept.int64(1));
            r.taxFree += Money::fromRaw(kept.int64(2));
            r.special += Money::fromRaw(kept.int64(3));
            r.withheld += Money::fromRaw(kept.int64(4));
            r.separateBonusTaken = r.separateBonusTaken || kept.int64(5) > 0;
        }
        if (!kept.ok()) {
            return false;
        }
    }
    Statement write = m_db.prepare(
        QStringLiteral("insert or replace into %1 (TaxYear, EmpId, Income, TaxFree, Special, "
                       "Withheld, Bonuses) values (?, ?, ?, ?, ?, ?, ?)")
            .arg(QuoteIdent(kSumTable)));
    if (!write.isValid()) {
        return false;
    }
    for (auto it = sums->constBegin(); it != sums->constEnd(); ++it) {
        const YearToDate &r = it.value().beforeMonth;
        if (!write.bindAll({year, it.key(), qint64(r.income.raw()), qint64(r.taxFree.raw()),
                            qint64(r.special.raw()), qint64(r.withheld.raw()),
                            r.separateBonusTaken ? 1 : 0}) ||
            !write.exec()) {
            return false;
        }
    }
    return m_db.exec(QStringLiteral("insert into %1 (TaxYear, ThroughMonth) values (?, ?)")
                         .arg(QuoteIdent(kStateTable)),
                     {year, month});
}

std::optional<QHash<QString, YearToDateRow>> YearToDateStore::readRows(int year, int from,
                                                                       int month, bool withMonth)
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
    for (int m = from; m <= last; ++m) {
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
                                "and w.WageMonth >= ? and w.WageMonth <= ? and w.WageState = ?"),
                 {year, from, last, WageText::Posted});
    // Back pay paid this year is income of the month it is paid in.
    sql << bound(QStringLiteral(" union all select EmpId, case when CurrMonth < ? then "
                                "ReissueMoney else 0 end, 0, 0, 0, 0, case when CurrMonth = ? "
                                "then ReissueMoney else 0 end, 0, 0 from ReissueMonth where "
                                "CurrYear = ? and CurrMonth >= ? and CurrMonth <= ?"),
                 {month, month, year, from, last});
    // What was withheld on wages and back pay, and the bonuses taxed on their own.
    sql << bound(QStringLiteral(" union all select EmpId, 0, 0, 0, case when TaxType in (?, ?) "
                                "then TaxMoney else 0 end, case when TaxType = ? then 1 else 0 "
                                "end, 0, 0, 0 from TaxIncome where TaxYear = ? and TaxMonth >= ? and "
                                "TaxMonth < ? and TaxType in (?, ?, ?)"),
                 {WageText::WageTaxType, backPayType, WageText::BonusTaxType, year, from, month,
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
