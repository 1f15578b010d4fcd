#pragma once

#include "payroll/WagePosting.h"

// Posting a sheet withheld the cumulative way, in one transaction with every check: the
// month not posted yet; every row computed afresh from the year's earlier months, the
// employees' declarations and the tables as they are at that moment (the rows whose figures
// moved are written again, so the posted sheet shows what was withheld); for every employee
// a wage ledger row ("工资所得税") whose TaxMoney is the month's withholding, with its
// cumulative figures beside it (CumulativeWithholding), and a "一次性奖金" row for a bonus
// taxed on its own; the month marked "已完成" and its items snapshotted. A second bonus of the
// year taxed on its own stops the posting, naming the employee. `employees` are the sheet's
// rows as read for posting (postingRows), under the same write lock.
PostResult PostCumulativeSheet(Database &db, const TaxRates &rates, const QString &postingDate,
                               int year, int month, int run,
                               const std::vector<PostingRow> &employees, Progress &progress);
