/*
 * Reads and writes the company's withholding settings and guards every change to them.
 * TaxSettingsStore reads name/value rows of CompanySetting and the deduction row in TaxBase, and
 * returns nothing when a query fails, so a read error never passes for a default. ChangeTaxMethod
 * and saveSettings, which the three Save functions share, first open a Transaction. Inside it they
 * read the stored state and check for drafts, then write only what differs, log it and commit. A
 * failed step returns early without committing.
 */
#include "tax/TaxSettings.h"

#include "base/MessageService.h"
#include "db/Database.h"
#include "db/OperationLog.h"
#include "tax/TaxTexts.h"

namespace {

const QString kMethod = QStringLiteral("TaxMethod");
const QString kBonusUntil = QStringLiteral("SeparateBonusUntil");

} // namespace

std::optional<QString> TaxSettingsStore::value(const QString &name)
{
    // A file without the CompanySetting table reads as empty text instead of a failure, so an
    // older file still loads.
    if (!m_db.tableExists(QStringLiteral("CompanySetting"))) {
        return QString();
    }
    const auto r = m_db.query(QStringLiteral("select Value from CompanySetting where Name = ?"),
                              {name});
    // A failed query gives nothing; a missing row gives empty text, the same as a missing table.
    if (!r) {
        return std::nullopt;
    }
    return r->isEmpty() ? QString() : r->text(0, 0);
}

bool TaxSettingsStore::writeValue(const QString &name, const QString &value)
{
    // Replacing by delete and then insert keeps at most one row per name, and the insert is
    // skipped when the delete fails; both callers hold a Transaction around it.
    return m_db.exec(QStringLiteral("delete from CompanySetting where Name = ?"), {name}) &&
           m_db.exec(QStringLiteral("insert into CompanySetting (Name, Value) values (?, ?)"),
                     {name, value});
}

std::optional<TaxMethod> TaxSettingsStore::method()
{
    const auto text = value(kMethod);
    if (!text) {
        return std::nullopt;
    }
    // Text that ParseTaxMethod does not accept becomes Monthly; only a failed read gives nothing.
    return ParseTaxMethod(*text).value_or(TaxMethod::Monthly);
}

std::optional<WithholdingSettings> TaxSettingsStore::load()
{
    WithholdingSettings s;
    const auto m = method();
    const auto until = value(kBonusUntil);
    // Both reads run before the check, and a failure of either one fails the whole load.
    if (!m || !until) {
        return std::nullopt;
    }
    s.method = *m;
    // An empty or unparsable date keeps the default of separateBonusUntil.
    const QDate date = QDate::fromString(*until, Qt::ISODate);
    if (date.isValid()) {
        s.separateBonusUntil = date;
    }
    // Both TaxType and EmpType are keyed with the same text, as writeComprehensiveBase writes
    // them; when there is no row, kDefaultBase stays.
    const auto base = m_db.query(QStringLiteral("select BaseMoney from TaxBase where TaxType = ? "
                                                "and EmpType = ?"),
                                 {TaxText::comprehensiveBase(), TaxText::comprehensiveBase()});
    if (!base) {
        return std::nullopt;
    }
    if (!base->isEmpty()) {
        s.comprehensiveBase = base->money(0, 0);
    }
    return s;
}

std::optional<bool> TaxSettingsStore::draftExists()
{
    // Only existence matters, hence limit 1; the literal is the same text as
    // TaxText::draftState().
    const auto r = m_db.query(QStringLiteral("select 1 from Wage where WageState = ? limit 1"),
                              {QStringLiteral("草稿中")});
    if (!r) {
        return std::nullopt;
    }
    return !r->isEmpty();
}

bool TaxSettingsStore::writeMethod(TaxMethod method)
{
    return writeValue(kMethod, TaxMethodName(method));
}

bool TaxSettingsStore::writeSeparateBonusUntil(const QDate &date)
{
    return writeValue(kBonusUntil, date.toString(Qt::ISODate));
}

