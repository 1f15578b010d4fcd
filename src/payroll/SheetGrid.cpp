#include "payroll/SheetGrid.h"

#include "payroll/ImportTexts.h"
#include "payroll/WorkbookLimits.h"

bool SheetGrid::refuse(const QString &problem)
{
    m_problem = problem;
    return false;
}

bool SheetGrid::set(qint64 row, qint64 column, const QString &text)
{
    if (row < 0 || row >= WorkbookLimit::kRows) {
        return refuse(ImportText::TooManyRows);
    }
    if (column < 0 || column >= WorkbookLimit::kColumns) {
        return refuse(ImportText::TooManyColumns);
    }
    if (text.size() > WorkbookLimit::kCellText) {
        return refuse(ImportText::CellTooLong);
    }
    if (text.isEmpty()) {
        return true;
    }
    const int first = m_firstColumn < 0 ? int(column) : std::min(m_firstColumn, int(column));
    const int last = std::max(m_lastColumn, int(column));
    // Cells come row by row: the row of the last one is found without a search.
    auto at = m_hasLastRow && m_lastRow->first == int(row) ? m_lastRow : m_rows.find(int(row));
    // The table has a row for every row used (less the header) and a column for every column
    // between the first and the last used anywhere: refused as soon as that grows too large.
    const qint64 rows = qint64(m_rows.size()) + (at == m_rows.end() ? 1 : 0);
    if (rows * (last - first + 1) > WorkbookLimit::kTableCells) {
        return refuse(ImportText::TooManyCells);
    }
    m_firstColumn = first;
    m_lastColumn = last;
    if (at == m_rows.end()) {
        at = m_rows.try_emplace(int(row)).first;
    }
    at->second.push_back({int(column), text});
    m_lastRow = at;
    m_hasLastRow = true;
    return true;
}

std::optional<ImportSourceTable> SheetGrid::toTable()
{
    ImportSourceTable table;
    if (!m_problem.isEmpty()) {
        return std::nullopt;
    }
    if (m_rows.empty()) {
        return table;
    }
    const int width = m_lastColumn - m_firstColumn + 1;
    const auto rowCells = [&](const std::vector<Cell> &cells) {
        QStringList texts(width);
        for (const Cell &c : cells) {
            texts[c.column - m_firstColumn] = c.text;
        }
        return texts;
    };
    auto it = m_rows.begin();
    table.columns = ImportColumnNames(rowCells(it->second), width);
    table.rows.reserve(m_rows.size() - 1);
    for (++it; it != m_rows.end(); ++it) {
        table.rows.push_back({it->first + 1, rowCells(it->second)});
    }
    return table;
}
