/*
 * Keeps the import's working table in the database. fill drops and rebuilds it with one text
 * column per source column, using each row's line in the file as its rowid. columns reports what
 * is there now. read and visit select chosen columns back in rowid order. read is visit collecting
 * every row, so both give the same rows in the same order.
 */
#include "payroll/ImportTableStore.h"

#include "base/Progress.h"
#include "db/Database.h"
#include "db/Sql.h"

bool ImportTableStore::fill(const ImportSourceTable &sheet, Progress *progress)
{
    // A table needs at least one column. The error text is set so the caller has a reason to show.
    if (sheet.columns.isEmpty()) {
        m_db.setError(QStringLiteral("no columns"));
        return false;
    }
    // The drop, the create and every insert run under this one transaction, which is committed
    // only after the last row.
    Transaction tx(m_db);
    if (!tx.isActive()) {
        return false;
    }
    if (m_db.tableExists(Table) && !m_db.exec(QStringLiteral("DROP TABLE ") + QuoteIdent(Table))) {
        return false;
    }
    QStringList definitions;
    for (const QString &c : sheet.columns) {
        definitions << QuoteIdent(c) + QStringLiteral(" TEXT");
    }
    if (!m_db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(QuoteIdent(Table), definitions.join(QStringLiteral(", "))))) {
        return false;
    }
    const qsizetype width = sheet.columns.size();
    // One mark for the rowid plus one per column, so three columns give four marks.
    QStringList marks(width + 1, QStringLiteral("?"));
    Statement insert = m_db.prepare(QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)")
                                        .arg(QuoteIdent(Table), QuoteIdents(sheet.columns),
                                             marks.join(QStringLiteral(", "))));
    if (!insert.isValid()) {
        return false;
    }
    for (const ImportSourceRow &row : sheet.rows) {
        insert.bind(0, row.line);
        for (qsizetype i = 0; i < width; ++i) {
            // A row shorter than the header gets NULL in its missing cells. Cells beyond the
            // header's width are not written.
            insert.bind(int(i + 1), i < row.cells.size() ? QVariant(row.cells.at(i)) : QVariant());
        }
        if (!insert.exec()) {
            return false;
        }
        if (progress) {
            progress->advance();
        }
    }
    return tx.commit();
}

std::optional<QStringList> ImportTableStore::columns()
{
    if (!m_db.tableExists(Table)) {
        return std::nullopt;
    }
    return m_db.columns(Table);
}

std::optional<ImportSourceTable> ImportTableStore::read(const QStringList &columns)
{
    ImportSourceTable table;
    table.columns = columns;
    const bool read = visit(columns, [&](const ImportSourceRow &row) {
        table.rows.push_back(row);
        return true;
    });
    return read ? std::optional<ImportSourceTable>(std::move(table)) : std::nullopt;
}

bool ImportTableStore::visit(const QStringList &columns,
                             const std::function<bool(const ImportSourceRow &)> &visit)
{
    QString select = QStringLiteral("SELECT rowid");
    for (const QString &c : columns) {
        select += QStringLiteral(", ") + QuoteIdent(c);
    }
    Statement st = m_db.prepare(select + QStringLiteral(" FROM ") + QuoteIdent(Table)
                                + QStringLiteral(" ORDER BY rowid"));
    if (!st.isValid()) {
        return false;
    }
    const int width = int(columns.size());
    ImportSourceRow row;
    while (st.next()) {
        row.line = int(st.int64(0));
        row.cells.clear();
        row.cells.reserve(width);
        for (int i = 0; i < width; ++i) {
            row.cells << st.text(i + 1);
        }
        if (!visit(row)) {
            // A stop asked for by the callback ends the loop and still counts as success.
            return true;
        }
    }
    // Reached after the last row. It is false only if stepping the statement failed.
    return st.ok();
}
