#include "db/SqliteConnection.h"

#include "db/Collations.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "db/SqliteStatement.h"
#include "db/TableDefinition.h"

#include <sqlite3.h>

#include <QFileInfo>

namespace {

// The low byte of an extended result code holds the primary code, so SQLITE_BUSY_SNAPSHOT still
// counts as Busy and SQLITE_CONSTRAINT_UNIQUE as Constraint. SQLITE_READONLY_DBMOVED is itself an
// extended code and is matched whole, since its primary code alone would give Other.
DbFailure failureOf(int code)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return DbFailure::Busy;
    }
    if (code == SQLITE_READONLY_DBMOVED) {
        return DbFailure::Replaced;
    }
    if (primary == SQLITE_CONSTRAINT) {
        return DbFailure::Constraint;
    }
    return DbFailure::Other;
}

} // namespace

// sqlite3_close_v2 does not fail on statements still open: the handle stays alive until the last
// of them is finalized.
SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

// Takes the connection's latest code and message, so it has to run right after the failing engine
// call, before another call replaces them.
void SqliteConnection::takeEngineError()
{
    const int code = sqlite3_extended_errcode(m_db);
    QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    // Another program compacted or restored the file while this connection was open: the
    // engine refuses to write into the file the rename took away. Say what happened and
    // what to do, rather than only that the file is read-only.
    if (code == SQLITE_READONLY_DBMOVED) {
        message = DatabaseReplacedMessage() + u'\n' + message;
    }
    m_owner.engineFailed(message, code, failureOf(code));
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(Database &owner, const QString &path,
                                                         const QString &password, bool readOnly,
                                                         bool create, int busyTimeoutMs)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create) {
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3 *db = nullptr;
    const QByteArray file = path.toUtf8();
    // Reports the handle's own error when there is a handle, else the fallback text, and closes it
    // either way: the engine usually hands back a handle even when opening fails, and closing a
    // null handle does nothing.
    const auto failWith = [&](const char *fallback) {
        if (db) {
            const int code = sqlite3_extended_errcode(db);
            owner.engineFailed(QString::fromUtf8(sqlite3_errmsg(db)), code, failureOf(code));
        } else {
            owner.engineFailed(QString::fromUtf8(fallback), 0, DbFailure::Other);
        }
        sqlite3_close(db);
        return nullptr;
    };
    // NOMUTEX leaves out the engine's per-connection locking, so one connection and its statements
    // must be used from one thread at a time.
    if (sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        return failWith("无法打开文件");
    }
    // Another process may be writing (a command-line run beside the open program): wait for
    // it rather than fail at once.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (!RegisterCollations(db)) {
        return failWith("无法注册排序规则");
    }
    // An empty password sets no key, so the file is read as an unencrypted database.
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        if (sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK) {
            return failWith("无法设置密码");
        }
    }
    // Reading the schema is what tells a wrong password or a foreign file (and what rolls
    // back a journal left by a writer that crashed).
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    // tables is -1 when the read failed; it is only looked at below once the read has succeeded.
    const int tables = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        return failWith("无法读取数据库");
    }
    // An empty file reads as an empty database; only a new one may be empty.
    if (tables == 0 && !create) {
        sqlite3_close(db);
        owner.engineFailed(QStringLiteral("file is encrypted or is not a database"), SQLITE_NOTADB,
                           DbFailure::Other);
        return nullptr;
    }
    // A negative cache size counts kibibytes rather than pages, which gives this connection about
    // 32 MB of page cache.
    sqlite3_exec(db, "PRAGMA cache_size = -32000", nullptr, nullptr, nullptr);
    // The constructor is private, so every connection comes from here, with a handle that passed
    // each check above.
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(owner, db));
}

std::unique_ptr<DbStatement> SqliteConnection::prepare(const QString &sql, bool)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    // The text goes in with its byte length; only its first statement is compiled.
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        // The error is taken before finalize; on failure stmt is null, which finalize accepts.
        takeEngineError();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // The statement keeps a reference to this connection and must not outlive it.
    return std::make_unique<SqliteStatement>(*this, stmt);
}

qint64 SqliteConnection::lastInsertId()
{
    // The rowid of the latest successful INSERT on this connection, or 0 if there was none.
    return sqlite3_last_insert_rowid(m_db);
}

int SqliteConnection::changes() const
{
    // Counts the rows changed by the most recent INSERT, UPDATE or DELETE on this connection, not
    // those changed by triggers.
    return sqlite3_changes(m_db);
}

