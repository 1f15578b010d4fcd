#pragma once

#include "base/Money.h"
#include "tax/TaxMethod.h"

#include <QDate>
#include <QString>

#include <optional>

class Database;
class MessageService;

// The company's withholding settings (table CompanySetting): the tax method and the last day
// on which the annual bonus may be taxed on its own; and the monthly deduction of today's law
// (TaxBase, and the BaseMoney of the annual and the monthly table, which always agree).
//
// A file older than these settings (before the login's upgrade step) reads as the delivered
// method with the law's defaults.
struct WithholdingSettings
{
    static constexpr Money kDefaultBase = Money::fromYuan(5000);
    static QDate defaultSeparateBonusUntil() { return QDate(2027, 12, 31); }

    TaxMethod method = TaxMethod::Monthly;
    QDate separateBonusUntil = defaultSeparateBonusUntil();
    Money comprehensiveBase = kDefaultBase;
};

class TaxSettingsStore
{
public:
    explicit TaxSettingsStore(Database &db) : m_db(db) {}

    // Nothing when the settings cannot be read.
    std::optional<WithholdingSettings> load();
    std::optional<TaxMethod> method();
    // A wage sheet still in draft (state "草稿中").
    std::optional<bool> draftExists();

    bool writeMethod(TaxMethod method);
    bool writeSeparateBonusUntil(const QDate &date);
    // TaxBase's row and the BaseMoney of both tables of 综合所得; the caller holds the
    // transaction.
    bool writeComprehensiveBase(Money base);

private:
    std::optional<QString> value(const QString &name);
    bool writeValue(const QString &name, const QString &value);

    Database &m_db;
};

// Changes the tax method: refused while a draft sheet exists (a draft keeps the method it was
// generated with, and so the setting cannot change under it); the check runs inside the write
// transaction. The refusal is "已有草稿中数据，请先清除草稿数据！"; a failure "保存失败！"
// with the cause. True when the setting is the method asked for afterwards.
bool ChangeTaxMethod(Database &db, MessageService &messages, TaxMethod method);

// The settings page's other values, saved together in one transaction, or one at a time
// (the command line). Like the deductions of the delivered way, they cannot change while a
// wage sheet is a draft (it would be posted with other figures than it shows): DraftPending
// then, and nothing changes; the same values again are saved whatever the drafts.
enum class SettingsSave { Saved, DraftPending, Failed };
SettingsSave SaveWithholdingSettings(Database &db, const QDate &separateBonusUntil, Money base);
SettingsSave SaveSeparateBonusUntil(Database &db, const QDate &separateBonusUntil);
SettingsSave SaveComprehensiveBase(Database &db, Money base);

inline const QString DraftBlocksMethodMessage = QStringLiteral("已有草稿中数据，请先清除草稿数据！");
