#pragma once

#include <QString>
#include <QStringList>

class Database;

// The permanent tables of the database, written as data, and the numbered upgrade steps.
//
// Column types: MONEY is an INTEGER of ten-thousandths (declared MONEY so that results
// carry Money values), BOOLEAN is 0/1, dates are TEXT "yyyy-mm-dd". Text columns whose width
// the program shows carry a length check, so that an over-long value fails its statement
// instead of being stored.
namespace Schema {

// Version of the schema this build writes and expects (PRAGMA user_version).
// 1: the tables as first delivered; 2: TaxIncome.FactIncome; 3: the indexes of employee and
// department codes compared ignoring case (collate FOLD); 4: the keys of the wage sheets and
// the wage postings (db/SheetKeys.h); 5: withholding under today's law (the settings, the
// sheets' methods, the employees' status and deductions, the cumulative figures beside the
// ledger, the band tables of today's law); 6: the operations log (OperationLog); 7: the
// employee's 证件类型 (Employee.IDType); 8: the plain indexes of codes on TaxIncome, Wage and
// CumulativeWithholding dropped (every search by code goes through the folded index).
constexpr int kCurrentVersion = 8;
constexpr int kTodaysLawVersion = 5;
constexpr int kIdTypeVersion = 7;

struct Column
{
    QString name;
    QString declaration;
};
struct Table
{
    QString name;
    QList<Column> columns;
    QStringList constraints; // table constraints after the columns
    QStringList indexes;     // CREATE INDEX statements
};

// The tables in the order they are created.
const QList<Table> &tables();
// Tables kept from the rows of others (the year's sums of cumulative withholding): made by
// the services that use them, trusted only while they are sure to be current, and made again
// when missing; never copied to another database.
inline const QString kYearToDateSums = QStringLiteral("YearToDateSum");
inline const QString kYearToDateState = QStringLiteral("YearToDateState");
bool isKeptFromOtherRows(const QString &table);
QString createStatement(const Table &table);

// Creates every table with its indexes (on a server after the prelude of the dialect) and
// stamps the current version, in one transaction, into an empty database: no rows (a copy of
// another database fills it, DatabaseTransfer).
bool createTables(Database &db);

// Creates every table, writes the delivered rows and stamps the current version, in one
// transaction, into an empty database.
bool createDatabase(Database &db);

// Makes a new file at `path` (never over an existing one) holding the delivered database. On
// a failure no file is left and `error` holds the engine's words.
bool createDatabaseFile(const QString &path, QString *error);

// Brings an older file up to the current version, one numbered step at a time, each in its
// own transaction. Safe to run on a file that is already current (nothing happens).
bool upgrade(Database &db);

// The step that gives TaxIncome its FactIncome column (0 in every existing row) when a
// file lacks it. Runs at every press of the login button; a file that has the column is
// only stamped with the version.
bool ensureFactIncome(Database &db);

// The step that adds the folded code indexes Employee_Code and Department_Code: unique, so
// that the engine itself keeps "E1" and "e1" from being two employees; plain where codes made
// earlier already collide that way.
bool ensureCodeIndexes(Database &db);

// Step 5: the tables of withholding under today's law, Employee.TaxStatus, and the band tables,
// the monthly deduction and the settings' defaults (the method stays the delivered one). Each
// part is added only where it is missing.
bool ensureTodaysLaw(Database &db);

// The step that adds the operations log, table OperationLog (db/OperationLog.h).
bool ensureOperationLog(Database &db);

// Step 7: Employee.IDType, the 证件类型 the returns and the e-filing workbook print (empty in
// every existing row: the type then follows from the ID number).
bool ensureIdType(Database &db);

// Step 8: drops TaxIncome_Emp, Wage_Emp and CumulativeWithholding_Emp. Codes are looked up
// through the folded indexes (TaxIncome_Code, Wage_Code) or with the period first; a plain
// index of codes beside them was only written, into random places of a year's pages, by every
// posting and every generated sheet.
bool dropPlainCodeIndexes(Database &db);

} // namespace Schema
