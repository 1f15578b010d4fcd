#include "maintenance/DatabaseTransfer.h"

#include "base/Password.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/ServerTools.h"
#include "db/Sql.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Rows are read in pages of this many, by their key, so that a year of 100,000 employees
// never has to be held at once.
constexpr int kPage = 20000;

bool openDatabase(Database &db, const QString &location)
{
    if (IsServerLocation(location)) {
        db.setServerPassword(ServerTools::StoredPassword());
    }
    return db.open(location, DatabasePassword(), Database::Access::Unlisted);
}

bool createDatabase(Database &db, const QString &location)
{
    if (IsServerLocation(location)) {
        db.setServerPassword(ServerTools::StoredPassword());
    }
    return db.create(location, DatabasePassword());
}

const Schema::Table *definitionOf(const QString &table)
{
    for (const Schema::Table &t : Schema::tables()) {
        if (AsciiLower(t.name) == AsciiLower(table)) {
            return &t;
        }
    }
    return nullptr;
}

bool declaredMoney(const QString &declaration)
{
    return declaration.startsWith(QLatin1String("MONEY"), Qt::CaseInsensitive);
}

// The columns that give a table's rows their order: its key, else the order they were
// written in (the server's tables without a key have that column of their own).
QStringList orderOf(const Schema::Table &table, const Database &db)
{
    static const QRegularExpression tableKey(
        QStringLiteral("^PRIMARY KEY \\(([^)]*)\\)"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &constraint : table.constraints) {
        const auto match = tableKey.match(constraint.trimmed());
        if (match.hasMatch()) {
            QStringList columns = match.captured(1).split(u',');
            for (QString &c : columns) {
                c = c.trimmed();
            }
            return columns;
        }
    }
    for (const Schema::Column &c : table.columns) {
        if (c.declaration.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive)) {
            return {c.name};
        }
    }
    return {db.dialect().insertionOrder()};
}

QString autonumberOf(const Schema::Table &table)
{
    for (const Schema::Column &c : table.columns) {
        if (c.declaration.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) {
            return c.name;
        }
    }
    return {};
}

bool containsName(const QStringList &names, const QString &name)
{
    for (const QString &n : names) {
        if (AsciiLower(n) == AsciiLower(name)) {
            return true;
        }
    }
    return false;
}

// Gives the target's table the source's columns. Only Wage has columns of the clerk's own
// (the wage items, all money); elsewhere the two must already agree, the versions being equal.
bool matchColumns(Database &src, Database &dst, const QString &table, QString *error)
{
    const QStringList from = src.columns(table);
    const QStringList to = dst.columns(table);
    const bool wage = AsciiLower(table) == QLatin1String("wage");
    for (const QString &column : to) {
        if (!containsName(from, column)) {
            if (!wage || !dst.dropColumn(table, column)) {
                *error = QStringLiteral("目标数据库的表 %1 多出列 %2 %3")
                             .arg(table, column, dst.lastError());
                return false;
            }
        }
    }
    for (const QString &column : from) {
        if (!containsName(to, column)) {
            if (!wage || !dst.addColumn(table, column, QStringLiteral("MONEY"))) {
                *error = QStringLiteral("目标数据库的表 %1 缺少列 %2 %3")
                             .arg(table, column, dst.lastError());
                return false;
            }
        }
    }
    return true;
}

// The key a table's rows are paged by: one whole number (an ID, or the order of writing).
// Every table of the file has the order of writing, which keeps even a keyed table's rows in
// the order they came; the server has it only for the tables without a key of their own.
QString integerKeyOf(const Schema::Table &definition, const Database &db)
{
    if (!db.isServer()) {
        return db.dialect().insertionOrder();
    }
    const QStringList order = orderOf(definition, db);
    if (order.size() != 1) {
        return {};
    }
    if (order.first() == db.dialect().insertionOrder()) {
        return order.first();
    }
    for (const Schema::Column &c : definition.columns) {
        if (c.name == order.first() &&
            c.declaration.startsWith(QLatin1String("INTEGER"), Qt::CaseInsensitive)) {
            return c.name;
        }
    }
    return {};
}

