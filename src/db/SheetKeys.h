#pragma once

#include <QString>
#include <QStringList>

class Database;

// What must never exist twice, said by the file itself, so that no writer (this program in
// another process, an older version, a script) can store it:
//
//   Wage_SheetRow      one row per employee in one run of a month's sheet (WageYear,
//                      WageMonth, WageTimes, EmpId). A sheet is a month and its run number;
//                      temporary staff are rows of the same run like everyone else.
//   TaxIncome_Posting  one "工资所得税" and one "一次性奖金" ledger row per employee and month:
//                      a month's wages are posted once.
//
// Both are plain standard SQL (the ledger's is a partial index, which SQLite and PostgreSQL
// both understand). Codes are compared exactly: every writer stores the code as the employee
// record holds it.
namespace Schema {

QString sheetRowKeyStatement();
QString postingKeyStatement();

// Upgrade step 4: makes both keys. A file that already holds such twins (written before the
// keys existed) is not refused and loses nothing: that key is made as a plain index, which
// still serves the lookups, until the twins are gone; the step tries again each time it runs.
// keyConflicts() says what stands in the way.
bool ensureSheetKeys(Database &db);

// The twins that keep a key from being made, one line per month ("2005年3月工资表中有2名员工
// 各有不止一行"), for the clerk; empty when there are none or the query failed. Cheap where
// both keys are made (nothing is then read but the schema).
QStringList keyConflicts(Database &db);

} // namespace Schema
