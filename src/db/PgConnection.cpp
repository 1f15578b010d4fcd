/*
 * Wraps one libpq connection for `Database`. `open` connects, checks that the server speaks UTF8,
 * and checks that the current schema is either empty (create) or holds the program's version
 * table. Statements, writing transactions and catalog questions go through it. Every failure is
 * reported through `checkResult` or `failConnection` to the owner's `engineFailed`, with a
 * `DbFailure` kind. Several pieces of state are reset on each reconnect: `m_generation`, the queue
 * of statement names to deallocate, the column cache `m_tables` with the money type's oid, and
 * `m_inWrite`. Names the server would store differently are kept as catalog comments, and the
 * listings read them back from there.
 */
#include "db/PgConnection.h"

#include "db/Database.h"
#include "db/PgSqlText.h"
#include "db/PgStatement.h"
#include "db/Sql.h"

#include <libpq-fe.h>

#include <QRegularExpression>

namespace {

// The advisory lock every writing transaction takes first ("Corvane" in ASCII).
constexpr const char *kWriteLock = "SELECT pg_advisory_xact_lock(18946115469938277)";

// libpq messages end in a newline, which would otherwise reach the user.
QString trimmed(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

// Maps the SQLSTATE of a failed statement to a `DbFailure` kind. Class 23 is an integrity
// violation, so "23505" (unique violation) becomes Constraint. 55P03 (lock not available, raised
// by lock_timeout), 40P01 (deadlock) and 40001 (serialization failure) become Busy. Class 08 and
// 57P01–57P03 (server shutting down or not accepting connections) become ConnectionLost. A missing
// state becomes Other.
DbFailure failureOf(const char *sqlState)
{
    const QByteArray state(sqlState ? sqlState : "");
    if (state.startsWith("23")) {
        return DbFailure::Constraint;
    }
    if (state == "55P03" || state == "40P01" || state == "40001") {
        return DbFailure::Busy;
    }
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03") {
        return DbFailure::ConnectionLost;
    }
    return DbFailure::Other;
}

} // namespace

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

void PgConnection::failConnection(const QString &detail)
{
    m_owner.engineFailed(ServerUnreachableMessage() + detail, 0, DbFailure::ConnectionLost);
}

// Connects, or reconnects after closing the old connection, and then applies the session settings.
// Passing 1 as expand_dbname makes libpq read the `dbname` value as a URL or connection string. A
// null password value counts as unset. connect_timeout is given in seconds.
bool PgConnection::connect()
{
    const char *keywords[] = {"password",        "client_encoding", "application_name",
                              "connect_timeout", "dbname",          nullptr};
    const char *values[] = {m_password.isEmpty() ? nullptr : m_password.constData(),
                            "UTF8",
                            "Corvane",
                            "10",
                            m_url.constData(),
                            nullptr};
    PQfinish(m_conn);
    // The URL comes last, so what it says (its own password, say) wins.
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        failConnection(trimmed(PQerrorMessage(m_conn)));
        return false;
    }
    // Notices ("table … does not exist, skipping") are nobody's business here.
    PQsetNoticeProcessor(
        m_conn, [](void *, const char *) {}, nullptr);
    // A new generation tells `releaseStatement` that statements prepared on the old connection no
    // longer exist. The column cache and money-type oid are dropped because a different server may
    // hold different oids.
    ++m_generation;
    m_toRelease.clear();
    m_tables.clear();
    m_moneyType = 0;
    m_inWrite = false;
    // With a busy timeout of 5000 this sends "SET lock_timeout = 5000; SET
    // standard_conforming_strings = on". The second setting makes backslashes in string literals
    // plain characters.
    QByteArray settings = "SET lock_timeout = " + QByteArray::number(m_busyTimeoutMs) +
                          "; SET standard_conforming_strings = on";
    if (m_readOnly) {
        settings += "; SET default_transaction_read_only = on";
    }
    return runSimple(settings);
}

