/*
 * Builds each employee's withholding profile from three tables: Employee, FullYearDeduction and
 * SpecialDeduction. all() reads Employee once and records each employee's position in the result
 * by code. It then hangs the full-year years and the declared entries onto those positions through
 * that index. of() reads one employee's row and takes his deduction rows from
 * AdditionalDeductionStore. Any failed prepare, step or read returns nothing rather than a partial
 * list.
 */
#include "org/TaxProfileStore.h"

#include "db/Database.h"
#include "org/AdditionalDeductionStore.h"

#include <QHash>

std::optional<std::vector<std::pair<QString, TaxProfile>>> TaxProfileStore::all()
{
    Statement st =
        m_db.prepare(QStringLiteral("select EmpID, EmpType, TaxStatus, StartDate from Employee"));
    if (!st.isValid()) {
        return std::nullopt;
    }
    std::vector<std::pair<QString, TaxProfile>> profiles;
    // Maps an employee code to its position in profiles. The insert comes before emplace_back, so
    // size() is the new element's position: the third employee read gets 2. A repeated EmpID
    // overwrites the entry, so only the later row receives deductions.
    QHash<QString, std::size_t> index;
    while (st.next()) {
        QString empId = st.text(0);
        TaxProfile p;
        p.status = TaxStatusOf(st.text(2), st.text(1));
        if (!st.isNull(3)) {
            p.startDate = QDate::fromString(st.text(3), Qt::ISODate);
        }
        index.insert(empId, profiles.size());
        profiles.emplace_back(std::move(empId), std::move(p));
    }
    if (!st.ok()) {
        return std::nullopt;
    }
    Statement years = m_db.prepare(QStringLiteral("select EmpId, TaxYear from FullYearDeduction"));
    if (!years.isValid()) {
        return std::nullopt;
    }
    while (years.next()) {
        // A year row whose EmpId matches no Employee row is skipped.
        if (const auto it = index.constFind(years.text(0)); it != index.constEnd()) {
            profiles[*it].second.fullYearDeduction << int(years.int64(1));
        }
    }
    // Ordered by ID so each employee's entries keep the order they were stored in. entry() reads
    // the columns as entryColumns() lists them, and column 1 holds the employee code.
    Statement entries = m_db.prepare(QStringLiteral("select %1 from SpecialDeduction order by ID")
                                         .arg(AdditionalDeductionStore::entryColumns()));
    if (!years.ok() || !entries.isValid()) {
        return std::nullopt;
    }
    while (entries.next()) {
        const auto it = index.constFind(entries.text(1));
        const auto e = AdditionalDeductionStore::entry(entries);
        // An entry that entry() cannot read, or whose employee is unknown, is dropped without
        // failing the load.
        if (it != index.constEnd() && e) {
            profiles[*it].second.entries << *e;
        }
    }
    if (!entries.ok()) {
        return std::nullopt;
    }
    return profiles;
}

std::optional<TaxProfile> TaxProfileStore::of(const QString &empId, const QString &empType)
{
    const auto r = m_db.query(
        QStringLiteral("select EmpType, TaxStatus, StartDate from Employee where EmpID = ?"),
        {empId});
    if (!r) {
        return std::nullopt;
    }
    TaxProfile p;
    // The status of the given type stands when Employee has no row; a row replaces it with the
    // stored status.
    p.status = DefaultTaxStatus(empType);
    if (!r->isEmpty()) {
        p.status = TaxStatusOf(r->text(0, 1), r->text(0, 0));
        // A null or unparseable StartDate leaves an invalid QDate.
        p.startDate = QDate::fromString(r->text(0, 2), Qt::ISODate);
    }
    AdditionalDeductionStore deductions(m_db);
    const auto entries = deductions.entriesOf(empId);
    const auto years = deductions.fullYearDeductionYears(empId);
    if (!entries || !years) {
        return std::nullopt;
    }
    p.entries = *entries;
    p.fullYearDeduction = *years;
    return p;
}
