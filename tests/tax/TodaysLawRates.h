#pragma once

// The band tables of today's law, written out by hand from the law (upper bound, rate, quick
// deduction), so that the computations are checked against paper and the delivered rows
// against this copy. Only lower bounds, rates, quick deductions and the deduction matter to the
// computations; the after-tax bounds are left 0.

#include "TaxTestRates.h"

inline RateSet annualSet(const char *base = "5000")
{
    return handSet({{"0", "0", "0.03", "0", base},
                    {"36000", "0", "0.10", "2520", base},
                    {"144000", "0", "0.20", "16920", base},
                    {"300000", "0", "0.25", "31920", base},
                    {"420000", "0", "0.30", "52920", base},
                    {"660000", "0", "0.35", "85920", base},
                    {"960000", "0", "0.45", "181920", base}});
}

inline RateSet monthlySet(const char *base = "5000")
{
    return handSet({{"0", "0", "0.03", "0", base},
                    {"3000", "0", "0.10", "210", base},
                    {"12000", "0", "0.20", "1410", base},
                    {"25000", "0", "0.25", "2660", base},
                    {"35000", "0", "0.30", "4410", base},
                    {"55000", "0", "0.35", "7160", base},
                    {"80000", "0", "0.45", "15160", base}});
}

inline RateSet servicePrepaySet()
{
    return handSet({{"0", "0", "0.20", "0", "0"},
                    {"20000", "0", "0.30", "2000", "0"},
                    {"50000", "0", "0.40", "7000", "0"}});
}

inline RateSet businessSet()
{
    return handSet({{"0", "0", "0.05", "0", "0"},
                    {"30000", "0", "0.10", "1500", "0"},
                    {"90000", "0", "0.20", "10500", "0"},
                    {"300000", "0", "0.30", "40500", "0"},
                    {"500000", "0", "0.35", "65500", "0"}});
}

// The delivered sets and today's tables.
inline TaxRates todaysLawRates()
{
    TaxRates t = handRates();
    t.setRates(TaxRates::Kind::Annual, annualSet());
    t.setRates(TaxRates::Kind::Monthly, monthlySet());
    t.setRates(TaxRates::Kind::ServicePrepay, servicePrepaySet());
    t.setRates(TaxRates::Kind::Business, businessSet());
    return t;
}
