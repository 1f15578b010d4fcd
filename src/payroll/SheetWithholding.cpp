/*
 * Gathers, once per sheet, what each row's cumulative withholding needs besides its amounts, then
 * hands it out row by row. read resets the object first, as describe does for a posted sheet.
 * Under the cumulative method, read loads the bonus end date, the year-to-date figures, the
 * profiles and the merged rows. contextOf builds a WageTaxContext through lookups keyed by
 * EmpCodeKey. setMerged keeps the merged set up to date.
 */
#include "payroll/SheetWithholding.h"

#include "db/Database.h"
#include "org/TaxProfileStore.h"
#include "payroll/EmpCodeKey.h"
#include "payroll/WageRow.h"
#include "payroll/WageSheetStore.h"
#include "payroll/YearToDateStore.h"
#include "tax/TaxSettings.h"

void SheetWithholding::clear()
{
    *this = SheetWithholding();
}

void SheetWithholding::describe(TaxMethod method, int year, int month)
{
    clear();
    m_method = method;
    m_year = year;
    m_month = month;
}

bool SheetWithholding::read(Database &db, int year, int month, int run, TaxMethod method)
{
    clear();
    m_method = method;
    m_year = year;
    m_month = month;
    // The monthly method needs nothing from the database: the lookups stay empty and read
    // succeeds.
    if (method == TaxMethod::Monthly) {
        return true;
    }
    const auto settings = TaxSettingsStore(db).load();
    const auto yearToDate = YearToDateStore(db).read(year, month);
    auto profiles = TaxProfileStore(db).all();
    const auto merged = WageSheetStore(db).mergedBonusRows(year, month, run);
    // All four reads happen before any result is checked. After a failure the object keeps its
    // method and month but has no lookups.
    if (!settings || !yearToDate || !profiles || !merged) {
        return false;
    }
    m_separateUntil = settings->separateBonusUntil;
    m_yearToDate.reserve(yearToDate->size());
    for (auto it = yearToDate->constBegin(); it != yearToDate->constEnd(); ++it) {
        m_yearToDate.insert(it.key(), it.value().beforeMonth);
    }
    m_profiles.reserve(int(profiles->size()));
    for (auto &[empId, profile] : *profiles) {
        // Profiles are stored under EmpCodeKey, the same key contextOf uses to look them up.
        m_profiles.insert(EmpCodeKey(empId), std::move(profile));
    }
    m_merged = *merged;
    return true;
}

bool SheetWithholding::separateBonusAllowed() const
{
    return SeparateBonusAllowed(m_year, m_month, m_separateUntil);
}

WageTaxContext SheetWithholding::contextOf(const WageRow &row) const
{
    WageTaxContext c;
    c.method = m_method;
    c.year = m_year;
    c.month = m_month;
    if (m_method == TaxMethod::Monthly) {
        return c;
    }
    const QString key = EmpCodeKey(row.empId());
    // An employee with no earlier months gets a default-constructed YearToDate.
    c.yearToDate = m_yearToDate.value(key);
    const auto profile = m_profiles.constFind(key);
    if (profile != m_profiles.constEnd()) {
        c.profile = *profile;
    } else {
        // When no profile is stored, only the status is set, derived from the row's employee type.
        // The rest of the profile keeps its defaults.
        c.profile.status = DefaultTaxStatus(row.empType());
    }
    c.bonusMerged = m_merged.contains(row.wageId);
    c.separateBonusAllowed = separateBonusAllowed();
    return c;
}

void SheetWithholding::setMerged(qint64 wageId, bool merged)
{
    if (merged) {
        m_merged.insert(wageId);
    } else {
        m_merged.remove(wageId);
    }
}