// Returns null after reporting to `owner` when the connection fails, the encoding is not UTF8,
// `create` finds any relation in the current schema, or opening without `create` finds no version
// table.
std::unique_ptr<PgConnection> PgConnection::open(Database &owner, const QString &url,
                                                 const QString &password, bool readOnly,
                                                 bool create, int busyTimeoutMs)
{
    std::unique_ptr<PgConnection> c(new PgConnection(owner));
    c->m_url = url.toUtf8();
    c->m_password = password.toUtf8();
    c->m_readOnly = readOnly;
    c->m_busyTimeoutMs = busyTimeoutMs;
    if (!c->connect()) {
        return nullptr;
    }
    if (QByteArray(PQparameterStatus(c->m_conn, "server_encoding")) != "UTF8") {
        owner.engineFailed(QStringLiteral("数据库的编码不是 UTF8"), 0, DbFailure::Other);
        return nullptr;
    }
    // Our tables, or none at all for a new database.
    PGresult *count = PQexec(
        c->m_conn,
        "SELECT count(*), count(*) FILTER (WHERE relname = 'corvane_version') FROM pg_class "
        "WHERE relnamespace = to_regnamespace(current_schema()) AND relkind IN ('r', 'p', 'v', "
        "'m', 'f')");
    if (!c->checkResult(count)) {
        PQclear(count);
        return nullptr;
    }
    const qint64 tables = QByteArray(PQgetvalue(count, 0, 0)).toLongLong();
    const bool ours = QByteArray(PQgetvalue(count, 0, 1)).toLongLong() > 0;
    PQclear(count);
    const QString name = QString::fromUtf8(PQdb(c->m_conn));
    if (create && tables != 0) {
        owner.engineFailed(QStringLiteral("数据库不是空的: ") + name, 0, DbFailure::Other);
        return nullptr;
    }
    if (!create && !ours) {
        owner.engineFailed(QStringLiteral("数据库中没有本程序的数据: ") + name, 0,
                           DbFailure::Other);
        return nullptr;
    }
    return c;
}

bool PgConnection::ensureConnected()
{
    if (PQstatus(m_conn) == CONNECTION_OK) {
        return true;
    }
    // Reconnecting is allowed only outside a writing transaction, because statements of a lost
    // transaction must not be replayed on a new session.
    if (m_inWrite) {
        // The transaction is gone with the connection: nothing of it may land on a new one.
        failConnection(QStringLiteral("连接在事务中断开"));
        return false;
    }
    return connect();
}

QByteArray PgConnection::newStatementName()
{
    // `m_counter` survives reconnects, so names never repeat within one `PgConnection`. The first
    // name ends in 1.
    return "corvane_" + QByteArray::number(++m_counter);
}

void PgConnection::releaseStatement(const QByteArray &name, int generation)
{
    // A statement from an earlier generation was prepared on a session that is gone. If the
    // connection is down, the new session will have none of these names.
    if (generation != m_generation || PQstatus(m_conn) != CONNECTION_OK) {
        return;
    }
    m_toRelease << name;
    // Released in one go between transactions: a DEALLOCATE inside a failed transaction
    // would be refused, and one round trip a statement is wasted.
    if (PQtransactionStatus(m_conn) == PQTRANS_IDLE) {
        QByteArray sql;
        for (const QByteArray &n : std::as_const(m_toRelease)) {
            sql += "DEALLOCATE " + n + ';';
        }
        m_toRelease.clear();
        PQclear(PQexec(m_conn, sql.constData()));
    }
}

// Returns true for command or row results. Otherwise it reports the error and returns false. A
// null result or a dead connection is reported through `failConnection` as ConnectionLost. Any
// other error is classified by its SQLSTATE.
bool PgConnection::checkResult(pg_result *result, const QHash<QString, QString> *spellings)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return true;
    }
    if (!result || PQstatus(m_conn) != CONNECTION_OK) {
        failConnection(trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn)));
        return false;
    }
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const DbFailure kind = failureOf(state);
    // The message itself, as the file engine gives it (without "ERROR:" and the context).
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    QString message = trimmed(primary ? primary : PQresultErrorMessage(result));
    if (kind == DbFailure::ConnectionLost) {
        message = ServerUnreachableMessage() + message;
    }
    // Each quoted name in the message is replaced by its entry in `spellings`, and names without
    // an entry are kept. For example, with {nosuchtable → NoSuchTable}, `relation "nosuchtable"
    // does not exist` becomes `relation "NoSuchTable" does not exist`.
    if (spellings) {
        // relation "nosuchtable" does not exist: the name as the program wrote it.
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
        QString respelled;
        qsizetype from = 0;
        for (auto m = quoted.globalMatch(message); m.hasNext();) {
            const auto match = m.next();
            respelled += message.mid(from, match.capturedStart() - from) + u'"' +
                         spellings->value(match.captured(1), match.captured(1)) + u'"';
            from = match.capturedEnd();
        }
        message = respelled + message.mid(from);
    }
    m_owner.engineFailed(message, 0, kind);
    return false;
}

