#include "payroll/YearToDateStore.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageItemStore.h"
#include "payroll/WageSheetLayout.h"

#include <QMap>
#include <QPair>

#include <algorithm>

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
const QString &kSumTable = Schema::kYearToDateSums;
const QString &kStateTable = Schema::kYearToDateState;
const QString kBackPayTaxType = QStringLiteral("补发工资");

QString literal(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

struct Watched
{
    QString table;
    QStringList events; // the writes a trigger watches
    QString when;       // the rows that count, "%1" standing for new or old
    QString year;       // the row's year and month columns
    QString month;
};

// Rows of the ledger and of back pay are only ever added by the postings, which keep or forget
// the sums themselves: a trigger on adding them (or on writing wage rows, which every sheet
// does) would cost every such statement a statement journal. Changing or removing them, and
// the items of a month, is watched.
QList<Watched> watchedTables()
{
    const QString types = literal(WageText::WageTaxType) + QStringLiteral(", ") +
                          literal(kBackPayTaxType) + QStringLiteral(", ") +
                          literal(WageText::BonusTaxType);
    const QStringList changes{QStringLiteral("Update"), QStringLiteral("Delete")};
    return {
        {QStringLiteral("TaxIncome"), changes, QStringLiteral("%1.TaxType in (") + types + u')',
         QStringLiteral("TaxYear"), QStringLiteral("TaxMonth")},
        {QStringLiteral("ReissueMonth"), changes, QString(), QStringLiteral("CurrYear"),
         QStringLiteral("CurrMonth")},
        // A month's items say which columns are its income.
        {QStringLiteral("WageItem"),
         {QStringLiteral("Insert"), QStringLiteral("Update"), QStringLiteral("Delete")},
         QString(), QStringLiteral("ItemYear"), QStringLiteral("ItemMonth")},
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
        for (const QString &event : w.events) {
            QStringList rows;
            if (event != QLatin1String("Insert")) {
                rows << QStringLiteral("old");
            }
            if (event != QLatin1String("Delete")) {
                rows << QStringLiteral("new");
            }
            QStringList when;
            QString body;
            for (const QString &row : rows) {
                if (!w.when.isEmpty()) {
                    when << w.when.arg(row);
                }
                body += forget(row, w);
            }
            all.append({QStringLiteral("YearToDate_%1_%2").arg(w.table, event),
                        QStringLiteral("AFTER %1 ON %2%3 BEGIN %4END")
                            .arg(event.toUpper(), QuoteIdent(w.table),
                                 when.isEmpty() ? QString()
                                                : QStringLiteral(" WHEN ") +
                                                      when.join(QStringLiteral(" OR ")),
                                 body)});
        }
    }
    // A merged bonus counts as the income of its posted row.
    const QString merged = QStringLiteral(
        "DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM Wage w WHERE w.WageID = %2.WageID AND "
        "w.WageState = %3 AND w.WageYear = %1.TaxYear AND w.WageMonth <= %1.ThroughMonth); ");
    const QString posted = literal(WageText::Posted);
    const QString state = QuoteIdent(kStateTable);
    all.append({QStringLiteral("YearToDate_WageBonusMerged_Insert"),
                QStringLiteral("AFTER INSERT ON WageBonusMerged BEGIN ") +
                    merged.arg(state, QStringLiteral("new"), posted) + QStringLiteral("END")});
    all.append({QStringLiteral("YearToDate_WageBonusMerged_Update"),
                QStringLiteral("AFTER UPDATE ON WageBonusMerged BEGIN ") +
                    merged.arg(state, QStringLiteral("old"), posted) +
                    merged.arg(state, QStringLiteral("new"), posted) + QStringLiteral("END")});
    all.append({QStringLiteral("YearToDate_WageBonusMerged_Delete"),
                QStringLiteral("AFTER DELETE ON WageBonusMerged BEGIN ") +
                    merged.arg(state, QStringLiteral("old"), posted) + QStringLiteral("END")});
    // Months posted before items were kept per month count the catalogue's items in use.
    for (const QString &event :
         {QStringLiteral("Insert"), QStringLiteral("Update"), QStringLiteral("Delete")}) {
        all.append({QStringLiteral("YearToDate_Dict_Item_") + event,
                    QStringLiteral("AFTER %1 ON Dict_Item BEGIN DELETE FROM %2; END")
                        .arg(event.toUpper(), state)});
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
                                  "INTEGER NOT NULL, PRIMARY KEY (TaxYear, EmpId)) WITHOUT ROWID")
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

bool YearToDateStore::forget(int year, int month)
{
    if (m_db.isServer() || !m_db.tableExists(kStateTable)) {
        return true;
    }
    return m_db.exec(QStringLiteral("delete from %1 where TaxYear = ? and ThroughMonth >= ?")
                         .arg(QuoteIdent(kStateTable)),
                     {year, month});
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
    auto sums = from > 1 ? read(year, from)
                         : std::optional<QHash<QString, YearToDateRow>>(QHash<QString, YearToDateRow>());
    const auto added = sums ? readRows(year, from, month + 1, false) : std::nullopt;
    if (!added) {
        return false;
    }
    for (auto it = added->constBegin(); it != added->constEnd(); ++it) {
        (*sums)[it.key()].beforeMonth += it.value().beforeMonth;
    }
    QHash<QString, YearToDate> all;
    all.reserve(sums->size());
    for (auto it = sums->constBegin(); it != sums->constEnd(); ++it) {
        all.insert(it.key(), it.value().beforeMonth);
    }
    return write(year, month, all);
}

bool YearToDateStore::remember(int year, int month, const QHash<QString, YearToDate> &before,
                               const QHash<QString, YearToDate> &added)
{
    if (m_db.isServer()) {
        return true;
    }
    if (!ensureTables()) {
        return false;
    }
    QHash<QString, YearToDate> through = before;
    for (auto it = added.constBegin(); it != added.constEnd(); ++it) {
        through[it.key()] += it.value();
    }
    return write(year, month, through);
}

std::optional<bool> YearToDateStore::monthIsOneSheet(int year, int month, int run)
{
    // Back pay paid in the month (its rows and its ledger rows), and sheets of other runs.
    const QList<QPair<QString, QVariantList>> probes{
        {QStringLiteral("select 1 from ReissueMonth where CurrYear = ? and CurrMonth = ? limit 1"),
         {year, month}},
        {QStringLiteral("select 1 from TaxIncome where TaxYear = ? and TaxMonth = ? and "
                        "TaxType = ? limit 1"),
         {year, month, kBackPayTaxType}},
        {QStringLiteral("select 1 from Wage where WageYear = ? and WageMonth = ? and "
                        "WageTimes < ? limit 1"),
         {year, month, run}},
        {QStringLiteral("select 1 from Wage where WageYear = ? and WageMonth = ? and "
                        "WageTimes > ? limit 1"),
         {year, month, run}}};
    for (const auto &[sql, params] : probes) {
        const auto r = m_db.query(sql, params);
        if (!r) {
            return std::nullopt;
        }
        if (!r->isEmpty()) {
            return false;
        }
    }
    return true;
}

bool YearToDateStore::write(int year, int month, const QHash<QString, YearToDate> &sums)
{
    // Written anew in plain inserts: replacing rows one by one would give every statement a
    // statement journal, each page of it enciphered.
    const QString sumTable = QuoteIdent(kSumTable);
    if (!m_db.exec(QStringLiteral("delete from %1 where TaxYear = ?").arg(QuoteIdent(kStateTable)),
                   {year}) ||
        !m_db.exec(QStringLiteral("delete from %1 where TaxYear = ?").arg(sumTable), {year})) {
        return false;
    }
    Statement insert = m_db.prepare(
        QStringLiteral("insert into %1 (TaxYear, EmpId, Income, TaxFree, Special, Withheld, "
                       "Bonuses) values (?, ?, ?, ?, ?, ?, ?)")
            .arg(sumTable));
    if (!insert.isValid()) {
        return false;
    }
    // In the order of the key, so that the table grows at its end.
    QStringList codes = sums.keys();
    std::sort(codes.begin(), codes.end());
    for (const QString &code : codes) {
        const YearToDate &r = sums[code];
        if (!insert.bindAll({year, code, qint64(r.income.raw()), qint64(r.taxFree.raw()),
                             qint64(r.special.raw()), qint64(r.withheld.raw()),
                             r.separateBonusTaken ? 1 : 0}) ||
            !insert.exec()) {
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
    const QString &backPayType = kBackPayTaxType;

    // Added up here rather than grouped by the engine: grouping sorts every row first.
    Piece sql;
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
    Statement st = m_db.prepare(sql.sql);
    const QVariantList &params = sql.params;
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    QHash<QString, YearToDateRow> byCode; // by the code as written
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
        if (st.isNull(0)) {
            continue; // no employee's code equals NULL
        }
        YearToDateRow &sum = byCode[st.text(0)];
        sum.beforeMonth += r.beforeMonth;
        sum.atMonth += r.atMonth;
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    QHash<QString, YearToDateRow> rows;
    rows.reserve(byCode.size());
    for (auto it = byCode.constBegin(); it != byCode.constEnd(); ++it) {
        YearToDateRow &sum = rows[EmpCodeKey(it.key())];
        sum.beforeMonth += it.value().beforeMonth;
        sum.atMonth += it.value().atMonth;
    }
    return rows;
}
