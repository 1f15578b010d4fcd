/*
 * Loads the rate tables from TaxRate into RateSets held by TaxRates, one for each Kind. load
 * builds a query for each kind, and readSet turns its rows into a loaded RateSet; bracket and
 * netBracket then rely on the rows being in ascending levelLow order. The Load and Reload helpers
 * run load over groups of kinds, show each failure's message and report whether every kind loaded.
 * LoadEveryTaxRateSet also checks the schema version.
 */
#include "tax/TaxRates.h"

#include "base/MessageService.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "tax/TaxTexts.h"

namespace {

// Seven columns, with a trailing space so that a where clause can be appended. Column 6 is
// BaseMoney.
const char *const kColumns = "select levelLow, LevelHigh, NoLevelLow, NoLevelHigh, LevelRate, "
                             "QuickDeduct, BaseMoney from TaxRate ";

std::optional<RateSet> readSet(Database &db, const QString &sql, const QVariantList &params,
                               bool withType)
{
    const auto result = db.query(sql, params);
    if (!result) {
        return std::nullopt;
    }
    QList<RateRow> rows;
    rows.reserve(result->rowCount());
    for (int r = 0; r < result->rowCount(); ++r) {
        RateRow row;
        row.levelLow = result->money(r, 0);
        row.LevelHigh = result->money(r, 1);
        row.NoLevelLow = result->money(r, 2);
        row.NoLevelHigh = result->money(r, 3);
        row.LevelRate = result->money(r, 4);
        row.QuickDeduct = result->money(r, 5);
        // The Other query adds TaxType before BaseMoney, which moves BaseMoney to column 7.
        if (withType) {
            row.TaxType = result->text(r, 6);
            row.BaseMoney = result->money(r, 7);
        } else {
            row.BaseMoney = result->money(r, 6);
        }
        rows.append(row);
    }
    // A query that succeeds with no rows still gives a loaded, empty set.
    return RateSet::loadedWith(std::move(rows));
}

} // namespace

RateSet RateSet::loadedWith(QList<RateRow> rows)
{
    RateSet s;
    s.m_loaded = true;
    s.m_rows = std::move(rows);
    return s;
}

std::optional<RateRow> RateSet::first() const
{
    if (m_rows.isEmpty()) {
        return std::nullopt;
    }
    return m_rows.first();
}

Money RateSet::baseMoney() const
{
    // BaseMoney is read from the first row only. An empty set gives a default Money.
    return m_rows.isEmpty() ? Money() : m_rows.first().BaseMoney;
}

std::optional<RateRow> RateSet::bracket(Money amount) const
{
    std::optional<RateRow> found;
    for (const RateRow &row : m_rows) {
        // The rows are in ascending levelLow order, so the last row whose bound is below the
        // amount is its band. Example: with lows 0, 36,000 and 144,000, an amount of 36,000 falls
        // in the first band and 36,000.01 in the second. An amount of 0 or less matches no band.
        if (row.levelLow < amount) {
            found = row;
        }
    }
    return found;
}

std::optional<RateRow> RateSet::netBracket(Money amount) const
{
    std::optional<RateRow> found;
    for (const RateRow &row : m_rows) {
        // The same search as bracket, on the NoLevelLow column.
        if (row.NoLevelLow < amount) {
            found = row;
        }
    }
    return found;
}

RateSet RateSet::ofType(const QString &taxType) const
{
    RateSet s;
    // The loaded flag is copied, so filtering a loaded set that has no rows of that type gives a
    // loaded, empty set.
    s.m_loaded = m_loaded;
    for (const RateRow &row : m_rows) {
        if (row.TaxType == taxType) {
            s.m_rows.append(row);
        }
    }
    return s;
}

const RateSet &TaxRates::wageFor(const QString &empType) const
{
    // Any text other than the Chinese staff type reads the foreign set.
    return empType == TaxText::chinese() ? wage() : foreign();
}

QString TaxRates::failureMessage(Kind kind)
{
    switch (kind) {
    case Kind::Wage:
        return QStringLiteral("获取中方工资薪金税率错误！");
    case Kind::Foreign:
        return QStringLiteral("获取外方工资薪金税率错误！");
    case Kind::Contract:
        return QStringLiteral("获取税前承包经营收入税率错误！");
    case Kind::Service:
        return QStringLiteral("获取劳务报酬收入税率错误！");
    case Kind::NetService:
        return QStringLiteral("获取不含税劳务报酬收入税率错误！");
    case Kind::Other:
        return QStringLiteral("获取其他税率错误！");
    case Kind::Annual:
        return QStringLiteral("获取综合所得年度税率表错误！");
    case Kind::Monthly:
        return QStringLiteral("获取综合所得月度税率表错误！");
    case Kind::ServicePrepay:
        return QStringLiteral("获取劳务报酬预扣率表错误！");
    case Kind::Business:
        return QStringLiteral("获取经营所得税率表错误！");
    }
    // Returns an empty message for a value outside the enumerators.
    return {};
}

