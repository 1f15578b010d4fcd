#pragma once

#include <QList>
#include <QString>

// Moving a company from one database to another: from the file to a PostgreSQL server, or
// from a server back into a new file (corvane-cli copy-database).
//
// The target is made the way create-database makes one (a new file, or an empty server
// database) with every table and index but none of the delivered rows: the source's rows take
// their place, every table's in the order they were written (the order of the wage items,
// the departments, the log). Everything lands in one transaction on the target; the source
// holds the writers' lock meanwhile (a Transaction that writes nothing), so that the copy is
// one moment of it. The autonumbers of the target go on past the copied numbers. Before the
// commit the row count of every table and the money sums of Wage (every money column, the
// wage items too) and TaxIncome are read on both sides: any difference and nothing is
// committed (a new file is removed again).

// One figure read on both sides: a table's row count (item "行数") or a money column's sum.
struct TransferFigure
{
    QString table;
    QString item;
    bool money = false;
    qint64 source = 0; // a count, or ten-thousandths
    qint64 target = 0;
};

enum class TransferResult {
    Copied,
    SourceFailed,   // the source did not open, is newer than the program, or could not be read
    TargetRefused,  // the target exists (a file) or is not empty (a server): nothing changed
    Failed,         // a statement on the target failed: nothing was committed
    Mismatch,       // the figures differ: nothing was committed
};

// The figures are filled for Copied and Mismatch; `error` has the reason of every other
// outcome (the engine's words).
TransferResult TransferDatabase(const QString &source, const QString &target,
                                QList<TransferFigure> *figures, QString *error);
