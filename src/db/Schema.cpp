/*
 * Declares the program's tables as a name, columns, table constraints and index statements, turns
 * each into CREATE TABLE text, and builds a new database or brings an existing one up to date.
 * tables() builds the full list once; createTables runs the dialect's prelude and then every table
 * and its indexes in one transaction, stamping kCurrentVersion; createDatabase then adds the
 * delivered rows. upgrade chains the ensure steps, each in its own transaction and each raising
 * the stored user version only where it is lower, and it stops at the first step that fails.
 */
#include "db/Schema.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/DeliveredData.h"
#include "db/OperationLog.h"
#include "db/SheetKeys.h"
#include "db/Sql.h"

#include <QFile>

namespace Schema {

namespace {

Column money(const QString &name)
{
    // Money columns default to 0, so a row inserted without them sums as zero instead of NULL.
    return {name, QStringLiteral("MONEY DEFAULT 0")};
}
Column integer(const QString &name)
{
    return {name, QStringLiteral("INTEGER")};
}
Column textColumn(const QString &name)
{
    return {name, QStringLiteral("TEXT")};
}
// A text column of at most n characters.
Column textN(const QString &name, int n)
{
    // The check compares the length of the quoted column name with n; with n = 4, a value of four
    // characters passes and one of five is refused.
    return {name, QStringLiteral("TEXT CHECK (length(%1) <= %2)").arg(QuoteIdent(name)).arg(n)};
}
Column boolean(const QString &name)
{
    // NOT NULL with default 0 matches the 0/1 integer form both engines keep booleans in.
    return {name, QStringLiteral("BOOLEAN NOT NULL DEFAULT 0")};
}
Column date(const QString &name)
{
    // Dates are stored as text; nothing here checks their form.
    return {name, QStringLiteral("TEXT")};
}

// The tables of withholding under today's law (step 5).
QList<Table> todaysLawTables()
{
    // Names and declarations are written as UTF-8 literals and converted here, which the non-ASCII
    // column names need.
    const auto S = [](const char *s) { return QString::fromUtf8(s); };
    QList<Table> t;
    // Company-wide settings by name: the tax method, the end of the bonus taxed on its own.
    t.append({S("CompanySetting"),
              {{S("Name"), S("TEXT NOT NULL")}, textColumn(S("Value"))},
              {S("PRIMARY KEY (Name)")},
              {}});
    // The method each sheet was generated with; a sheet without a row is of the delivered
    // method.
    t.append({S("WageSheetMethod"),
              {{S("WageYear"), S("INTEGER NOT NULL")},
               {S("WageMonth"), S("INTEGER NOT NULL")},
               {S("WageTimes"), S("INTEGER NOT NULL")},
               {S("TaxMethod"), S("TEXT NOT NULL")}},
              {S("PRIMARY KEY (WageYear, WageMonth, WageTimes)")},
              {}});
    // The wage rows whose bonus is merged into the month's income instead of taxed on its own.
    t.append({S("WageBonusMerged"), {{S("WageID"), S("INTEGER NOT NULL PRIMARY KEY")}}, {}, {}});
    // FromMonth must be exactly seven characters long; ToMonth may be NULL, and is otherwise held
    // to the same length.
    t.append({S("SpecialDeduction"),
              {{S("ID"), S("INTEGER PRIMARY KEY AUTOINCREMENT")},
               {S("EmpId"), S("TEXT NOT NULL")},
               {S("Kind"), S("TEXT NOT NULL")},
               {S("MonthlyAmount"), S("MONEY NOT NULL")},
               {S("FromMonth"), S("TEXT NOT NULL CHECK (length(FromMonth) = 7)")},
               {S("ToMonth"), S("TEXT CHECK (ToMonth IS NULL OR length(ToMonth) = 7)")}},
              {},
              {S("CREATE INDEX SpecialDeduction_Emp ON SpecialDeduction (EmpId)")}});
    // 全年6万元减除: the years in which the whole 60,000 is deducted from January.
    t.append({S("FullYearDeduction"),
              {{S("EmpId"), S("TEXT NOT NULL")}, {S("TaxYear"), S("INTEGER NOT NULL")}},
              {S("PRIMARY KEY (EmpId, TaxYear)")},
              {}});
    // Beside each wage (and back-pay) ledger row of a month withheld the cumulative way: the
    // month's own figures and the year's figures the return lists.
    QList<Column> cumulative{{S("ID"), S("INTEGER PRIMARY KEY AUTOINCREMENT")},
                             {S("TaxIncomeID"), S("INTEGER NOT NULL")},
                             integer(S("TaxYear")),
                             integer(S("TaxMonth")),
                             textColumn(S("EmpId")),
                             textColumn(S("TaxStatus"))};
    // Each name becomes a MONEY DEFAULT 0 column, appended in this order after the six fixed
    // columns.
    for (const char *name :
         {"Income", "TaxFree", "Special", "CumIncome", "CumTaxFree", "CumBaseDeduction",
          "CumSpecial", "CumChildEducation", "CumContinuingEducation", "CumHousingLoan",
          "CumHousingRent", "CumElderlyCare", "CumInfantCare", "CumPrivatePension",
          "CumAdditional", "CumTaxable", "TaxRate", "QuickDeduct", "CumTax", "CumWithheld",
          "CurrentTax"}) {
        cumulative.append(money(S(name)));
    }
    // The unique index on TaxIncomeID allows at most one row per ledger row.
    t.append({S("CumulativeWithholding"),
              cumulative,
              {},
              {S("CREATE UNIQUE INDEX CumulativeWithholding_Ledger ON CumulativeWithholding "
                 "(TaxIncomeID)"),
               S("CREATE INDEX CumulativeWithholding_Period ON CumulativeWithholding (TaxYear, "
                 "TaxMonth)")}});
    return t;
}

QList<Table> buildTables()
{
    const auto S = [](const char *s) { return QString::fromUtf8(s); };
    QList<Table> t;

    // The fourth list holds index statements run after the CREATE TABLE; the posting key statement
    // is appended to them.
    t.append(
        {S("TaxIncome"),
         {{S("ID"), S("INTEGER PRIMARY KEY AUTOINCREMENT")},
          integer(S("TaxYear")),
          integer(S("TaxMonth")),
          textColumn(S("TaxType")),
          textColumn(S("EmpId")),
          textColumn(S("EmpName")),
          textColumn(S("EmpCardNo")),
          textColumn(S("EmpType")),
          textN(S("DeptID"), 4),
          textColumn(S("Address")),
          money(S("ChinaIncome")),
          money(S("ForeignIncome")),
          textColumn(S("MoneyType")),
          money(S("ForeignExchange")),
          money(S("ForeignToChinaIncome")),
          money(S("FactIncome")),
          money(S("Income")),
          money(S("MinusFare")),
          money(S("TaxIncome")),
          money(S("TaxRate")),
          money(S("TakeOutMoney")),
          money(S("TaxMoney")),
          money(S("ReceiveTaxMoney")),
          money(S("OughtTaxMoney")),
          textN(S("TaxNumber"), 30),
          date(S("TaxDate"))},
         {},
         {S("CREATE INDEX TaxIncome_Period ON TaxIncome (TaxYear, TaxMonth)"),
          S("CREATE INDEX TaxIncome_Code ON TaxIncome (EmpId COLLATE FOLD)"),
          S("CREATE INDEX TaxIncome_Dept ON TaxIncome (DeptID)"), Schema::postingKeyStatement()}});

    // The delivered items are plain MONEY with no DEFAULT 0, unlike the columns money() makes, so
    // they may be NULL.
    t.append({S("Wage"),
              {{S("WageID"), S("INTEGER PRIMARY KEY AUTOINCREMENT")},
               integer(S("WageYear")),
               integer(S("WageMonth")),
               textColumn(S("WageType")),
               integer(S("WageTimes")),
               textColumn(S("WageState")),
               textColumn(S("EmpId")),
               textColumn(S("EmpName")),
               textColumn(S("EmpType")),
               textColumn(S("DeptName")),
               money(S("应发工资")),
               money(S("应税工资")),
               money(S("实发工资")),
               money(S("减除费用")),
               money(S("应纳税所得额")),
               money(S("适用税率")),
               money(S("速算扣除数")),
               money(S("纳税额")),
               money(S("一次性奖金")),
               money(S("补发工资")),
               // The delivered items; further items are added as columns at run time.
               {S("基本工资"), S("MONEY")},
               {S("养老保险金"), S("MONEY")},
               {S("医疗保险金"), S("MONEY")},
               {S("住房公积金"), S("MONEY")}},
              {},
              {S("CREATE INDEX Wage_Period ON Wage (WageYear, WageMonth)"),
               S("CREATE INDEX Wage_Code ON Wage (EmpId COLLATE FOLD)"),
               S("CREATE INDEX Wage_Dept ON Wage (DeptName)"), Schema::sheetRowKeyStatement()}});

    // EmpID carries two unique indexes: one on the value as stored and one on the value as the
    // FOLD collation compares it.
    t.append({S("Employee"),
              {{S("EmpID"), S("TEXT NOT NULL")},
               textColumn(S("EmpName")),
               textN(S("DeptID"), 4),
               textColumn(S("IDCardNo")),
               textColumn(S("Sex")),
               textColumn(S("EmpType")),
               textColumn(S("nationality")),
               {S("EmpState"), S("INTEGER NOT NULL DEFAULT 1")},
               date(S("StartDate")),
               date(S("EndDate")),
               textColumn(S("Address")),
               textColumn(S("Tel")),
               textColumn(S("BankName")),
               textColumn(S("CardNo")),
               textColumn(S("Remark")),
               boolean(S("Deleted")),
               // 居民个人 or 非居民个人; NULL: as the employee type says.
               textColumn(S("TaxStatus")),
               // 证件类型 as the tax office names it; NULL: as the ID number says.
               textColumn(S("IDType"))},
              {},
              {S("CREATE UNIQUE INDEX Employee_ID ON Employee (EmpID)"),
               S("CREATE UNIQUE INDEX Employee_Code ON Employee (EmpID COLLATE FOLD)"),
               S("CREATE INDEX Employee_Dept ON Employee (DeptID, EmpState)"),
               S("CREATE INDEX Employee_Name ON Employee (EmpName)"),
               // The browser's list order: staff in service first, then department and code.
               S("CREATE INDEX Employee_List ON Employee (EmpState DESC, DeptID, EmpID)")}});

    t.append({S("Department"),
              {{S("DeptID"), S("TEXT NOT NULL CHECK (length(\"DeptID\") <= 4)")},
               textColumn(S("DeptName")),
               integer(S("DeptLevel")),
               textN(S("FatherID"), 4),
               textColumn(S("DeptLevelID")),
               textColumn(S("Remark")),
               boolean(S("Deleted"))},
              {},
              {S("CREATE UNIQUE INDEX Department_ID ON Department (DeptID)"),
               S("CREATE UNIQUE INDEX Department_Code ON Department (DeptID COLLATE FOLD)"),
               S("CREATE INDEX Department_LevelID ON Department (DeptLevelID)")}});

    // User names are unique regardless of case, since the index uses NOCASE.
    t.append({S("SysUser"),
              {{S("UserName"), S("TEXT NOT NULL CHECK (length(\"UserName\") <= 10)")},
               textN(S("UserPwd"), 10),
               textN(S("Remark"), 100)},
              {},
              {S("CREATE UNIQUE INDEX SysUser_Name ON SysUser (UserName COLLATE NOCASE)")}});

    // CorpInfo has no key and no index.
    t.append({S("CorpInfo"),
              {textN(S("CorpName"), 50), textN(S("abName"), 30), textN(S("TaxNo"), 30),
               textN(S("ObligorNo"), 30), textN(S("Address"), 100), textN(S("Tel"), 50),
               textN(S("Fax"), 30), textN(S("PostalCode"), 10)},
              {},
              {}});

    t.append({S("TaxRate"),
              {textColumn(S("TaxType")), textColumn(S("EmpType")), money(S("levelLow")),
               money(S("LevelHigh")), money(S("NoLevelLow")), money(S("NoLevelHigh")),
               money(S("LevelRate")), money(S("QuickDeduct")), money(S("BaseMoney"))},
              {},
              {S("CREATE INDEX TaxRate_Type ON TaxRate (TaxType, EmpType)")}});

    t.append({S("TaxBase"),
              {textColumn(S("TaxType")), textColumn(S("EmpType")), money(S("BaseMoney"))},
              {},
              {}});

    t.append({S("Dict_Item"),
              {{S("ItemName"), S("TEXT NOT NULL CHECK (length(\"ItemName\") <= 30)")},
               textColumn(S("ItemType")),
               boolean(S("IsInUse")),
               boolean(S("ReadOnly")),
               textN(S("Remark"), 100)},
              {},
              {}});

    t.append({S("Dict_ItemType"), {textColumn(S("ItemType")), boolean(S("IsResult"))}, {}, {}});

    t.append({S("WageItem"),
              {integer(S("ItemYear")), integer(S("ItemMonth")), textColumn(S("ItemName")),
               textColumn(S("ItemType")), boolean(S("ReadOnly"))},
              {},
              {S("CREATE INDEX WageItem_Period ON WageItem (ItemYear, ItemMonth)")}});

    t.append({S("Dict_TaxType"), {textColumn(S("TaxType"))}, {}, {}});

    t.append({S("ReissueMonth"),
              {integer(S("CurrYear")), integer(S("CurrMonth")), integer(S("ReissueYear")),
               integer(S("ReissueMonth")), textColumn(S("EmpId")), money(S("ReissueMoney"))},
              {},
              {S("CREATE INDEX ReissueMonth_Period ON ReissueMonth (CurrYear, CurrMonth)")}});

    // The operations log (db/OperationLog.h): lines are only ever added.
    t.append({S("OperationLog"),
              {{S("LogID"), S("INTEGER PRIMARY KEY AUTOINCREMENT")},
               {S("LogTime"), S("TEXT NOT NULL")},
               {S("UserName"), S("TEXT NOT NULL")},
               {S("Origin"), S("TEXT NOT NULL")},
               {S("Kind"), S("TEXT NOT NULL")},
               {S("Detail"), S("TEXT NOT NULL DEFAULT ''")}},
              {},
              {S("CREATE INDEX OperationLog_Time ON OperationLog (LogTime)")}});
    // The tables of today's law go last; ensureTodaysLaw creates the same definitions on older
    // databases, so new and upgraded databases agree.
    t += todaysLawTables();
    return t;
}

} // namespace

const QList<Table> &tables()
{
    // A function-local static is built once, on first use, and the same list is returned after
    // that.
    static const QList<Table> all = buildTables();
    return all;
}

bool isKeptFromOtherRows(const QString &table)
{
    // The name is compared with both constants regardless of case.
    return table.compare(kYearToDateSums, Qt::CaseInsensitive) == 0 ||
           table.compare(kYearToDateState, Qt::CaseInsensitive) == 0;
}

QString createStatement(const Table &table)
{
    // Columns come first, in their declared order, and the table constraints follow them. A table
    // with one TEXT column named TaxType and no constraints becomes CREATE TABLE, the quoted table
    // name, and the quoted column name followed by TEXT inside the parentheses.
    QStringList parts;
    for (const Column &c : table.columns) {
        parts << QuoteIdent(c.name) + u' ' + c.declaration;
    }
    parts += table.constraints;
    return QStringLiteral("CREATE TABLE ") + QuoteIdent(table.name) + QStringLiteral(" (")
           + parts.join(QStringLiteral(", ")) + u')';
}

bool createTables(Database &db)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    // The dialect's prelude runs before any table, and the first failing statement ends the work
    // before commit.
    for (const QString &sql : db.dialect().databasePrelude()) {
        if (!db.exec(sql)) {
            return false;
        }
    }
    for (const Table &table : tables()) {
        if (!db.exec(createStatement(table))) {
            return false;
        }
        for (const QString &index : table.indexes) {
            if (!db.exec(index)) {
                return false;
            }
        }
    }
    // The version is set inside the same transaction as the tables, so both are committed together
    // or not at all.
    return db.setUserVersion(kCurrentVersion) && tx.commit();
}

