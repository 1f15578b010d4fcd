/*
 * Holds the SQL of table Employee: reads and writes of one row by code, existence and usage
 * checks, and the list queries behind the browser and the pickers. Reads return std::nullopt when
 * the engine fails, and writes return false. Lookups that must ignore letter case use the FOLD
 * collation, while update, remove, move and the setters match EmpID without it. The three list
 * queries share readList, which places a where clause between the joined column list and the fixed
 * sort order.
 */
#include "org/EmployeeStore.h"

#include "base/TextHelpers.h"
#include "db/Database.h"
#include "db/Sql.h"

namespace {

// The column order fixes the indices byId reads, from 0 for EmpID to 17 for IDType.
const QString kRecordColumns = QStringLiteral(
    "select EmpID, EmpName, DeptID, IDCardNo, Sex, EmpType, nationality, Tel, Address, Remark, "
    "BankName, CardNo, EmpState, StartDate, EndDate, Deleted, TaxStatus, IDType from Employee ");

// In the order of EmployeeListRow::Field, then state and flag.
// Employee stays the outer table (fixedOrderJoin), so the engine walks Employee_List in the
// list's order instead of collecting the rows department by department and sorting them.
QString listColumns(const SqlDialect &dialect)
{
    return QStringLiteral(
               "select e.EmpID, e.EmpName, e.DeptID, d.DeptName, e.IDCardNo, e.Sex, e.EmpType, "
               "e.nationality, e.Tel, e.StartDate, e.EndDate, e.Address, e.Remark, e.EmpState, "
               "e.Deleted from Employee e ") +
           dialect.fixedOrderJoin() + QStringLiteral(" Department d on d.DeptID = e.DeptID ");
}
// EmpState desc puts in-service staff (1) before departed staff (0).
const QString kListOrder = QStringLiteral(" order by e.EmpState desc, e.DeptID, e.EmpID");

// An invalid date binds as null, so an empty date column stays empty.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Every column but EmpID, in the order of both the insert's columns after EmpID and update's set
// list. insertAll puts the code in front, and update appends it for its where clause. An empty tax
// status or ID type is stored as null.
QVariantList recordValues(const EmployeeRecord &e)
{
    return {e.empName,
            e.deptId,
            e.idCardNo,
            e.sex,
            e.empType,
            e.nationality,
            e.tel,
            e.address,
            e.remark,
            e.bankName,
            e.cardNo,
            e.empState,
            dateValue(e.startDate),
            dateValue(e.endDate),
            e.deleted ? 1 : 0,
            e.taxStatus.isEmpty() ? QVariant() : QVariant(e.taxStatus),
            e.idType.isEmpty() ? QVariant() : QVariant(e.idType)};
}

} // namespace

// The second parameter makes EmpID = ? equal 1 for the exact spelling and 0 for a case variant, so
// desc puts the exact row first and rowid keeps the remaining rows in insertion order.
std::optional<QList<EmployeeRecord>> EmployeeStore::byId(const QString &empId)
{
    // A typed code finds its employee whatever its case; should codes that only differ in
    // case exist from earlier days, the exact one comes first.
    const auto rows = m_db.query(kRecordColumns + QStringLiteral("where EmpID = ? collate FOLD "
                                                                 "order by EmpID = ? desc, rowid"),
                                 {empId, empId});
    if (!rows) {
        return std::nullopt;
    }
    QList<EmployeeRecord> result;
    for (int r = 0; r < rows->rowCount(); ++r) {
        EmployeeRecord e;
        e.empId = rows->text(r, 0);
        e.empName = rows->text(r, 1);
        e.deptId = rows->text(r, 2);
        e.idCardNo = rows->text(r, 3);
        e.sex = rows->text(r, 4);
        e.empType = rows->text(r, 5);
        e.nationality = rows->text(r, 6);
        e.tel = rows->text(r, 7);
        e.address = rows->text(r, 8);
        e.remark = rows->text(r, 9);
        e.bankName = rows->text(r, 10);
        e.cardNo = rows->text(r, 11);
        // State and the flag are read as integers and dates as ISO text; an empty or unparsable
        // date gives an invalid QDate.
        e.empState = int(rows->value(r, 12).toLongLong());
        e.startDate = QDate::fromString(rows->text(r, 13), Qt::ISODate);
        e.endDate = QDate::fromString(rows->text(r, 14), Qt::ISODate);
        e.deleted = rows->value(r, 15).toLongLong() != 0;
        e.taxStatus = rows->text(r, 16);
        e.idType = rows->text(r, 17);
        result.append(e);
    }
    return result;
}