bool PgConnection::runSimple(const QByteArray &sql)
{
    PGresult *result = PQexec(m_conn, sql.constData());
    const bool ok = checkResult(result);
    PQclear(result);
    return ok;
}

std::unique_ptr<DbStatement> PgConnection::prepare(const QString &sql, bool reusable)
{
    if (!ensureConnected()) {
        return nullptr;
    }
    // The SQL is rewritten by `TranslateForServer` before use. Only reusable statements are
    // prepared by name on the server here. The others are left to `PgStatement`.
    auto stmt = std::make_unique<PgStatement>(*this, TranslateForServer(sql));
    if (reusable && !stmt->prepareNamed()) {
        return nullptr;
    }
    return stmt;
}

qint64 PgConnection::lastInsertId()
{
    // Without `m_inserted`, lastval() could fail, or return a sequence value from an earlier
    // statement. In that case the answer is 0, without a round trip.
    if (!m_inserted || PQstatus(m_conn) != CONNECTION_OK) {
        return 0;
    }
    PGresult *result = PQexec(m_conn, "SELECT lastval()");
    qint64 id = 0;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1) {
        id = QByteArray(PQgetvalue(result, 0, 0)).toLongLong();
    }
    PQclear(result);
    return id;
}

bool PgConnection::beginWrite()
{
    if (!ensureConnected()) {
        return false;
    }
    // BEGIN and the advisory transaction lock go in one round trip. The lock is held until commit
    // or rollback, so writing transactions of every program on this database run one after
    // another. `lock_timeout` bounds the wait, and running out yields 55P03, reported as Busy.
    if (!runSimple(QByteArray("BEGIN; ") + kWriteLock)) {
        // A lock not had in time leaves a failed transaction behind: end it.
        if (PQstatus(m_conn) == CONNECTION_OK) {
            PQclear(PQexec(m_conn, "ROLLBACK"));
        }
        return false;
    }
    m_inWrite = true;
    return true;
}

bool PgConnection::commit()
{
    PGresult *result = PQexec(m_conn, "COMMIT");
    bool ok = checkResult(result);
    // A transaction that failed half-way answers COMMIT with ROLLBACK.
    if (ok && QByteArray(PQcmdStatus(result)) != "COMMIT") {
        m_owner.engineFailed(QStringLiteral("事务中的语句失败，事务没有提交"), 0, DbFailure::Other);
        ok = false;
    }
    PQclear(result);
    // Cleared even when the commit failed: the server has ended the transaction either way.
    m_inWrite = false;
    return ok;
}

void PgConnection::rollback()
{
    // Cleared before the status check, so a connection lost mid-transaction can be reopened by the
    // next `ensureConnected`.
    m_inWrite = false;
    if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE) {
        PQclear(PQexec(m_conn, "ROLLBACK"));
    }
}

bool PgConnection::inTransaction() const
{
    // Also true for a transaction the server reports as open without `beginWrite`, such as one
    // begun by a plain statement.
    return m_inWrite ||
           (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_IDLE);
}

void PgConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (PQstatus(m_conn) == CONNECTION_OK) {
        runSimple("SET lock_timeout = " + QByteArray::number(milliseconds));
    }
}

bool PgConnection::catalogHas(const char *condition, const QString &name)
{
    // The LEFT JOIN gives index rows their pg_index data, so `indisunique` can be tested, while
    // table rows get nulls. The name is looked up under its `PgIdentifierKey`. A failed query
    // counts as absent.
    const auto v = m_owner.scalar(
        QStringLiteral("SELECT count(*) FROM pg_class c LEFT JOIN pg_index i ON i.indexrelid = "
                       "c.oid WHERE c.relname = ? AND c.relnamespace = "
                       "to_regnamespace(current_schema()) AND ") +
            QLatin1String(condition),
        {PgIdentifierKey(name)});
    return v && v->toLongLong() > 0;
}