bool createDatabase(Database &db)
{
    Transaction tx(db);
    // The chain stops at the first false; commit is reached only when the tables and both sets of
    // delivered rows are in.
    return tx.isActive() && createTables(db) && Delivered::insertRows(db) &&
           Delivered::insertTodaysLawRows(db) && tx.commit();
}

bool createDatabaseFile(const QString &path, QString *error)
{
    Database db;
    // error is written to on every failure, so callers must pass a valid pointer.
    if (!db.create(path, DatabasePassword())) {
        *error = db.lastError();
        return false;
    }
    if (!createDatabase(db)) {
        *error = db.lastError();
        // Whether this is a server database is read before close(), because that decides whether a
        // file is left to remove.
        const bool file = !db.isServer();
        db.close();
        if (file) {
            QFile::remove(path); // made by create() above; a server's database stays empty
        }
        return false;
    }
    return true;
}

bool ensureFactIncome(Database &db)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    if (!db.hasColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome"))) {
        // A missing TaxIncome table fails the step instead of being created here.
        if (!db.tableExists(QStringLiteral("TaxIncome"))
            || !db.addColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome"),
                             QStringLiteral("MONEY DEFAULT 0"))) {
            return false;
        }
    }
    // The version is raised only when it is lower, so a newer database keeps its number and a
    // repeated step changes nothing.
    if (db.userVersion() < 2 && !db.setUserVersion(2)) {
        return false;
    }
    return tx.commit();
}

