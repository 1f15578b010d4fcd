#pragma once

#include "tax/CumulativeWithholding.h"

#include <QHash>
#include <QString>

#include <optional>

class Database;

// The year's earlier months of every employee, for the cumulative withholding of a month: one
// grouped statement over the year's posted wage rows (each month's items counted by that
// month's snapshot, a merged bonus as income), the back pay paid this year and the ledger's
// wage, back-pay and bonus rows. Keyed by the employee code as the sheet compares codes
// (EmpCodeKey).
struct YearToDateRow
{
    YearToDate beforeMonth; // the months before `month`
    YearToDate atMonth;     // the posted month `month` itself (income with merged bonus and the
                            // back pay paid in it, tax-free income, funds); asked for only
};

// On the database file the sums of the posted months are also kept, one row per employee and
// year (YearToDateSum, with the month they reach in YearToDateState): a posting of a sheet
// withheld the cumulative way adds its month to them in its transaction, so the next month reads
// 100,000 rows instead of the year's million. Whatever writes a row of a month the sums include
// forgets them: triggers do so for changed or removed ledger and back-pay rows, the months'
// items, merged bonuses and the item catalogue; what adds ledger or back-pay rows, or writes
// posted wage rows, calls forget() itself in its transaction (back pay's posting; a wage
// posting of the cumulative method makes the sums anew, and one of the delivered method posts
// a month after every month they hold, since a month with a posted sheet is never posted
// again). The sums are used only while every trigger is there. On a server the year is always
// read from its rows.
class YearToDateStore
{
public:
    explicit YearToDateStore(Database &db) : m_db(db) {}

    // The months of `year` before `month`; with `withMonth` also the posted month itself in
    // atMonth (back pay taxes a posted month). Nothing when the engine failed.
    std::optional<QHash<QString, YearToDateRow>> read(int year, int month, bool withMonth = false);

    // Keeps the sums of `year` through `month` (just posted), inside the caller's transaction:
    // the month added to the kept sums when they reach the month before, else the year read
    // again. Does nothing on a server. False when the engine failed.
    bool remember(int year, int month);
    // The same when the posting knows what its month adds: the sums through `month` are
    // `before` (the months before it, as the posting read them in its transaction) and `added`
    // (what its rows add, by EmpCodeKey), nothing read again. Only for a month whose one sheet
    // is all it counts (monthIsOneSheet). Does nothing on a server.
    bool remember(int year, int month, const QHash<QString, YearToDate> &before,
                  const QHash<QString, YearToDate> &added);
    // Whether the sheet `run` is all that `month` counts in the year: no back pay paid in the
    // month and no sheet of another run. Nothing when the engine failed.
    std::optional<bool> monthIsOneSheet(int year, int month, int run);
    // Forgets the kept sums of `year` that include `month`: for whatever adds rows of that
    // month to the ledger's wage, bonus or back-pay income or to the back pay paid.
    bool forget(int year, int month);

    // The month the kept sums of `year` reach; nothing when none are kept or they cannot be
    // trusted (a trigger missing).
    std::optional<int> rememberedThrough(int year);

private:
    // The year's sums grouped by the employee code as written, over the months `from`..`month`
    // - 1 (and `month` itself into atMonth with `withMonth`).
    std::optional<QHash<QString, YearToDateRow>> readRows(int year, int from, int month,
                                                          bool withMonth);
    bool ensureTables();
    // Writes `sums` (by EmpCodeKey) as the year's through `month`.
    bool write(int year, int month, const QHash<QString, YearToDate> &sums);

    Database &m_db;
};
