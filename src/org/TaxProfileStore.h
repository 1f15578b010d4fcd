#pragma once

#include "tax/CumulativeWithholding.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class Database;

// What the cumulative withholding of a year needs to know of employees: the tax status (as
// stored, else by the employee type), the date of entry, the years with 全年6万元减除 and the
// declared special additional deductions. One pass over each table for everyone (a sheet's
// load), or the rows of one employee.
class TaxProfileStore
{
public:
    explicit TaxProfileStore(Database &db) : m_db(db) {}

    // Every employee's profile, by the code as Employee holds it.
    std::optional<std::vector<std::pair<QString, TaxProfile>>> all();
    // Nothing when the engine failed; an employee Employee lacks gets the profile of his type.
    std::optional<TaxProfile> of(const QString &empId, const QString &empType);

private:
    Database &m_db;
};