bool ensureCodeIndexes(Database &db)
{
    struct CodeIndex
    {
        const char *name;
        const char *table;
        const char *column;
        bool unique;
    };
    // The ledger and the sheets are searched by an employee's code as the fold compares it.
    static const CodeIndex indexes[] = {{"Employee_Code", "Employee", "EmpID", true},
                                        {"Department_Code", "Department", "DeptID", true},
                                        {"TaxIncome_Code", "TaxIncome", "EmpId", false},
                                        {"Wage_Code", "Wage", "EmpId", false}};
    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    for (const CodeIndex &index : indexes) {
        // An index that already exists under this name is kept as it is, whatever its form.
        if (db.indexExists(QString::fromLatin1(index.name))) {
            continue;
        }
        const QString body =
            QStringLiteral("INDEX %1 ON %2 (%3 COLLATE FOLD)")
                .arg(QString::fromLatin1(index.name), QString::fromLatin1(index.table),
                     QString::fromLatin1(index.column));
        if (!index.unique) {
            if (!db.exec(QStringLiteral("CREATE ") + body)) {
                return false;
            }
            continue;
        }
        // The unique attempt runs in a transaction of its own, so that its failure can be rolled
        // back and the outer transaction can go on.
        Transaction unique(db);
        if (unique.isActive() && db.exec(QStringLiteral("CREATE UNIQUE ") + body) &&
            unique.commit()) {
            continue;
        }
        // Codes that only differ in a way the fold ignores (made before codes were folded)
        // keep the index from being unique; it still serves the lookups, and the rules keep
        // new ones from arising. The clerk can rename one of them at any time.
        unique.rollback();
        // Only a constraint failure falls back to a plain index; any other error fails the whole
        // step.
        if (!db.lastErrorWasConstraint() ||
            !db.exec(QStringLiteral("CREATE ") + body)) {
            return false;
        }
    }
    if (db.userVersion() < 3 && !db.setUserVersion(3)) {
        return false;
    }
    return tx.commit();
}