// Copies the rows of one table, in their order, by one prepared insert.
bool copyRows(Database &src, Database &dst, const Schema::Table &definition, const QString &table,
              QString *error)
{
    const QStringList columns = src.columns(table);
    const QString list = QuoteIdents(columns);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        marks << QStringLiteral("?");
    }
    const auto failed = [&](const Database &db) {
        *error = QStringLiteral("复制表 %1 失败: %2").arg(table, db.lastError());
        return false;
    };
    Statement insert =
        dst.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(QuoteIdent(table), list, marks.join(QStringLiteral(", "))));
    if (!insert.isValid()) {
        return failed(dst);
    }
    const int n = int(columns.size());
    bool targetFailed = false;
    // The rows `read` gives; -1 on a failure (targetFailed says whose).
    const auto copyAll = [&](Statement &read, qint64 *lastKey) -> qint64 {
        qint64 copied = 0;
        while (read.next()) {
            for (int i = 0; i < n; ++i) {
                if (!insert.bind(i, read.value(i))) {
                    targetFailed = true;
                    return -1;
                }
            }
            if (!insert.exec()) {
                targetFailed = true;
                return -1;
            }
            if (lastKey) {
                *lastKey = read.int64(n);
            }
            ++copied;
        }
        return read.ok() ? copied : -1;
    };
    const QString key = integerKeyOf(definition, src);
    if (key.isEmpty()) {
        // A key of text or of several columns: a small table (settings, a year's figures per
        // employee), read at once.
        Statement read =
            src.prepare(QStringLiteral("select %1 from %2 order by %3")
                            .arg(list, QuoteIdent(table), QuoteIdents(orderOf(definition, src))));
        if (!read.isValid() || copyAll(read, nullptr) < 0) {
            return failed(targetFailed ? dst : src);
        }
        return true;
    }
    // The order of writing is a word of the engine's, not a column name to quote.
    const QString keyText = key == src.dialect().insertionOrder() ? key : QuoteIdent(key);
    const QString select =
        QStringLiteral("select %1, %2 from %3 ").arg(list, keyText, QuoteIdent(table));
    const QString tail = QStringLiteral(" order by %1 limit %2").arg(keyText).arg(kPage);
    Statement first = src.prepare(select + tail);
    Statement next = src.prepare(select + QStringLiteral("where %1 > ?").arg(keyText) + tail);
    if (!first.isValid() || !next.isValid()) {
        return failed(src);
    }
    qint64 lastKey = 0;
    qint64 copied = copyAll(first, &lastKey);
    while (copied == kPage) {
        next.reset();
        if (!next.bind(0, lastKey)) {
            return failed(src);
        }
        copied = copyAll(next, &lastKey);
    }
    return copied >= 0 || failed(targetFailed ? dst : src);
}

// The figures of one table on one side: the row count, then the sum of every money column.
std::optional<QList<qint64>> figuresOf(Database &db, const QString &table,
                                       const QStringList &moneyColumns)
{
    QStringList parts{QStringLiteral("count(*)")};
    for (const QString &column : moneyColumns) {
        parts << QStringLiteral("cast(coalesce(sum(%1), 0) as bigint)").arg(QuoteIdent(column));
    }
    Statement st = db.prepare(QStringLiteral("select %1 from %2")
                                  .arg(parts.join(QStringLiteral(", ")), QuoteIdent(table)));
    if (!st.isValid() || !st.next()) {
        return std::nullopt;
    }
    QList<qint64> values;
    for (int i = 0; i < parts.size(); ++i) {
        values << st.int64(i);
    }
    return values;
}

// The money columns whose sums are compared: every one of Wage (its items are money) and
// those of TaxIncome.
QStringList moneyColumns(Database &db, const QString &table)
{
    const QString name = AsciiLower(table);
    if (name != QLatin1String("wage") && name != QLatin1String("taxincome")) {
        return {};
    }
    const Schema::Table *definition = definitionOf(table);
    QStringList money;
    for (const QString &column : db.columns(table)) {
        bool declared = false;
        bool known = false;
        for (const Schema::Column &c : definition->columns) {
            if (AsciiLower(c.name) == AsciiLower(column)) {
                known = true;
                declared = declaredMoney(c.declaration);
            }
        }
        if (declared || (!known && name == QLatin1String("wage"))) {
            money << column;
        }
    }
    return money;
}