bool TaxSettingsStore::writeComprehensiveBase(Money base)
{
    const QVariant amount = QVariant::fromValue(base);
    const QString type = TaxText::comprehensiveBase();
    // The delete keys on TaxType alone, so every row of that type goes before the single new row.
    // The annual and monthly TaxRate rows then get the same BaseMoney, which keeps them equal to
    // TaxBase.
    return m_db.exec(QStringLiteral("delete from TaxBase where TaxType = ?"), {type}) &&
           m_db.exec(QStringLiteral("insert into TaxBase (TaxType, EmpType, BaseMoney) values "
                                    "(?, ?, ?)"),
                     {type, type, amount}) &&
           m_db.exec(QStringLiteral("update TaxRate set BaseMoney = ? where TaxType in (?, ?)"),
                     {amount, TaxText::annualTable(), TaxText::monthlyTable()});
}

bool ChangeTaxMethod(Database &db, MessageService &messages, TaxMethod method)
{
    TaxSettingsStore store(db);
    Transaction tx(db);
    // A transaction that fails to start counts the same as a failed draft query and shows the
    // save-failed message.
    const auto draft = tx.isActive() ? store.draftExists() : std::nullopt;
    if (!draft) {
        messages.showError(db.failureText(TaxText::saveFailed()));
        return false;
    }
    const auto current = store.method();
    // Asking for the method already stored succeeds with no write and no log line, even while a
    // draft exists.
    if (current && *current == method) {
        return true;
    }
    if (*draft) {
        messages.showWarning(DraftBlocksMethodMessage);
        return false;
    }
    // An unreadable current method also fails here. The commit runs only after both the write and
    // the log line succeeded.
    if (!current || !store.writeMethod(method) ||
        !LogOperation(db, LogKind::DeductionSaved,
                      QStringLiteral("计税办法 %1").arg(TaxMethodName(method))) ||
        !tx.commit()) {
        messages.showError(db.failureText(TaxText::saveFailed()));
        return false;
    }
    return true;
}

namespace {

// Writes what differs from the settings stored, refusing a change while a draft exists; all
// in one transaction with its line in the operations log.
SettingsSave saveSettings(Database &db, std::optional<QDate> until, std::optional<Money> base)
{
    TaxSettingsStore store(db);
    Transaction tx(db);
    // A transaction that fails to start, or a failed read, gives Failed.
    const auto stored = tx.isActive() ? store.load() : std::nullopt;
    if (!stored) {
        return SettingsSave::Failed;
    }
    // A value not given is never written, and a value equal to the stored one counts as unchanged.
    // Saving the same values again therefore returns Saved without the draft check or a log line.
    const bool newUntil = until && *until != stored->separateBonusUntil;
    const bool newBase = base && *base != stored->comprehensiveBase;
    if (!newUntil && !newBase) {
        return SettingsSave::Saved;
    }
    const auto draft = store.draftExists();
    if (!draft) {
        return SettingsSave::Failed;
    }
    if (*draft) {
        return SettingsSave::DraftPending;
    }
    // The log text lists only the changed values; when both change, its two parts are joined with
    // a full-width comma.
    QStringList detail;
    if (newUntil) {
        detail << QStringLiteral("一次性奖金单独计税截止 %1").arg(until->toString(Qt::ISODate));
    }
    if (newBase) {
        detail << QStringLiteral("综合所得每月减除费用 %1").arg(base->toString(2));
    }
    // Each write runs only for a value that changed, and the commit runs only when every step
    // succeeded.
    const bool ok = (!newUntil || store.writeSeparateBonusUntil(*until)) &&
                    (!newBase || store.writeComprehensiveBase(*base)) &&
                    LogOperation(db, LogKind::DeductionSaved, detail.join(QStringLiteral("，")));
    return ok && tx.commit() ? SettingsSave::Saved : SettingsSave::Failed;
}

} // namespace

SettingsSave SaveSeparateBonusUntil(Database &db, const QDate &separateBonusUntil)
{
    return saveSettings(db, separateBonusUntil, std::nullopt);
}

SettingsSave SaveComprehensiveBase(Database &db, Money base)
{
    return saveSettings(db, std::nullopt, base);
}

SettingsSave SaveWithholdingSettings(Database &db, const QDate &separateBonusUntil, Money base)
{
    return saveSettings(db, separateBonusUntil, base);
}
