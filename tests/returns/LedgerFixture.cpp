/*
 * Shared helpers for the returns tests. They write ledger rows straight into TaxIncome, read a
 * written PDF back through the pdftotext and pdfinfo command-line tools, and create the single GUI
 * application that rendering needs. AddTaxedRows builds on AddLedgerRow, which turns every amount
 * literal into Money through M. PdfText makes sure the GUI application exists before it runs the
 * tool.
 */
#include "LedgerFixture.h"

#include "db/Database.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

Money M(const char *text)
{
    // The parse result is dereferenced without a check, so callers must pass text that parses as
    // an amount, such as "1000" or "0.1".
    return *Money::parse(QString::fromLatin1(text));
}

void AddLedgerRow(Database &db, const LedgerRow &r)
{
    // DeptID is fixed at '0001' in the statement, so LedgerRow has no field for it. An empty
    // taxDate is bound as a null value, not as an empty string.
    const bool ok =
        db.exec(QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                               "EmpCardNo, EmpType, DeptID, Address, Income, MinusFare, TaxIncome, "
                               "TaxRate, TakeOutMoney, TaxMoney, TaxNumber, TaxDate) values "
                               "(?, ?, ?, ?, ?, ?, ?, '0001', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {r.year, r.month, r.taxType, r.empId, r.empName, r.cardNo, r.empType, r.address,
                 QVariant::fromValue(M(r.income)), QVariant::fromValue(M(r.minusFare)),
                 QVariant::fromValue(M(r.taxIncome)), QVariant::fromValue(M(r.rate)),
                 QVariant::fromValue(M(r.takeOut)), QVariant::fromValue(M(r.taxMoney)), r.taxNumber,
                 r.taxDate.isEmpty() ? QVariant() : QVariant(r.taxDate)});
    // A failed insert marks the calling test as failed but lets it go on.
    EXPECT_TRUE(ok) << db.lastError().toStdString();
}

void AddTaxedRows(Database &db, int n, const QString &empType)
{
    // Starts at 1 and stops before n, leaving room for the report's total row. For example, n = 3
    // adds two rows.
    for (int i = 1; i < n; ++i) {
        LedgerRow r;
        // For i = 1 the id is "E00001" and the card is "1101" followed by "00000001", giving
        // "110100000001". Both are zero-padded, so they sort in the order they were added.
        r.empId = QStringLiteral("E%1").arg(i, 5, 10, QLatin1Char('0'));
        r.empName = QStringLiteral("职员%1").arg(i);
        r.cardNo = QStringLiteral("1101%1").arg(i, 8, 10, QLatin1Char('0'));
        r.empType = empType;
        r.income = "1000";
        r.taxIncome = "1000";
        r.rate = "0.1";
        r.taxMoney = "100";
        AddLedgerRow(db, r);
    }
}

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 60 seconds. A timeout or a nonzero exit fails the test, but whatever reached
    // stdout is still returned.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString PdfText(const QString &path)
{
    EnsureGuiApplication();
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int PdfPageCount(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Gives -1 when pdfinfo's output has no "Pages:" line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void EnsureGuiApplication()
{
    if (QGuiApplication::instance()) {
        return;
    }
    // A platform already set in the environment is kept. Otherwise offscreen is used, so no
    // display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Static because QGuiApplication keeps the argc and argv it is given for as long as it lives.
    static int argc = 1;
    static char name[] = "test_returns";
    static char *argv[] = {name, nullptr};
    // Left to the end of the process: fonts cached by the renderer outlive every test.
    new QGuiApplication(argc, argv);
}