bool SqliteConnection::beginWrite()
{
    // IMMEDIATE takes the write lock at once, so a second writer waits out the busy timeout here,
    // at the start, rather than failing midway when its first write meets another's lock.
    return m_owner.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool SqliteConnection::commit()
{
    return m_owner.exec(QStringLiteral("COMMIT"));
}

void SqliteConnection::rollback()
{
    // The engine may have ended the transaction itself (a full disk, say); then there is
    // nothing left to roll back.
    if (inTransaction()) {
        m_owner.exec(QStringLiteral("ROLLBACK"));
    }
}

bool SqliteConnection::inTransaction() const
{
    // The engine is in autocommit mode exactly when no transaction is open.
    return !sqlite3_get_autocommit(m_db);
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    // Replaces the wait that open() set, for every later lock this connection meets.
    sqlite3_busy_timeout(m_db, milliseconds);
}

bool SqliteConnection::tableExists(const QString &table)
{
    // Table names compare without regard to case, as the engine's own name lookup does, whereas
    // indexExists matches index names exactly.
    const auto v =
        m_owner.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND name = ? COLLATE NOCASE"),
                       {table});
    return v && v->toLongLong() > 0;
}

bool SqliteConnection::indexExists(const QString &index)
{
    const auto v = m_owner.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
        {index});
    return v && v->toLongLong() > 0;
}

bool SqliteConnection::indexIsUnique(const QString &index)
{
    // Matches the stored CREATE text, which LIKE compares ignoring ASCII case; an index the engine
    // makes for a UNIQUE or PRIMARY KEY constraint has no stored text and does not count.
    const auto v = m_owner.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? "
                       "AND sql LIKE 'CREATE UNIQUE%'"),
        {index});
    return v && v->toLongLong() > 0;
}

QStringList SqliteConnection::columns(const QString &table)
{
    QStringList names;
    const auto r = m_owner.query(QStringLiteral("PRAGMA table_info(") + QuoteIdent(table) + u')');
    if (r) {
        for (int i = 0; i < r->rowCount(); ++i) {
            names << r->text(i, QStringLiteral("name"));
        }
    }
    return names;
}

QString SqliteConnection::columnDefault(const QString &table, const QString &column)
{
    const auto r = m_owner.query(QStringLiteral("PRAGMA table_info(") + QuoteIdent(table) + u')');
    // The default comes back as the SQL text of its expression, such as 'x' with its quotes or 0;
    // when no column matches, the result is an empty string.
    for (int i = 0; r && i < r->rowCount(); ++i) {
        if (r->text(i, QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0) {
            return r->text(i, QStringLiteral("dflt_value"));
        }
    }
    return {};
}

// Drops a column by rebuilding the table. The kept columns are copied into a new table made from
// the parsed CREATE statement without that column, then the old table is dropped and the new one
// renamed to its name. The checks and the list of indexes come before the transaction; everything
// that changes the file happens inside it, and any failing step returns before the commit.
bool SqliteConnection::dropColumn(const QString &table, const QString &column)
{
    Database &db = m_owner;
    const auto createSql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = "
                                                    "'table' AND name = ? COLLATE NOCASE"),
                                     {table});
    if (!createSql) {
        db.setError(QStringLiteral("没有这个表: ") + table);
        return false;
    }
    auto definition = TableDefinition::parse(createSql->toString());
    if (!definition) {
        db.setError(QStringLiteral("无法读取表的定义: ") + table);
        return false;
    }
    if (!definition->removeColumn(column)) {
        db.setError(QStringLiteral("没有这个列: ") + column);
        return false;
    }
    if (definition->columnNames().isEmpty()) {
        db.setError(QStringLiteral("不能删除表的最后一列: ") + column);
        return false;
    }
    // This is the name as stored, which may differ in case from `table` (asked as orders, stored
    // as Orders); the temporary name, the index lookup and the rename all use it.
    const QString actualName = definition->tableName();
    const QStringList kept = definition->columnNames();

    // Indexes that do not use the dropped column are made again after the rebuild.
    QStringList indexSql;
    // Indexes with no stored SQL are the ones the engine made for constraints; no statement can
    // make them, so they are left out here.
    const auto indexes = db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = "
                                                 "'index' AND tbl_name = ? COLLATE NOCASE AND sql "
                                                 "IS NOT NULL"),
                                  {actualName});
    if (!indexes) {
        return false;
    }
    for (int i = 0; i < indexes->rowCount(); ++i) {
        const auto info =
            db.query(QStringLiteral("PRAGMA index_info(") + QuoteIdent(indexes->text(i, 0)) + u')');
        if (!info) {
            return false;
        }
        bool usesColumn = false;
        // An index goes with the dropped column if any of its columns is that one, compared
        // ignoring case.
        for (int r = 0; r < info->rowCount(); ++r) {
            usesColumn |=
                info->text(r, QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0;
        }
        if (!usesColumn) {
            indexSql << indexes->text(i, 1);
        }
    }

    Transaction tx(db);
    if (!tx.isActive()) {
        return false;
    }
    // DROP TABLE removes the table's autonumber counter, and the renamed copy's counter only
    // reaches its highest copied key. Keeping the old value stops numbers from coming back: with a
    // counter at 120 whose rows 81 to 120 were deleted, the rebuilt table would otherwise hand out
    // 81 again.
    std::optional<QVariant> sequence;
    if (tableExists(QStringLiteral("sqlite_sequence"))) {
        sequence = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                             {actualName});
    }
    // If a table with this name already exists, the CREATE fails and the whole drop with it.
    const QString temp = actualName + QStringLiteral("__rebuild");
    const QString cols = QuoteIdents(kept);
    if (!db.exec(definition->createStatement(temp)) ||
        !db.exec(QStringLiteral("INSERT INTO ") + QuoteIdent(temp) + u'(' + cols +
                 QStringLiteral(") SELECT ") + cols + QStringLiteral(" FROM ") +
                 QuoteIdent(actualName)) ||
        !db.exec(QStringLiteral("DROP TABLE ") + QuoteIdent(actualName)) ||
        !db.exec(QStringLiteral("ALTER TABLE ") + QuoteIdent(temp) + QStringLiteral(" RENAME TO ") +
                 QuoteIdent(actualName))) {
        return false;
    }
    for (const QString &sql : indexSql) {
        if (!db.exec(sql)) {
            return false;
        }
    }
    // The renamed table may already have a counter row from the copy, so that row is deleted
    // before the saved value goes in, leaving one row for the table.
    if (sequence) {
        db.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {actualName});
        if (!db.exec(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES (?, ?)"),
                     {actualName, *sequence})) {
            return false;
        }
    }
    return tx.commit();
}

