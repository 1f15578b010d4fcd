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

class YearToDateStore
{
public:
    explicit YearToDateStore(Database &db) : m_db(db) {}

    // The months of `year` before `month`; with `withMonth` also the posted month itself in
    // atMonth (back pay taxes a posted month). Nothing when the engine failed.
    std::optional<QHash<QString, YearToDateRow>> read(int year, int month, bool withMonth = false);

private:
    Database &m_db;
};
