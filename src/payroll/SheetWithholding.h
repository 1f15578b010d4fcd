#pragma once

#include "payroll/CumulativeWageTax.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

class Database;
class WageRow;

// What a sheet withheld the cumulative way computes its rows from besides their amounts, read
// once when the sheet is loaded (and again before it is computed in full or posted): every
// employee's earlier months of the year (one grouped statement), every employee's profile,
// the rows whose bonus is merged, and the end date of the bonus taxed on its own. A row's
// context is then a lookup, whatever the size of the sheet.
class SheetWithholding
{
public:
    TaxMethod method() const { return m_method; }
    bool isCumulative() const { return m_method == TaxMethod::Cumulative; }

    // For the month of a sheet made the given way. Nothing to read for the delivered method.
    // False when something could not be read (the engine's text is in db.lastError()).
    bool read(Database &db, int year, int month, int run, TaxMethod method);
    void clear();
    // A posted sheet: its method and month only (its figures are read from the ledger).
    void describe(TaxMethod method, int year, int month);

    WageTaxContext contextOf(const WageRow &row) const;
    bool isMerged(qint64 wageId) const { return m_merged.contains(wageId); }
    void setMerged(qint64 wageId, bool merged);
    bool separateBonusAllowed() const;
    // The year before the month, by EmpCodeKey, as read.
    const QHash<QString, YearToDate> &yearToDate() const { return m_yearToDate; }

private:
    TaxMethod m_method = TaxMethod::Monthly;
    int m_year = 0;
    int m_month = 0;
    QHash<QString, YearToDate> m_yearToDate;
    QHash<QString, TaxProfile> m_profiles;
    QSet<qint64> m_merged;
    QDate m_separateUntil;
};