std::optional<bool> EmployeeStore::idExists(const QString &empId)
{
    // Codes differing only in letter case name the same employee for everything that compares
    // them later (the wage sheet matches codes regardless of case), so they may not coexist.
    const auto rows = m_db.query(
        QStringLiteral("select 1 from Employee where EmpID = ? collate FOLD limit 1"), {empId});
    if (!rows) {
        return std::nullopt;
    }
    return !rows->isEmpty();
}

std::optional<bool> EmployeeStore::isUsed(const QString &empId)
{
    // Back pay counts too: posted (ReissueMonth) and pending on the working sheet, whose
    // posting would otherwise write his months without a ledger row.
    QString sql = QStringLiteral(
        "select 1 where exists (select 1 from Wage where EmpId = ? collate FOLD) "
        "or exists (select 1 from TaxIncome where EmpId = ? collate FOLD) "
        "or exists (select 1 from ReissueMonth where EmpId = ? collate FOLD)");
    // One parameter per placeholder: three here, and a fourth when the pending sheet exists.
    QVariantList params{empId, empId, empId};
    const QString sheet = QStringLiteral("ReissueTemp");
    // ReissueTemp may be absent, so it is queried only when the table exists. Its code column has
    // a non-ASCII name, which is why it is quoted.
    if (m_db.tableExists(sheet)) {
        sql += QStringLiteral(" or exists (select 1 from ") + QuoteIdent(sheet) +
               QStringLiteral(" where ") + QuoteIdent(QStringLiteral("员工编号")) +
               QStringLiteral(" = ? collate FOLD)");
        params << empId;
    }
    const auto rows = m_db.query(sql, params);
    if (!rows) {
        return std::nullopt;
    }
    return !rows->isEmpty();
}

bool EmployeeStore::insert(const EmployeeRecord &e)
{
    return insertAll({e});
}

