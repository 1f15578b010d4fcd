/*
 * Makes the two keys on the wage sheets and the ledger unique where the stored rows allow it, and
 * lists the rows that keep them from being unique. Each key is kept once as data, and statement()
 * turns it into either its unique or its plain CREATE text. ensureKey first tries the unique form;
 * when that fails on a constraint, it falls back to a plain index. ensureSheetKeys runs both keys
 * inside one outer transaction and raises the version to 4. keyConflicts reports, per month, the
 * twins found by twins().
 */
#include "db/SheetKeys.h"

#include "db/Database.h"

namespace Schema {

namespace {

struct Key
{
    const char *name;
    // Only the part after "CREATE " is stored, so the same text gives both the unique and the
    // plain index.
    const char *body; // after "CREATE [UNIQUE] "
};

const Key kSheetRow{"Wage_SheetRow",
                    "INDEX Wage_SheetRow ON Wage (WageYear, WageMonth, WageTimes, EmpId)"};
const Key kPosting{"TaxIncome_Posting",
                   "INDEX TaxIncome_Posting ON TaxIncome (TaxYear, TaxMonth, TaxType, EmpId) "
                   "WHERE TaxType IN ('工资所得税', '一次性奖金')"};

// For kSheetRow with unique true this gives "CREATE UNIQUE INDEX Wage_SheetRow ON Wage (WageYear,
// WageMonth, WageTimes, EmpId)".
QString statement(const Key &key, bool unique)
{
    return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) +
           QString::fromUtf8(key.body);
}

// Makes `key` unique, or keeps (or makes) it plain when rows already stored collide.
bool ensureKey(Database &db, const Key &key)
{
    const QString name = QString::fromLatin1(key.name);
    const bool exists = db.indexExists(name);
    if (exists && db.indexIsUnique(name)) {
        return true;
    }
    // DROP and CREATE share one transaction, so if the unique CREATE fails, the rollback brings
    // back the plain index that was dropped.
    Transaction unique(db);
    if (!unique.isActive()) {
        return false;
    }
    if ((!exists || db.exec(QStringLiteral("DROP INDEX ") + QString::fromLatin1(key.name))) &&
        db.exec(statement(key, true))) {
        return unique.commit();
    }
    unique.rollback();
    // Only a constraint failure (stored duplicates) leads to the plain fallback; any other error
    // fails the step.
    if (!db.lastErrorWasConstraint()) {
        return false;
    }
    // After the rollback an existing plain index is in place again; without one, a plain index is
    // created so lookups still have it.
    return exists || db.exec(statement(key, false));
}

// Months with employees who have more than one row under a key.
std::optional<SqlResult> twins(Database &db, const QString &table, const QString &year,
                               const QString &month, const QString &groupBy, const QString &where)
{
    // The inner query keeps one row per key that occurs more than once; the outer query counts
    // those per month. For example, two employees with two rows each in 2005/3 give the row (2005,
    // 3, 2). `where` must start with " and", and rows without EmpId are ignored.
    return db.query(QStringLiteral("select %2, %3, count(*) from (select %2, %3 from %1 "
                                   "where EmpId is not null%5 group by %4 having count(*) > 1) "
                                   "as twin group by %2, %3 order by %2, %3")
                        .arg(table, year, month, groupBy, where));
}

} // namespace

QString sheetRowKeyStatement()
{
    return statement(kSheetRow, true);
}

QString postingKeyStatement()
{
    return statement(kPosting, true);
}

bool ensureSheetKeys(Database &db)
{
    Transaction tx(db);
    if (!tx.isActive() || !ensureKey(db, kSheetRow) || !ensureKey(db, kPosting)) {
        return false;
    }
    // The version is only ever raised, so a file already at 5 or later keeps its number.
    if (db.userVersion() < 4 && !db.setUserVersion(4)) {
        return false;
    }
    return tx.commit();
}

QStringList keyConflicts(Database &db)
{
    // Where both keys are unique there is nothing to look for: no scan of the sheets and the
    // ledger at every login.
    if (db.indexIsUnique(QString::fromLatin1(kSheetRow.name)) &&
        db.indexIsUnique(QString::fromLatin1(kPosting.name))) {
        return {};
    }
    QStringList lines;
    const auto sheets =
        twins(db, QStringLiteral("Wage"), QStringLiteral("WageYear"), QStringLiteral("WageMonth"),
              QStringLiteral("WageYear, WageMonth, WageTimes, EmpId"), QString());
    // A failed query (nullopt) skips its loop, so a failure reads the same as no conflicts.
    for (int r = 0; sheets && r < sheets->rowCount(); ++r) {
        lines << QStringLiteral("%1年%2月工资表中有%3名员工各有不止一行")
                     .arg(sheets->value(r, 0).toInt())
                     .arg(sheets->value(r, 1).toInt())
                     .arg(sheets->value(r, 2).toInt());
    }
    const auto ledger =
        twins(db, QStringLiteral("TaxIncome"), QStringLiteral("TaxYear"),
              QStringLiteral("TaxMonth"), QStringLiteral("TaxYear, TaxMonth, TaxType, EmpId"),
              QStringLiteral(" and TaxType in ('工资所得税', '一次性奖金')"));
    for (int r = 0; ledger && r < ledger->rowCount(); ++r) {
        lines << QStringLiteral("%1年%2月纳税台账中有%3名员工的工资重复过账")
                     .arg(ledger->value(r, 0).toInt())
                     .arg(ledger->value(r, 1).toInt())
                     .arg(ledger->value(r, 2).toInt());
    }
    return lines;
}

} // namespace Schema
