#pragma once

#include "backpay/BackPayGrid.h"
#include "backpay/BackPayMonth.h"

#include <QString>

#include <optional>

class BackPayTaxes;
class Database;

// The view of the pending sheet: every column of ReissueTemp, then each month's back-pay tax
// (named after its taxable-wage column, "2005年3月应税工资补税"), then 合计补发工资 (the months'
// back pay), 扣税 (their taxes) and 实际补发 (the difference), by department (in pinyin order)
// and employee code. Shown: 部门, 姓名, 员工编号, the months' back pay and the three totals;
// the back-pay columns are the ones the clerk types.
//
// The stored columns are read from the sheet; the others are worked out here, row by row, by
// BackPayTaxes (for a pay period withheld the cumulative way the months' tax columns read 0 and
// 扣税 is the tax of the employee's whole back pay), the same figures posting writes.
QList<BackPayGridColumn> BackPayViewColumns(const BackPayMonths &months);

// Reads the view with the taxes of the pay period; nothing when the sheet cannot be read or a
// tax table a row needs failed to load (lastError() says which).
std::optional<BackPayGrid> ReadBackPayView(Database &db, const BackPayMonths &months,
                                           const BackPayTaxes &taxes);
// One employee's row of the view (after an edit); an empty grid when he is not on the sheet.
std::optional<BackPayGrid> ReadBackPayViewRow(Database &db, const BackPayMonths &months,
                                              const QString &empId, const BackPayTaxes &taxes);