bool TaxRates::load(Kind kind, Database &db)
{
    std::optional<RateSet> loaded;
    const QString byType = QString::fromLatin1(kColumns)
                           + QStringLiteral("where TaxType = ? and EmpType = ? order by levelLow, rowid");
    switch (kind) {
    case Kind::Wage:
        loaded = readSet(db, byType, {TaxText::wageTax(), TaxText::chinese()}, false);
        break;
    case Kind::Foreign:
        loaded = readSet(db, byType, {TaxText::wageTax(), TaxText::foreign()}, false);
        break;
    case Kind::Contract:
        // Apart from wages, a table's EmpType repeats its TaxType, so the same text fills both
        // parameters.
        loaded = readSet(db, byType, {TaxText::contract(), TaxText::contract()}, false);
        break;
    case Kind::Service:
        loaded = readSet(db, byType, {TaxText::service(), TaxText::service()}, false);
        break;
    case Kind::NetService:
        loaded = readSet(db, byType, {TaxText::netService(), TaxText::netService()}, false);
        break;
    case Kind::Other:
        loaded = readSet(db,
                         QStringLiteral("select levelLow, LevelHigh, NoLevelLow, NoLevelHigh, "
                                        "LevelRate, QuickDeduct, TaxType, BaseMoney from TaxRate "
                                        "where TaxType in (?, ?, ?, ?) order by levelLow, rowid"),
                         {TaxText::royalty(), TaxText::royaltyReduction(),
                          TaxText::franchiseLease(), TaxText::interest()},
                         true);
        break;
    case Kind::Annual:
        loaded = readSet(db, byType, {TaxText::annualTable(), TaxText::annualTable()}, false);
        break;
    case Kind::Monthly:
        loaded = readSet(db, byType, {TaxText::monthlyTable(), TaxText::monthlyTable()}, false);
        break;
    case Kind::ServicePrepay:
        loaded = readSet(db, byType,
                         {TaxText::servicePrepayTable(), TaxText::servicePrepayTable()}, false);
        break;
    case Kind::Business:
        loaded = readSet(db, byType, {TaxText::businessTable(), TaxText::businessTable()}, false);
        break;
    }
    // A today's-law table with no rows counts as a failure, while an empty delivered table still
    // loads.
    if (loaded && isTodaysLaw(kind) && loaded->isEmpty()) {
        loaded.reset();
    }
    // A failed load replaces the kind's set with an unloaded one, so stale rows from an earlier
    // load are not kept.
    m_sets[std::size_t(kind)] = loaded ? std::move(*loaded) : RateSet();
    return loaded.has_value();
}

bool TaxRates::LoadWageTaxRates(Database &db) { return load(Kind::Wage, db); }
bool TaxRates::LoadForeignTaxRates(Database &db) { return load(Kind::Foreign, db); }
bool TaxRates::LoadContractTaxRates(Database &db) { return load(Kind::Contract, db); }
bool TaxRates::LoadServiceTaxRates(Database &db) { return load(Kind::Service, db); }
bool TaxRates::LoadNetServiceTaxRates(Database &db) { return load(Kind::NetService, db); }
bool TaxRates::LoadOtherTaxRates(Database &db) { return load(Kind::Other, db); }

namespace {

bool loadKinds(Database &db, TaxRates &rates, MessageService &messages, int first, int end)
{
    bool all = true;
    // Loading goes on after a failure, so each failing kind shows its own message. Kinds are taken
    // by enum value from first up to end − 1.
    for (int k = first; k < end; ++k) {
        const auto kind = TaxRates::Kind(k);
        if (!rates.load(kind, db)) {
            messages.showError(TaxRates::failureMessage(kind));
            all = false;
        }
    }
    return all;
}

} // namespace

bool LoadAllTaxRates(Database &db, TaxRates &rates, MessageService &messages)
{
    return loadKinds(db, rates, messages, 0, TaxRates::kDeliveredKindCount);
}

bool LoadTodaysLawRates(Database &db, TaxRates &rates, MessageService &messages)
{
    return loadKinds(db, rates, messages, TaxRates::kDeliveredKindCount, TaxRates::kKindCount);
}

bool LoadEveryTaxRateSet(Database &db, TaxRates &rates, MessageService &messages)
{
    const bool delivered = LoadAllTaxRates(db, rates, messages);
    // Below kTodaysLawVersion, the today's-law tables are not tried and only the delivered result
    // counts.
    if (db.userVersion() < Schema::kTodaysLawVersion) {
        return delivered;
    }
    // The today's-law call comes first in the &&, so it runs even when the delivered kinds failed.
    return LoadTodaysLawRates(db, rates, messages) && delivered;
}

bool ReloadWageTaxRates(Database &db, TaxRates &rates, MessageService &messages)
{
    bool all = true;
    // Only the two wage sets are reloaded, each failure with its own message.
    for (const auto kind : {TaxRates::Kind::Wage, TaxRates::Kind::Foreign}) {
        if (!rates.load(kind, db)) {
            messages.showError(TaxRates::failureMessage(kind));
            all = false;
        }
    }
    return all;
}

bool ReloadComprehensiveTables(Database &db, TaxRates &rates, MessageService &messages)
{
    // Loads the kinds whose enum values run from Annual through Monthly inclusive.
    return loadKinds(db, rates, messages, int(TaxRates::Kind::Annual),
                     int(TaxRates::Kind::Monthly) + 1);
}
