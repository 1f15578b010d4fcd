/*
 * Reads, writes and checks the single company record in table CorpInfo. load reads the row with
 * the lowest rowid. save trims every text and, inside one transaction, updates that row or inserts
 * one when the table is empty, logs the save and commits. The check functions walk the fields in
 * fixed orders and return the first field that fails, which the message functions turn into text.
 * SaveCorpInfo wraps save and returns the trimmed values.
 */
#include "maintenance/CorpInfoStore.h"

#include "db/Database.h"
#include "db/OperationLog.h"

namespace {

CorpInfo trimmed(const CorpInfo &in)
{
    return {in.corpName.trimmed(), in.obligorNo.trimmed(), in.address.trimmed(), in.tel.trimmed(),
            in.fax.trimmed(),      in.postalCode.trimmed(), in.taxNo.trimmed()};
}

} // namespace

std::optional<std::optional<CorpInfo>> CorpInfoStore::load()
{
    const auto rows = m_db.query(QStringLiteral(
        "select CorpName, ObligorNo, Address, Tel, Fax, PostalCode, TaxNo from CorpInfo order by rowid limit 1"));
    if (!rows) {
        return std::nullopt;
    }
    // A successful query with no rows is an empty table, which is distinct from a failed query.
    if (rows->isEmpty()) {
        return std::optional<CorpInfo>();
    }
    return std::optional<CorpInfo>(CorpInfo{rows->text(0, 0), rows->text(0, 1), rows->text(0, 2),
                                            rows->text(0, 3), rows->text(0, 4), rows->text(0, 5),
                                            rows->text(0, 6)});
}

bool CorpInfoStore::save(const CorpInfo &info)
{
    const CorpInfo t = trimmed(info);
    const QVariantList values{t.corpName, t.obligorNo, t.address, t.tel, t.fax, t.postalCode, t.taxNo};
    Transaction tx(m_db);
    // min(rowid) is NULL on an empty table, which selects the insert below; otherwise that rowid
    // picks the row to update.
    const auto first = m_db.scalar(QStringLiteral("select min(rowid) from CorpInfo"));
    // Both the transaction and the lookup must succeed before anything is written.
    if (!tx.isActive() || !first) {
        return false;
    }
    bool ok = false;
    if (first->isNull()) {
        ok = m_db.exec(QStringLiteral("insert into CorpInfo (CorpName, ObligorNo, Address, Tel, Fax, "
                                      "PostalCode, TaxNo) values (?, ?, ?, ?, ?, ?, ?)"),
                       values);
    } else {
        ok = m_db.exec(QStringLiteral("update CorpInfo set CorpName = ?, ObligorNo = ?, Address = ?, "
                                      "Tel = ?, Fax = ?, PostalCode = ?, TaxNo = ? where rowid = ?"),
                       values + QVariantList{*first});
    }
    // The short-circuit order means the log is written only after a successful write, and commit
    // runs only when both the write and the log succeeded.
    return ok && LogOperation(m_db, LogKind::CompanySaved, t.corpName) && tx.commit();
}

CorpField CheckCorpInfo(const CorpInfo &info)
{
    // This order differs from the length check's and decides which empty box is reported. With
    // only Tel and Fax blank, the result is Tel.
    const std::pair<const QString *, CorpField> order[] = {
        {&info.corpName, CorpField::CorpName},     {&info.obligorNo, CorpField::ObligorNo},
        {&info.address, CorpField::Address},       {&info.taxNo, CorpField::TaxNo},
        {&info.postalCode, CorpField::PostalCode}, {&info.tel, CorpField::Tel},
        {&info.fax, CorpField::Fax}};
    for (const auto &[text, field] : order) {
        if (text->trimmed().isEmpty()) {
            return field;
        }
    }
    return CorpField::None;
}

int CorpFieldMaxLength(CorpField field)
{
    switch (field) {
    case CorpField::CorpName:
    case CorpField::Tel: return 50;
    case CorpField::ObligorNo:
    case CorpField::Fax:
    case CorpField::TaxNo: return 30;
    case CorpField::Address: return 100;
    case CorpField::PostalCode: return 10;
    case CorpField::None: break;
    }
    // None has no width and gives 0.
    return 0;
}

CorpField CheckCorpInfoLengths(const CorpInfo &info)
{
    const std::pair<const QString *, CorpField> order[] = {
        {&info.corpName, CorpField::CorpName},     {&info.obligorNo, CorpField::ObligorNo},
        {&info.address, CorpField::Address},       {&info.tel, CorpField::Tel},
        {&info.fax, CorpField::Fax},               {&info.postalCode, CorpField::PostalCode},
        {&info.taxNo, CorpField::TaxNo}};
    for (const auto &[text, field] : order) {
        // The trimmed length is compared, so surrounding spaces do not count. A 50-character name
        // with two trailing spaces still fits.
        if (text->trimmed().size() > CorpFieldMaxLength(field)) {
            return field;
        }
    }
    return CorpField::None;
}

QString CorpInfoTooLongMessage(CorpField field)
{
    // The box's name as the message of its empty check says it.
    const QString name = CorpInfoMessage(field).mid(3).chopped(1);
    return QStringLiteral("%1不能超过%2个字符！").arg(name).arg(CorpFieldMaxLength(field));
}

QString CorpInfoMessage(CorpField field)
{
    switch (field) {
    case CorpField::CorpName:
        return QStringLiteral("请输入扣缴义务人名称！");
    case CorpField::ObligorNo:
        return QStringLiteral("请输入扣缴义务人编码！");
    case CorpField::Address:
        return QStringLiteral("请输入地址！");
    case CorpField::TaxNo:
        return QStringLiteral("请输入税号！");
    case CorpField::PostalCode:
        return QStringLiteral("请输入邮政编码！");
    case CorpField::Tel:
        return QStringLiteral("请输入电话！");
    case CorpField::Fax:
        return QStringLiteral("请输入传真！");
    case CorpField::None:
        break;
    }
    return {};
}

std::optional<CorpInfo> SaveCorpInfo(Database &db, const CorpInfo &info)
{
    if (!CorpInfoStore(db).save(info)) {
        return std::nullopt;
    }
    // This returns the same trimmed values that save wrote.
    return trimmed(info);
}