// Makes the tables of the new database `dst`, copies every table's rows and compares the
// figures, all in one transaction that is committed only when they agree.
TransferResult fillTarget(Database &src, Database &dst, const QStringList &tables,
                          QList<TransferFigure> *figures, QString *error)
{
    Transaction writing(dst);
    if (!writing.isActive() || !Schema::createTables(dst)) {
        *error = dst.lastError();
        return TransferResult::Failed;
    }
    for (const QString &table : tables) {
        const Schema::Table &definition = *definitionOf(table);
        if (!matchColumns(src, dst, table, error) ||
            !copyRows(src, dst, definition, table, error)) {
            return TransferResult::Failed;
        }
        // The next row written on the server gets a number past the copied ones (the file's
        // autonumber follows the highest number by itself).
        const QString autonumber = autonumberOf(definition);
        const QString sync =
            autonumber.isEmpty() ? QString() : dst.dialect().syncAutonumber(table, autonumber);
        if (!sync.isEmpty() && !dst.scalar(sync)) {
            *error = dst.lastError();
            return TransferResult::Failed;
        }
    }
    bool same = true;
    for (const QString &table : tables) {
        const QStringList money = moneyColumns(src, table);
        const auto before = figuresOf(src, table, money);
        const auto after = figuresOf(dst, table, money);
        if (!before || !after) {
            *error = (before ? dst : src).lastError();
            return TransferResult::Failed;
        }
        for (qsizetype i = 0; i < before->size(); ++i) {
            TransferFigure figure;
            figure.table = table;
            figure.item = i == 0 ? QStringLiteral("行数") : money[i - 1];
            figure.money = i > 0;
            figure.source = before->at(i);
            figure.target = after->at(i);
            same = same && figure.source == figure.target;
            figures->append(figure);
        }
    }
    if (!same) {
        *error = QStringLiteral("复制后的行数或金额合计与源数据库不符，复制未提交");
        return TransferResult::Mismatch;
    }
    if (!writing.commit()) {
        *error = dst.lastError();
        return TransferResult::Failed;
    }
    return TransferResult::Copied;
}

} // namespace

TransferResult TransferDatabase(const QString &source, const QString &target,
                                QList<TransferFigure> *figures, QString *error)
{
    Database src;
    if (!openDatabase(src, source)) {
        *error = src.lastError();
        return TransferResult::SourceFailed;
    }
    // A file of an older version is brought up to date first, as every command does.
    if (src.userVersion() < Schema::kCurrentVersion && !Schema::upgrade(src)) {
        *error = QStringLiteral("数据库升级失败！") + src.lastError();
        return TransferResult::SourceFailed;
    }
    if (src.userVersion() != Schema::kCurrentVersion) {
        *error = QStringLiteral("源数据库的版本 %1 比本程序新（%2）")
                     .arg(src.userVersion())
                     .arg(Schema::kCurrentVersion);
        return TransferResult::SourceFailed;
    }
    QStringList tables;
    for (const QString &table : src.tables()) {
        // The wage import's working table (importE) holds the last sheet read in; the next
        // import makes it afresh, so it is not part of the company's data; nor are the sums
        // kept from the ledger, which the target makes again at its next posting.
        if (AsciiLower(table) != QLatin1String("importe") && !Schema::isKeptFromOtherRows(table)) {
            tables << table;
        }
    }
    for (const QString &table : tables) {
        if (!definitionOf(table)) {
            *error = QStringLiteral("源数据库中有本程序不认识的表: ") + table;
            return TransferResult::SourceFailed;
        }
    }
    // Nobody writes into the source while it is read: one moment of it is copied.
    Transaction reading(src);
    if (!reading.isActive()) {
        *error = src.lastError();
        return TransferResult::SourceFailed;
    }

    Database dst;
    if (!createDatabase(dst, target)) {
        *error = dst.lastError();
        return TransferResult::TargetRefused;
    }
    const TransferResult result = fillTarget(src, dst, tables, figures, error);
    if (result != TransferResult::Copied) {
        const bool newFile = !dst.isServer();
        dst.close();
        if (newFile) {
            QFile::remove(target); // made by create() above
        }
    }
    return result;
}
