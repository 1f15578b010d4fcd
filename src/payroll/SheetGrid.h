#pragma once

#include "payroll/ImportSource.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// The cells of one worksheet as a reader finds them (in any order, with gaps), turned into the
// import's table the way a spreadsheet's used range reads: the first row holding anything
// names the columns, the columns run from the leftmost to the rightmost cell used anywhere,
// and rows holding nothing are left out.
//
// It keeps to the bounds of WorkbookLimits.h: a cell outside a sheet's rows and columns, a
// text longer than a cell may hold, or a used range larger than the import takes is refused,
// and problem() says which (one of the texts of ImportTexts.h).
class SheetGrid
{
public:
    SheetGrid() = default;
    SheetGrid(const SheetGrid &) = delete;
    SheetGrid &operator=(const SheetGrid &) = delete;

    // `row` and `column` count from 0; empty texts are no cells. False when the cell is
    // refused: the reader stops there.
    bool set(qint64 row, qint64 column, const QString &text);
    // Nothing when the used range is larger than the import takes.
    std::optional<ImportSourceTable> toTable();
    QString problem() const { return m_problem; }

private:
    bool refuse(const QString &problem);

    struct Cell
    {
        int column;
        QString text;
    };
    std::map<int, std::vector<Cell>> m_rows;
    // The row the last cell went to (map iterators outlive insertions).
    std::map<int, std::vector<Cell>>::iterator m_lastRow;
    bool m_hasLastRow = false;
    int m_firstColumn = -1;
    int m_lastColumn = -1;
    QString m_problem;
};