int SqliteConnection::userVersion()
{
    const auto v = m_owner.scalar(QStringLiteral("PRAGMA user_version"));
    // -1 tells a failed read apart from a new database's 0.
    return v ? v->toInt() : -1;
}

bool SqliteConnection::setUserVersion(int version)
{
    // PRAGMA takes no bound values; the version is a number we produce ourselves.
    return m_owner.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

QStringList SqliteConnection::tables()
{
    QStringList names;
    // Names starting with sqlite, in any case, are left out, the engine's own tables among them;
    // the rest are listed in sqlite_master's row order.
    const auto r = m_owner.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY rowid"));
    if (r) {
        for (int i = 0; i < r->rowCount(); ++i) {
            names << r->text(i, 0);
        }
    }
    return names;
}

bool SqliteConnection::exportCopy(const QString &emptyFile, const QString &password)
{
    // Read before attaching; the copy's user version is set from this value below.
    const int version = userVersion();
    // The connection was opened without permission to create files, and ATTACH inherits
    // that: the caller's empty file is a new database to the engine.
    const QFileInfo target(emptyFile);
    if (!target.isFile() || target.size() != 0) {
        m_owner.setError(QStringLiteral("副本文件不存在或不是空文件: ") + emptyFile);
        return false;
    }
    // The password is bound as the copy's key, so the copy may be keyed differently from this
    // database.
    if (!m_owner.exec(QStringLiteral("ATTACH DATABASE ? AS corvane_copy KEY ?"),
                      {emptyFile, password})) {
        return false;
    }
    // sqlcipher_export writes the schema and the rows into the attached file; the user version is
    // written separately and counts as part of the copy.
    const bool copied =
        m_owner.scalar(QStringLiteral("SELECT sqlcipher_export('corvane_copy')")).has_value() &&
        m_owner.exec(QStringLiteral("PRAGMA corvane_copy.user_version = %1").arg(version));
    // The failure is saved before DETACH, whose own exec would replace it, and is reported again
    // afterwards; the copy is detached even when copying failed, so its fixed name is free for the
    // next call.
    const QString error = m_owner.lastError();
    const int code = m_owner.lastErrorCode();
    const bool detached = m_owner.exec(QStringLiteral("DETACH DATABASE corvane_copy"));
    if (!copied) {
        m_owner.engineFailed(error, code, failureOf(code));
    }
    return copied && detached;
}

bool SqliteConnection::copyPagesTo(const QString &emptyFile, const QString &password)
{
    const QFileInfo target(emptyFile);
    if (!target.isFile() || target.size() != 0) {
        m_owner.setError(QStringLiteral("副本文件不存在或不是空文件: ") + emptyFile);
        return false;
    }
    // A separate Database takes the open's errors so that they do not overwrite this one's. It is
    // declared before the connection that holds a reference to it, so it outlives that connection.
    Database copy;
    // create is true because the target is empty, and open refuses an empty file without it.
    auto copyConnection = open(copy, emptyFile, password, false, true, Database::kBusyTimeoutMs);
    if (!copyConnection) {
        m_owner.engineFailed(copy.lastError(), copy.lastErrorCode(),
                             failureOf(copy.lastErrorCode()));
        return false;
    }
    // The copy's connection is the destination and this one the source, both their main databases.
    sqlite3_backup *backup = sqlite3_backup_init(copyConnection->m_db, "main", m_db, "main");
    if (!backup) {
        const int code = sqlite3_extended_errcode(copyConnection->m_db);
        m_owner.engineFailed(QString::fromUtf8(sqlite3_errmsg(copyConnection->m_db)), code,
                             failureOf(code));
        return false;
    }
    // One step: the source is read in one read transaction, so the copy is one moment of it.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // A failed backup step belongs to no connection, so its text comes from the code alone.
        m_owner.engineFailed(QString::fromUtf8(sqlite3_errstr(rc)), rc, failureOf(rc));
        return false;
    }
    return true;
}
