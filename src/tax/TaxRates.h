#pragma once

#include "base/Money.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class Database;
class MessageService;

// One row of TaxRate as the tax routines see it. TaxType is filled only in the set that mixes
// several income types (royalties, franchise/lease, interest).
struct RateRow
{
    Money levelLow;
    Money LevelHigh;
    Money NoLevelLow;
    Money NoLevelHigh;
    Money LevelRate;
    Money QuickDeduct;
    Money BaseMoney;
    QString TaxType;
};

// One rate set, read once and never changed afterwards: rows ascending by levelLow. A set whose
// loading failed is "not loaded" and holds no rows; the routines refuse to compute from it, so a
// missing set can never pass for a set without brackets.
class RateSet
{
public:
    RateSet() = default; // not loaded
    static RateSet loadedWith(QList<RateRow> rows);

    bool isLoaded() const { return m_loaded; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QList<RateRow> &rows() const { return m_rows; }
    std::optional<RateRow> first() const;
    // The deduction of the set (BaseMoney of its first row); 0 when it has no rows.
    Money baseMoney() const;

    // The bracket of a pre-tax amount: the last row whose levelLow lies strictly below it, so an
    // amount equal to a lower bound belongs to the bracket below. Nothing when no row qualifies.
    std::optional<RateRow> bracket(Money amount) const;
    // The same on the after-tax bounds (NoLevelLow).
    std::optional<RateRow> netBracket(Money amount) const;
    // The rows of one income type, in the same order (for the mixed set).
    RateSet ofType(const QString &taxType) const;

private:
    bool m_loaded = false;
    QList<RateRow> m_rows;
};

// The rate sets of the run: the six of the delivered rules, then the four band tables of
// today's law (the annual and the monthly table of 综合所得, the pre-withholding table of
// labour remuneration, the annual table of 经营所得). Loaded at start-up; only the wage sets
// and the two tables of 综合所得 are loaded again, after the deduction settings were saved.
class TaxRates
{
public:
    enum class Kind {
        Wage,
        Foreign,
        Contract,
        Service,
        NetService,
        Other,
        Annual,
        Monthly,
        ServicePrepay,
        Business
    };
    static constexpr int kKindCount = 10;
    static constexpr int kDeliveredKindCount = 6;
    static bool isTodaysLaw(Kind kind) { return int(kind) >= kDeliveredKindCount; }

    const RateSet &set(Kind kind) const { return m_sets[std::size_t(kind)]; }
    const RateSet &wage() const { return set(Kind::Wage); }
    const RateSet &foreign() const { return set(Kind::Foreign); }
    const RateSet &contract() const { return set(Kind::Contract); }
    const RateSet &service() const { return set(Kind::Service); }
    const RateSet &netService() const { return set(Kind::NetService); }
    const RateSet &other() const { return set(Kind::Other); }
    const RateSet &annual() const { return set(Kind::Annual); }
    const RateSet &monthly() const { return set(Kind::Monthly); }
    const RateSet &servicePrepay() const { return set(Kind::ServicePrepay); }
    const RateSet &business() const { return set(Kind::Business); }
    // The wage set of an employee type ("中方" gives the Chinese-staff set, anything else the
    // foreign-staff set).
    const RateSet &wageFor(const QString &empType) const;

    // The message shown when the set cannot be loaded.
    static QString failureMessage(Kind kind);

    // Each loader replaces its set; on failure the set becomes "not loaded". True on success.
    bool LoadWageTaxRates(Database &db);
    bool LoadForeignTaxRates(Database &db);
    bool LoadContractTaxRates(Database &db);
    bool LoadServiceTaxRates(Database &db);
    bool LoadNetServiceTaxRates(Database &db);
    bool LoadOtherTaxRates(Database &db);
    // A table of today's law that finds no rows fails too: an empty table would tax nothing.
    bool load(Kind kind, Database &db);

    // Replaces a set directly (tests and tools that do not read a database).
    void setRates(Kind kind, RateSet rates) { m_sets[std::size_t(kind)] = std::move(rates); }

private:
    std::array<RateSet, kKindCount> m_sets;
};

// Start-up: runs the six loaders of the delivered rules in their order, showing each failing
// loader's message as an error. Returns true when all six loaded; the run goes on either way,
// without the failed sets.
bool LoadAllTaxRates(Database &db, TaxRates &rates, MessageService &messages);

// The four tables of today's law, with their messages.
bool LoadTodaysLawRates(Database &db, TaxRates &rates, MessageService &messages);

// What the program and the command line load at start: the six sets, then the four tables of
// today's law. A file older than those tables gets them from the login's upgrade step; until
// then they stay unloaded without a message (LoadTodaysLawRates after the upgrade).
bool LoadEveryTaxRateSet(Database &db, TaxRates &rates, MessageService &messages);

// After the deduction settings were saved: loads the two wage sets again so that the new
// deductions take effect at once. A failure shows that set's message. True when both loaded.
bool ReloadWageTaxRates(Database &db, TaxRates &rates, MessageService &messages);
// The same for the annual and the monthly table of 综合所得, which carry the monthly
// deduction of today's law.
bool ReloadComprehensiveTables(Database &db, TaxRates &rates, MessageService &messages);