bool ensureTodaysLaw(Database &db)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    for (const Table &table : todaysLawTables()) {
        // Only missing tables are created, together with their indexes; existing ones are left
        // untouched.
        if (db.tableExists(table.name)) {
            continue;
        }
        if (!db.exec(createStatement(table))) {
            return false;
        }
        for (const QString &index : table.indexes) {
            if (!db.exec(index)) {
                return false;
            }
        }
    }
    if (!db.hasColumn(QStringLiteral("Employee"), QStringLiteral("TaxStatus")) &&
        !db.addColumn(QStringLiteral("Employee"), QStringLiteral("TaxStatus"),
                      QStringLiteral("TEXT"))) {
        return false;
    }
    // The delivered rows of today's law are inserted on every run of this step, not only when
    // their tables were created.
    if (!Delivered::insertTodaysLawRows(db)) {
        return false;
    }
    if (db.userVersion() < kTodaysLawVersion && !db.setUserVersion(kTodaysLawVersion)) {
        return false;
    }
    return tx.commit();
}

bool ensureOperationLog(Database &db)
{
    Transaction tx(db);
    // The table itself is made by EnsureOperationLogTable, inside this step's transaction.
    if (!tx.isActive() || !EnsureOperationLogTable(db)) {
        return false;
    }
    if (db.userVersion() < 6 && !db.setUserVersion(6)) {
        return false;
    }
    return tx.commit();
}

