/*
 * Holds a grid's rows, each with its texts in one list and its numbers and amounts in another, and
 * maps each column to its place in one of them. read() fills a grid from a prepared statement,
 * column by column in order, leaving trailing columns for the caller to compute. The lookups by
 * column name, the display text and the employee searches all go through columnIndex and the
 * column's slot.
 */
#include "backpay/BackPayGrid.h"

#include "backpay/BackPayTexts.h"
#include "base/TextHelpers.h"
#include "db/Database.h"

BackPayGrid::BackPayGrid(QList<BackPayGridColumn> columns) : m_columns(std::move(columns))
{
    // Texts and values are counted apart: kinds [Text, Money, Text, Number] get slots 0, 0, 1, 1,
    // and both counts end at 2.
    for (BackPayGridColumn &c : m_columns) {
        c.slot = c.kind == BackPayGridColumn::Kind::Text ? m_textCount++ : m_valueCount++;
    }
}

int BackPayGrid::columnIndex(const QString &name) const
{
    // Linear scan; with two columns of one name the first wins.
    for (int c = 0; c < columnCount(); ++c) {
        if (m_columns.at(c).name == name) {
            return c;
        }
    }
    return -1;
}

int BackPayGrid::slotOf(const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? -1 : m_columns.at(c).slot;
}

QStringList BackPayGrid::columnNames() const
{
    QStringList names;
    names.reserve(m_columns.size());
    for (const BackPayGridColumn &c : m_columns) {
        names << c.name;
    }
    return names;
}

QVariantList BackPayGrid::rowValues(int row) const
{
    QVariantList values;
    values.reserve(m_columns.size());
    for (int c = 0; c < columnCount(); ++c) {
        values << value(row, c);
    }
    return values;
}

QVariant BackPayGrid::value(int row, int column) const
{
    const BackPayGridColumn &c = m_columns.at(column);
    const BackPayGridRow &r = m_rows.at(size_t(row));
    switch (c.kind) {
    case BackPayGridColumn::Kind::Text:
        return r.texts.at(c.slot);
    case BackPayGridColumn::Kind::Number:
        return r.values.at(size_t(c.slot));
    case BackPayGridColumn::Kind::Money:
        // The stored qint64 is an amount in ten-thousandths, wrapped as Money; Number columns
        // return the raw qint64.
        return QVariant::fromValue(Money::fromRaw(r.values.at(size_t(c.slot))));
    }
    return {};
}

QString BackPayGrid::text(int row, const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? QString() : displayText(row, c);
}

Money BackPayGrid::money(int row, const QString &column) const
{
    const int c = columnIndex(column);
    // An unknown column gives a default Money rather than failing.
    return c < 0 ? Money()
                 : Money::fromRaw(m_rows.at(size_t(row)).values.at(size_t(m_columns.at(c).slot)));
}

QString BackPayGrid::displayText(int row, int column) const
{
    const QVariant v = value(row, column);
    return m_columns.at(column).kind == BackPayGridColumn::Kind::Money
               ? FormatMoney(v.value<Money>())
               : v.toString();
}

int BackPayGrid::find(const QString &text) const
{
    // The text is trimmed, so an empty or blank search matches row 0 whenever the column exists
    // and the grid has rows.
    const QString t = text.trimmed();
    // All rows are tried on the employee code before any on the name: a code match in row 5 beats
    // a name match in row 0.
    for (const QString &column : {BackPayText::empIdColumn(), BackPayText::nameColumn()}) {
        const int c = columnIndex(column);
        if (c < 0) {
            continue;
        }
        for (int r = 0; r < rowCount(); ++r) {
            if (m_rows.at(size_t(r)).texts.at(m_columns.at(c).slot).startsWith(t)) {
                return r;
            }
        }
    }
    return -1;
}

int BackPayGrid::rowOf(const QString &empId) const
{
    const int c = columnIndex(BackPayText::empIdColumn());
    if (c < 0) {
        return -1;
    }
    for (int r = 0; r < rowCount(); ++r) {
        // Exact comparison, with no trimming of either side.
        if (m_rows.at(size_t(r)).texts.at(m_columns.at(c).slot) == empId) {
            return r;
        }
    }
    return -1;
}

std::optional<BackPayGrid> BackPayGrid::read(Database &db, const QString &sql,
                                             const QVariantList &params,
                                             QList<BackPayGridColumn> columns, int workedOut)
{
    BackPayGrid grid(std::move(columns));
    Statement st = db.prepare(sql);
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    // Columns the statement must supply: 10 grid columns with workedOut 2 need a statement of 8
    // columns, and the last 2 start empty or 0.
    const int read = grid.columnCount() - workedOut;
    // A negative workedOut is refused with the same message; setError lets the caller report it
    // through the database's last error.
    if (workedOut < 0 || st.columnCount() != read) {
        db.setError(QStringLiteral("列数不符: ") + sql);
        return std::nullopt;
    }
    while (st.next()) {
        BackPayGridRow row;
        row.texts.reserve(grid.m_textCount);
        row.values.reserve(size_t(grid.m_valueCount));
        for (int c = 0; c < grid.columnCount(); ++c) {
            const bool text = grid.m_columns.at(c).kind == BackPayGridColumn::Kind::Text;
            if (text) {
                // Statement column c fills grid column c, so the select's order must match the
                // columns' order and kinds.
                row.texts << (c < read ? st.text(c) : QString());
            } else {
                row.values.push_back(c < read ? st.int64(c) : 0);
            }
        }
        grid.m_rows.push_back(std::move(row));
    }
    // A failure part-way through discards every row read so far.
    if (!st.ok()) {
        return std::nullopt;
    }
    return grid;
}
