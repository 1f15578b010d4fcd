#pragma once

class Database;

// The rows the database holds when it is delivered: income types, wage item types and the
// basic items, the temporary-staff department, the admin user, the monthly deductions and
// the income tax rate brackets.
namespace Delivered {

// The admin user's password in a new database (shown on the login dialog as a hint).
inline constexpr const char *kAdminPassword = "2468";

bool insertRows(Database &db);

// Withholding under today's law: the annual and the monthly table of 综合所得, the
// pre-withholding table of labour remuneration and the table of 经营所得 (TaxRate), the monthly
// deduction of 5,000 (TaxBase, type 综合所得) and the settings' defaults (the delivered
// method; the bonus taxed on its own until 2027-12-31). Each part only where it is missing, so
// that the upgrade step can run it on any file.
bool insertTodaysLawRows(Database &db);

} // namespace Delivered