bool PgConnection::tableExists(const QString &table)
{
    return catalogHas("c.relkind IN ('r', 'p')", table);
}

bool PgConnection::indexExists(const QString &index)
{
    return catalogHas("c.relkind = 'i'", index);
}

bool PgConnection::indexIsUnique(const QString &index)
{
    return catalogHas("i.indisunique", index);
}

QStringList PgConnection::columns(const QString &table)
{
    QStringList names;
    // `to_regclass` gives null for an unknown table, so the result is an empty list rather than an
    // error. The `rowid` column is hidden. A column comment, when present, supplies the name as
    // the program spelled it.
    const auto r = m_owner.query(
        QStringLiteral("SELECT attname, col_description(attrelid, attnum) FROM pg_attribute "
                       "WHERE attrelid = to_regclass(quote_ident(?)) AND attnum > 0 "
                       "AND NOT attisdropped AND attname <> 'rowid' ORDER BY attnum"),
        {PgIdentifierKey(table)});
    if (r) {
        for (int i = 0; i < r->rowCount(); ++i) {
            const QString kept = r->text(i, 1);
            names << (kept.isEmpty() ? r->text(i, 0) : kept);
        }
    }
    return names;
}

QString PgConnection::columnDefault(const QString &table, const QString &column)
{
    const auto v = m_owner.scalar(
        QStringLiteral("SELECT pg_get_expr(d.adbin, d.adrelid) FROM pg_attrdef d JOIN "
                       "pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum "
                       "WHERE d.adrelid = to_regclass(quote_ident(?)) AND a.attname = ?"),
        {PgIdentifierKey(table), PgIdentifierKey(column)});
    return v ? v->toString() : QString();
}

bool PgConnection::dropColumn(const QString &table, const QString &column)
{
    // These checks run first so that the user sees a plain message instead of the server's. The
    // column is matched case-insensitively.
    const QStringList existing = columns(table);
    if (existing.isEmpty()) {
        m_owner.setError(QStringLiteral("没有这个表: ") + table);
        return false;
    }
    if (!existing.contains(column, Qt::CaseInsensitive)) {
        m_owner.setError(QStringLiteral("没有这个列: ") + column);
        return false;
    }
    if (existing.size() == 1) {
        m_owner.setError(QStringLiteral("不能删除表的最后一列: ") + column);
        return false;
    }
    return m_owner.exec(
        QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QuoteIdent(table), QuoteIdent(column)));
}

int PgConnection::userVersion()
{
    if (!tableExists(QStringLiteral("corvane_version"))) {
        return 0;
    }
    const auto v = m_owner.scalar(QStringLiteral("SELECT version FROM corvane_version"));
    // 0 means a new database without the version table; -1 means the table exists but could not be
    // read.
    return v ? v->toInt() : -1;
}

bool PgConnection::setUserVersion(int version)
{
    return m_owner.exec(QStringLiteral("UPDATE corvane_version SET version = ?"), {version});
}

QStringList PgConnection::tables()
{
    QStringList names;
    // Lists only ordinary tables, ordered by oid, without the version table. A comment, when
    // present, supplies the program's spelling.
    const auto r = m_owner.query(
        QStringLiteral("SELECT relname, obj_description(oid, 'pg_class') FROM pg_class "
                       "WHERE relnamespace = to_regnamespace(current_schema()) AND relkind = 'r' "
                       "AND relname <> 'corvane_version' ORDER BY oid"));
    if (r) {
        for (int i = 0; i < r->rowCount(); ++i) {
            const QString kept = r->text(i, 1);
            names << (kept.isEmpty() ? r->text(i, 0) : kept);
        }
    }
    return names;
}