bool ensureIdType(Database &db)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    if (!db.hasColumn(QStringLiteral("Employee"), QStringLiteral("IDType")) &&
        !db.addColumn(QStringLiteral("Employee"), QStringLiteral("IDType"),
                      QStringLiteral("TEXT"))) {
        return false;
    }
    if (db.userVersion() < kIdTypeVersion && !db.setUserVersion(kIdTypeVersion)) {
        return false;
    }
    return tx.commit();
}

bool dropPlainCodeIndexes(Database &db)
{
    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    for (const char *name : {"TaxIncome_Emp", "Wage_Emp", "CumulativeWithholding_Emp"}) {
        // IF EXISTS lets the step repeat, or run on a database that never had these indexes.
        if (!db.exec(QStringLiteral("DROP INDEX IF EXISTS ") + QuoteIdent(QString::fromLatin1(name)))) {
            return false;
        }
    }
    if (db.userVersion() < 8 && !db.setUserVersion(8)) {
        return false;
    }
    return tx.commit();
}

bool upgrade(Database &db)
{
    // Each step moves the file one version up and is safe to repeat.
    return ensureFactIncome(db) && ensureCodeIndexes(db) && ensureSheetKeys(db) &&
           ensureTodaysLaw(db) && ensureOperationLog(db) && ensureIdType(db) &&
           dropPlainCodeIndexes(db);
}

} // namespace Schema
