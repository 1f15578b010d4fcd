#include "tax/TaxSettings.h"

#include "base/MessageService.h"
#include "db/Database.h"
#include "tax/TaxTexts.h"

namespace {

const QString kMethod = QStringLiteral("TaxMethod");
const QString kBonusUntil = QStringLiteral("SeparateBonusUntil");

} // namespace

std::optional<QString> TaxSettingsStore::value(const QString &name)
{
    if (!m_db.tableExists(QStringLiteral("CompanySetting"))) {
        return QString();
    }
    const auto r = m_db.query(QStringLiteral("select Value from CompanySetting where Name = ?"),
                              {name});
    if (!r) {
        return std::nullopt;
    }
    return r->isEmpty() ? QString() : r->text(0, 0);
}

bool TaxSettingsStore::writeValue(const QString &name, const QString &value)
{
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
    return ParseTaxMethod(*text).value_or(TaxMethod::Monthly);
}

std::optional<WithholdingSettings> TaxSettingsStore::load()
{
    WithholdingSettings s;
    const auto m = method();
    const auto until = value(kBonusUntil);
    if (!m || !until) {
        return std::nullopt;
    }
    s.method = *m;
    const QDate date = QDate::fromString(*until, Qt::ISODate);
    if (date.isValid()) {
        s.separateBonusUntil = date;
    }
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
    const auto draft = tx.isActive() ? store.draftExists() : std::nullopt;
    if (!draft) {
        messages.showError(db.failureText(TaxText::saveFailed()));
        return false;
    }
    const auto current = store.method();
    if (current && *current == method) {
        return true;
    }
    if (*draft) {
        messages.showWarning(DraftBlocksMethodMessage);
        return false;
    }
    if (!current || !store.writeMethod(method) || !tx.commit()) {
        messages.showError(db.failureText(TaxText::saveFailed()));
        return false;
    }
    return true;
}

bool SaveSeparateBonusUntil(Database &db, const QDate &separateBonusUntil)
{
    TaxSettingsStore store(db);
    Transaction tx(db);
    return tx.isActive() && store.writeSeparateBonusUntil(separateBonusUntil) && tx.commit();
}

bool SaveComprehensiveBase(Database &db, Money base)
{
    TaxSettingsStore store(db);
    Transaction tx(db);
    return tx.isActive() && store.writeComprehensiveBase(base) && tx.commit();
}

bool SaveWithholdingSettings(Database &db, const QDate &separateBonusUntil, Money base)
{
    TaxSettingsStore store(db);
    Transaction tx(db);
    return tx.isActive() && store.writeSeparateBonusUntil(separateBonusUntil) &&
           store.writeComprehensiveBase(base) && tx.commit();
}