// Prepares the statement once and rebinds it for each row after a reset. Returns false at the
// first failed row, leaving the earlier rows to the caller's transaction; an empty list returns
// true without executing anything.
bool EmployeeStore::insertAll(const QList<EmployeeRecord> &employees)
{
    Statement st = m_db.prepare(QStringLiteral(
        "insert into Employee (EmpID, EmpName, DeptID, IDCardNo, Sex, EmpType, nationality, Tel, "
        "Address, Remark, BankName, CardNo, EmpState, StartDate, EndDate, Deleted, TaxStatus, "
        "IDType) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!st.isValid()) {
        return false;
    }
    for (const EmployeeRecord &e : employees) {
        QVariantList values{e.empId};
        values += recordValues(e);
        st.reset();
        if (!st.bindAll(values) || !st.exec()) {
            return false;
        }
    }
    return true;
}

// Codes come back as stored, unfolded; callers fold them before comparing.
std::optional<QStringList> EmployeeStore::allCodes()
{
    const auto rows = m_db.query(QStringLiteral("select EmpID from Employee"));
    if (!rows) {
        return std::nullopt;
    }
    QStringList codes;
    codes.reserve(rows->rowCount());
    for (int r = 0; r < rows->rowCount(); ++r) {
        codes << rows->text(r, 0);
    }
    return codes;
}

bool EmployeeStore::update(const EmployeeRecord &e)
{
    QVariantList values = recordValues(e);
    // The code goes last for the where clause, so this method cannot change it.
    values << e.empId;
    return m_db.exec(QStringLiteral("update Employee set EmpName = ?, DeptID = ?, IDCardNo = ?, "
                                    "Sex = ?, EmpType = ?, nationality = ?, Tel = ?, Address = ?, "
                                    "Remark = ?, BankName = ?, CardNo = ?, EmpState = ?, "
                                    "StartDate = ?, EndDate = ?, Deleted = ?, TaxStatus = ?, "
                                    "IDType = ? where EmpID = ?"),
                     values);
}

bool EmployeeStore::setTaxStatus(const QString &empId, const QString &status)
{
    // changes() == 1 turns a code that matches no row into a failure.
    return m_db.exec(QStringLiteral("update Employee set TaxStatus = ? where EmpID = ?"),
                     {status.isEmpty() ? QVariant() : QVariant(status), empId}) &&
           m_db.changes() == 1;
}

bool EmployeeStore::setIdType(const QString &empId, const QString &idType)
{
    return m_db.exec(QStringLiteral("update Employee set IDType = ? where EmpID = ?"),
                     {idType.isEmpty() ? QVariant() : QVariant(idType), empId}) &&
           m_db.changes() == 1;
}

bool EmployeeStore::remove(const QString &empId)
{
    // Success depends only on exec, not on a row having matched.
    return m_db.exec(QStringLiteral("delete from Employee where EmpID = ?"), {empId});
}

bool EmployeeStore::move(const QString &empId, const QString &deptId)
{
    return m_db.exec(QStringLiteral("update Employee set DeptID = ? where EmpID = ?"),
                     {deptId, empId});
}

std::optional<std::vector<EmployeeListRow>> EmployeeStore::readList(const QString &where,
                                                                    const QVariantList &params)
{
    // The where text goes between the join and kListOrder, and params bind in order to its
    // placeholders.
    Statement st = m_db.prepare(listColumns(m_db.dialect()) + where + kListOrder);
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    std::vector<EmployeeListRow> rows;
    std::array<QByteArrayView, EmployeeListRow::FieldCount> texts;
    // The leading columns reach setFields as raw text; state and flag follow at FieldCount and
    // FieldCount + 1, matching listColumns.
    while (st.next()) {
        for (int c = 0; c < EmployeeListRow::FieldCount; ++c) {
            texts[c] = st.rawText(c);
        }
        EmployeeListRow &r = rows.emplace_back();
        r.setFields(texts);
        r.empState = int(st.int64(EmployeeListRow::FieldCount));
        r.deleted = st.int64(EmployeeListRow::FieldCount + 1) != 0;
    }
    // next() returns false both after the last row and on an error; ok() tells the two apart.
    if (!st.ok()) {
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<EmployeeListRow>> EmployeeStore::listSubtree(const QString &levelIdPrefix,
                                                                       bool includeDeparted)
{
    // The department's level code must start with the prefix, e.g. prefix 0102 gives the pattern
    // 0102%, which matches 0102 and 010203; escaping keeps % and _ in the prefix literal.
    QString where = QStringLiteral(
        "where e.DeptID in (select DeptID from Department where DeptLevelID like ? escape '\\') "
        "and e.Deleted = 0");
    if (!includeDeparted) {
        where += QStringLiteral(" and e.EmpState = 1");
    }
    return readList(where, {EscapeLikeText(levelIdPrefix) + u'%'});
}

std::optional<std::vector<EmployeeListRow>> EmployeeStore::search(const QString &text)
{
    // The name part is matched without regard to case (like), and so is the code.
    return readList(QStringLiteral("where (e.EmpID = ? collate FOLD or e.EmpName like ? "
                                   "escape '\\') "
                                   "and e.EmpState = 1 and e.Deleted = 0"),
                    {text, u'%' + EscapeLikeText(text) + u'%'});
}

// No state or flag filter here, and rows come in insertion order.
std::optional<QList<EmpPickRow>> EmployeeStore::byNamePart(const QString &fragment)
{
    const auto rows = m_db.query(
        QStringLiteral("select EmpID, EmpName, IDCardNo, Sex, EmpType, EmpState from Employee "
                       "where EmpName like ? escape '\\' order by rowid"),
        {u'%' + EscapeLikeText(fragment) + u'%'});
    if (!rows) {
        return std::nullopt;
    }
    QList<EmpPickRow> result;
    for (int r = 0; r < rows->rowCount(); ++r) {
        result.append({rows->text(r, 0), rows->text(r, 1), rows->text(r, 2), rows->text(r, 3),
                       rows->text(r, 4), int(rows->value(r, 5).toLongLong())});
    }
    return result;
}
