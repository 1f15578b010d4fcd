#pragma once

#include <QString>

struct PayslipSet;

// The payslips as clerks lay them out by hand in a spreadsheet: the company and the month in the
// first row, then for every employee the row of titles (工号, 姓名, 部门 and the set's columns)
// over his row of figures, and a blank row before the next. Amounts are numbers shown with two
// decimals. The file is its owner's only. False when it cannot be written.
bool WritePayslipWorkbook(const PayslipSet &set, const QString &path);
