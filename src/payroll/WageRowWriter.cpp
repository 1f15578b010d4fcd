/*
 * Writes wage rows to the Wage table through an insert and an update statement, both prepared once
 * from the layout's columns. Insert binds eight fixed fields at indices 0 to 7 and the amounts
 * after them, then stores the new id on the row. Update binds the amounts first and WageID last.
 */
#include "payroll/WageRowWriter.h"

#include "db/Sql.h"
#include "payroll/PayrollTexts.h"
#include "payroll/WageRow.h"
#include "payroll/WageSheetLayout.h"

WageRowWriter::WageRowWriter(Database &db, const WageSheetLayout &layout)
    : m_db(db), m_columns(layout.columnCount())
{
    const QString columns = QuoteIdents(layout.names());
    QString marks;
    QString sets;
    // With three columns, marks becomes ", ?, ?, ?" after the eight fixed marks, and sets becomes
    // "A = ?, B = ?, C = ?", in the same column order that bindAmounts uses.
    for (int c = 0; c < m_columns; ++c) {
        marks += QStringLiteral(", ?");
        sets += (c ? QStringLiteral(", ") : QString()) + QuoteIdent(layout.name(c)) +
                QStringLiteral(" = ?");
    }
    m_insert =
        db.prepare(QStringLiteral("insert into Wage (WageYear, WageMonth, WageTimes, "
                                  "WageState, EmpId, EmpName, EmpType, DeptName, ") +
                   columns + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?") + marks + u')');
    m_update =
        db.prepare(QStringLiteral("update Wage set ") + sets + QStringLiteral(" where WageID = ?"));
}

bool WageRowWriter::bindAmounts(Statement &st, int first, const WageRow &row)
{
    for (int c = 0; c < m_columns; ++c) {
        if (!st.bind(first + c, QVariant::fromValue(row.amount(c)))) {
            return false;
        }
    }
    return true;
}

bool WageRowWriter::insert(WageRow &row)
{
    if (!m_insert.isValid()) {
        return false;
    }
    m_insert.reset();
    const QVariantList fixed{row.wageYear, row.wageMonth, row.wageTimes, row.wageState(),
                             row.empId(),  row.empName(), row.empType(), row.deptName()};
    for (int i = 0; i < fixed.size(); ++i) {
        if (!m_insert.bind(i, fixed[i])) {
            return false;
        }
    }
    if (!bindAmounts(m_insert, int(fixed.size()), row) || !m_insert.exec()) {
        return false;
    }
    row.wageId = m_db.lastInsertId();
    return true;
}

bool WageRowWriter::update(const WageRow &row)
{
    if (!m_update.isValid()) {
        return false;
    }
    m_update.reset();
    // The amount placeholders come first in the update, so WageID is bound at index m_columns.
    if (!bindAmounts(m_update, 0, row) || !m_update.bind(m_columns, row.wageId) ||
        !m_update.exec()) {
        return false;
    }
    // An update matching no row still executes, so the change count is what turns a row deleted
    // elsewhere into RowGone.
    if (m_db.changes() != 1) {
        m_db.setError(WageText::RowGone);
        return false;
    }
    return true;
}
