/*
 * Reads and writes the SpecialDeduction and FullYearDeduction tables for one employee at a time
 * through Database. Updates and deletes match on ID and EmpId together, so a statement never
 * touches another employee's row. Months are stored as PeriodMonth text with a missing end as
 * NULL, and amounts are read back through Money::fromRaw. entryColumns and entry() belong
 * together: any statement selecting entryColumns can turn its current row into an entry with
 * entry().
 */
#include "org/AdditionalDeductionStore.h"

#include "db/Database.h"

namespace {

QVariant toMonthValue(const std::optional<PeriodMonth> &month)
{
    // A missing month is bound as a null QVariant, which becomes SQL NULL.
    return month ? QVariant(month->text()) : QVariant();
}

} // namespace

const QString &AdditionalDeductionStore::entryColumns()
{
    // Built once on the first call. The column indexes in entry(), 0 for ID through 5 for ToMonth,
    // depend on this order.
    static const QString columns =
        QStringLiteral("ID, EmpId, Kind, MonthlyAmount, FromMonth, ToMonth");
    return columns;
}

std::optional<AdditionalDeductionEntry> AdditionalDeductionStore::entry(const Statement &st)
{
    // Kind and first month are required. The end month may fail to parse, and e.to then stays
    // empty.
    const auto kind = ParseDeductionKind(st.text(2));
    const auto from = PeriodMonth::parse(st.text(4));
    if (!kind || !from) {
        return std::nullopt; // not written by this program: nothing to deduct from it
    }
    AdditionalDeductionEntry e;
    e.id = st.int64(0);
    e.empId = st.text(1);
    e.kind = *kind;
    e.monthly = Money::fromRaw(st.int64(3));
    e.from = *from;
    e.to = PeriodMonth::parse(st.text(5));
    return e;
}

std::optional<QList<AdditionalDeductionEntry>>
AdditionalDeductionStore::entriesOf(const QString &empId)
{
    Statement st = m_db.prepare(QStringLiteral("select %1 from SpecialDeduction where EmpId = ? "
                                               "order by FromMonth, ID")
                                    .arg(entryColumns()));
    if (!st.isValid() || !st.bindAll({empId})) {
        return std::nullopt;
    }
    QList<AdditionalDeductionEntry> entries;
    // Rows that entry() rejects are skipped, so the list can be shorter than the employee's rows
    // in the table.
    while (st.next()) {
        if (const auto e = entry(st)) {
            entries << *e;
        }
    }
    // After the loop, ok() decides whether the rows were read completely; if not, the result is
    // empty rather than a partial list.
    if (!st.ok()) {
        return std::nullopt;
    }
    return entries;
}

bool AdditionalDeductionStore::insert(AdditionalDeductionEntry &entry)
{
    if (!m_db.exec(QStringLiteral("insert into SpecialDeduction (EmpId, Kind, MonthlyAmount, "
                                  "FromMonth, ToMonth) values (?, ?, ?, ?, ?)"),
                   {entry.empId, DeductionKindName(entry.kind), QVariant::fromValue(entry.monthly),
                    entry.from.text(), toMonthValue(entry.to)})) {
        return false;
    }
    // The id is written back only after the insert succeeded.
    entry.id = m_db.lastInsertId();
    return true;
}

bool AdditionalDeductionStore::update(const AdditionalDeductionEntry &entry)
{
    // Counts as done only when exactly one row matched both ID and EmpId. A vanished row, or an id
    // belonging to another employee, gives false.
    return m_db.exec(QStringLiteral("update SpecialDeduction set Kind = ?, MonthlyAmount = ?, "
                                    "FromMonth = ?, ToMonth = ? where ID = ? and EmpId = ?"),
                     {DeductionKindName(entry.kind), QVariant::fromValue(entry.monthly),
                      entry.from.text(), toMonthValue(entry.to), entry.id, entry.empId}) &&
           m_db.changes() == 1;
}

std::optional<bool> AdditionalDeductionStore::remove(const QString &empId, qint64 id)
{
    if (!m_db.exec(QStringLiteral("delete from SpecialDeduction where ID = ? and EmpId = ?"),
                   {id, empId})) {
        return std::nullopt;
    }
    // Zero changed rows means there is no row with that id for this employee: the result is false,
    // not a failure.
    return m_db.changes() == 1;
}

std::optional<QList<int>> AdditionalDeductionStore::fullYearDeductionYears(const QString &empId)
{
    const auto r = m_db.query(
        QStringLiteral("select TaxYear from FullYearDeduction where EmpId = ? order by TaxYear"),
        {empId});
    if (!r) {
        return std::nullopt;
    }
    QList<int> years;
    for (int i = 0; i < r->rowCount(); ++i) {
        // Read as a 64-bit integer and narrowed to int.
        years << int(r->value(i, 0).toLongLong());
    }
    return years;
}

bool AdditionalDeductionStore::setFullYearDeduction(const QString &empId, int year, bool on)
{
    // Delete first, then insert only when switching on. This function never adds a second row for
    // a year, and switching off just deletes.
    if (!m_db.exec(QStringLiteral("delete from FullYearDeduction where EmpId = ? and TaxYear = ?"),
                   {empId, year})) {
        return false;
    }
    return !on || m_db.exec(QStringLiteral("insert into FullYearDeduction (EmpId, TaxYear) values "
                                           "(?, ?)"),
                            {empId, year});
}

bool AdditionalDeductionStore::removeAllOf(const QString &empId)
{
    // The second delete is skipped when the first fails. DeleteEmp calls this inside its
    // transaction and commits only when this returns true.
    return m_db.exec(QStringLiteral("delete from SpecialDeduction where EmpId = ?"), {empId}) &&
           m_db.exec(QStringLiteral("delete from FullYearDeduction where EmpId = ?"), {empId});
}
