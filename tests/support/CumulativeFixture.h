#pragma once

#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Money.h"
#include "tax/AdditionalDeduction.h"
#include "tax/TaxRates.h"

#include <QString>

#include <memory>

// A company withholding the cumulative way, for tests that run months through the real core:
// the delivered database (with the tables of today's law) in a temporary folder, the method
// switched to 累计预扣法, department "0001" 技术部 and the rate sets loaded from the file.
// Months are generated, typed into and posted through the same functions the window uses.
class CumulativeFixture
{
public:
    explicit CumulativeFixture(const QDate &today = QDate(2026, 12, 20));

    Database &db() { return m_app.db(); }
    TestApp &app() { return m_app; }
    const TaxRates &rates() const { return m_rates; }
    ScriptedMessageService &messages() { return m_messages; }

    void addEmployee(const QString &empId, const QString &name,
                     const QString &empType = QStringLiteral("中方"),
                     const QDate &startDate = QDate(2015, 3, 1));
    void declare(const QString &empId, DeductionKind kind, const char *monthly, PeriodMonth from,
                 std::optional<PeriodMonth> to = std::nullopt);

    // A fresh sheet for the month (the month rule is not asked: any month may be made).
    void generate(int month, int year = 2026);
    // Types an amount into the month's draft as the window does; false with the sheet's
    // refusal in lastError().
    bool set(int month, const QString &empId, const QString &column, const char *amount,
             int year = 2026);
    bool post(int month, int year = 2026);
    // generate, 基本工资 and the funds of every listed employee, post.
    void payMonth(int month, const QStringList &empIds, const char *pay, const char *pension = "0");

    // A figure of the month's row in Wage, and the ledger's tax of a type.
    Money wage(int month, const QString &empId, const QString &column, int year = 2026);
    Money ledgerTax(int month, const QString &empId,
                    const QString &type = QStringLiteral("工资所得税"), int year = 2026);
    int ledgerRows(int month, const QString &empId, const QString &type, int year = 2026);
    QString lastError() const { return m_lastError; }

private:
    TestApp m_app;
    TaxRates m_rates;
    ScriptedMessageService m_messages;
    QString m_lastError;
};

inline Money Y(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}
