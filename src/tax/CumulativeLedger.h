#pragma once

#include "db/Database.h"
#include "tax/CumulativeWithholding.h"

#include <QString>

#include <optional>
#include <vector>

// The figures of a month withheld the cumulative way, one row beside each wage ledger row (and
// each back-pay row) it belongs to (CumulativeWithholding, written in the posting's
// transaction). The ledger row keeps what was withheld (TaxMoney); this row keeps what the
// 2019 withholding return lists: the month's income, tax-free income and funds, and the year's
// income, tax-free income, deduction, funds, special additional deductions by kind, taxable
// income, rate, quick deduction, tax, tax withheld before, and the tax of the month.
struct CumulativeLedgerRow
{
    qint64 taxIncomeId = 0;
    int year = 0;
    int month = 0;
    QString empId;
    WithholdingFigures figures;
};

class CumulativeLedger
{
public:
    // Prepares the insert once, for a month of 100,000 rows.
    explicit CumulativeLedger(Database &db);

    bool insert(const CumulativeLedgerRow &row);

    // The rows beside the ledger rows of one type (default the wage rows) of a month, in the
    // ledger's order.
    static std::optional<std::vector<CumulativeLedgerRow>>
    readMonth(Database &db, int year, int month,
              const QString &taxType = QStringLiteral("工资所得税"));

private:
    Database &m_db;
    Statement m_insert;
};