// Always drops the column cache and the money-type oid. Then, for each table or column name that
// `PgIdentifierKey` alters, it stores the program's spelling as a catalog comment. `columns`,
// `tables` and `loadTable` read those comments back.
void PgConnection::schemaChanged(const QString &table, const QStringList &columns)
{
    m_tables.clear();
    m_moneyType = 0;
    if (table.isEmpty()) {
        return;
    }
    const auto literal = [this](const QString &text) {
        char *escaped = PQescapeLiteral(m_conn, text.toUtf8().constData(), text.toUtf8().size());
        // If escaping fails, an empty literal is used, so the batch stays valid SQL.
        const QByteArray out(escaped ? escaped : "''");
        PQfreemem(escaped);
        return out;
    };
    const auto ident = [](const QString &name) {
        return QuoteIdent(PgIdentifierKey(name)).toUtf8();
    };
    QByteArray sql;
    if (PgIdentifierKey(table) != table) {
        sql += "COMMENT ON TABLE " + ident(table) + " IS " + literal(table) + ';';
    }
    for (const QString &c : columns) {
        if (PgIdentifierKey(c) != c) {
            sql += "COMMENT ON COLUMN " + ident(table) + '.' + ident(c) + " IS " + literal(c) + ';';
        }
    }
    if (sql.isEmpty()) {
        return;
    }
    // Only a courtesy to listings: its failure must not fail the caller's transaction.
    const bool inside = PQtransactionStatus(m_conn) != PQTRANS_IDLE;
    // Inside a transaction, the comments run under a savepoint. A failure is rolled back to that
    // savepoint alone, and the caller's transaction carries on.
    if (inside) {
        sql = "SAVEPOINT corvane_names;" + sql + "RELEASE corvane_names";
    }
    PGresult *result = PQexec(m_conn, sql.constData());
    if (PQresultStatus(result) != PGRES_COMMAND_OK && inside) {
        PQclear(PQexec(m_conn, "ROLLBACK TO corvane_names; RELEASE corvane_names"));
    }
    PQclear(result);
}

void PgConnection::loadTable(unsigned table)
{
    // The money type's oid is looked up once per cache reset. If the type is absent it stays 0, so
    // no column is marked as money.
    if (m_moneyType == 0) {
        PGresult *type = PQexec(m_conn, "SELECT coalesce(to_regtype('corvane_money')::oid, 0)");
        if (PQresultStatus(type) == PGRES_TUPLES_OK && PQntuples(type) == 1) {
            m_moneyType = QByteArray(PQgetvalue(type, 0, 0)).toUInt();
        }
        PQclear(type);
    }
    const QByteArray oid = QByteArray::number(table);
    const QByteArray money = QByteArray::number(m_moneyType);
    const char *values[] = {oid.constData(), money.constData()};
    PGresult *result = PQexecParams(
        m_conn,
        "SELECT attnum, attname, col_description(attrelid, attnum), atttypid = $2::oid "
        "FROM pg_attribute WHERE attrelid = $1::oid AND attnum > 0 AND NOT attisdropped",
        2, nullptr, values, nullptr, nullptr, 0);
    // The entry is created even when the query fails, so `columnInfo` always finds a map after
    // loading. That map is empty on failure.
    QHash<int, ColumnInfo> &columns = m_tables[table];
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        for (int r = 0; r < PQntuples(result); ++r) {
            const QByteArray kept(PQgetvalue(result, r, 2));
            ColumnInfo info;
            info.name =
                QString::fromUtf8(kept.isEmpty() ? PQgetvalue(result, r, 1) : kept.constData());
            // libpq returns booleans as the text "t" or "f".
            info.money = PQgetvalue(result, r, 3)[0] == 't';
            columns.insert(QByteArray(PQgetvalue(result, r, 0)).toInt(), info);
        }
    }
    PQclear(result);
}

const PgConnection::ColumnInfo *PgConnection::columnInfo(unsigned table, int column)
{
    // Table oid 0 or a column number of 0 or less, as libpq reports for computed result columns,
    // has no catalog entry.
    if (table == 0 || column <= 0) {
        return nullptr;
    }
    auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd() || !it->contains(column)) {
        // Another program may have added the column since (a wage item).
        m_tables.remove(table);
        loadTable(table);
        it = m_tables.constFind(table);
    }
    const auto c = it->constFind(column);
    return c == it->constEnd() ? nullptr : &*c;
}
