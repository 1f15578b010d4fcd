/*
 * Runs SQL on either a database file (SqliteConnection) or a server (PgConnection), chosen by
 * IsServerLocation when a location is opened. Statement wraps one prepared engine statement and
 * keeps a sticky m_ok flag: a failed bind or step stops exec, step and readAll until reset().
 * Database opens, creates and closes connections. A read-write file connection holds a shared
 * FileUseLock for as long as the engine has the file. Transaction nests through Database's
 * savepoint depth counter: the outermost level uses the connection's beginWrite/commit/rollback,
 * and inner levels use named savepoints. WideCache temporarily enlarges a file connection's page
 * cache.
 */
#include "db/Database.h"

#include "base/FileUseLock.h"
#include "db/PgConnection.h"
#include "db/Sql.h"
#include "db/SqliteConnection.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// ---------------------------------------------------------------------------- Statement

Statement::~Statement() = default;

// A failed bind marks the statement failed, so a later exec or step refuses to run it.
bool Statement::bind(int index, const QVariant &value)
{
    if (!m_stmt) {
        return false;
    }
    if (!m_stmt->bind(index, value)) {
        m_ok = false;
        return false;
    }
    return true;
}

bool Statement::bindAll(const QVariantList &values)
{
    if (!m_stmt) {
        return false;
    }
    // The count must match exactly: a statement with 2 parameters given 3 values fails with the
    // message below and binds nothing.
    if (values.size() != m_stmt->parameterCount()) {
        m_ok = false;
        if (m_db) {
            m_db->setError(QStringLiteral("参数个数不符: 语句需要 %1 个, 给出 %2 个")
                               .arg(m_stmt->parameterCount())
                               .arg(values.size()));
        }
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i, values[i])) {
            return false;
        }
    }
    return true;
}

bool Statement::exec()
{
    if (!m_stmt || !m_ok) {
        return false;
    }
    // Rows are stepped through and discarded until the statement ends.
    DbStatement::Step rc;
    do {
        rc = m_stmt->step();
    } while (rc == DbStatement::Step::Row);
    // The statement is rewound whatever happened, so it can be run again; only Done counts as
    // success.
    m_stmt->rewind();
    if (rc != DbStatement::Step::Done) {
        m_ok = false;
        return false;
    }
    return true;
}

bool Statement::step()
{
    if (!m_stmt || !m_ok) {
        return false;
    }
    const DbStatement::Step rc = m_stmt->step();
    // Done returns false but keeps m_ok, so the end of the rows differs from a failure only in
    // m_ok.
    if (rc == DbStatement::Step::Row) {
        return true;
    }
    if (rc == DbStatement::Step::Failed) {
        m_ok = false;
    }
    return false;
}

bool Statement::next()
{
    return step();
}

void Statement::reset()
{
    if (m_stmt) {
        m_stmt->rewind();
        m_stmt->clearBindings();
    }
    // This clears the failure mark even when there is no statement.
    m_ok = true;
}

int Statement::columnCount() const
{
    return m_stmt ? m_stmt->columnCount() : 0;
}

QString Statement::columnName(int column) const
{
    return m_stmt ? m_stmt->columnName(column) : QString();
}

QVariant Statement::value(int column) const
{
    // Like the accessors below, this does not check m_stmt: call it only on a valid statement that
    // step() left on a row.
    return m_stmt->value(column);
}

qint64 Statement::int64(int column) const
{
    return m_stmt->int64(column);
}

bool Statement::isNull(int column) const
{
    return m_stmt->columnIsNull(column);
}

bool Statement::isInteger(int column) const
{
    return m_stmt->columnIsInteger(column);
}

QByteArrayView Statement::rawText(int column) const
{
    return m_stmt->rawText(column);
}

QString Statement::text(int column) const
{
    // The raw column bytes are decoded as UTF-8.
    const QByteArrayView raw = m_stmt->rawText(column);
    return QString::fromUtf8(raw.data(), raw.size());
}

std::optional<SqlResult> Statement::readAll()
{
    if (!m_stmt || !m_ok) {
        return std::nullopt;
    }
    // The first step comes before the names: a server only describes a result it has run.
    bool more = step();
    // A failure on the first step returns nullopt; a result with no rows still gives the column
    // names.
    if (!m_ok) {
        m_stmt->rewind();
        return std::nullopt;
    }
    const int n = columnCount();
    QStringList names;
    names.reserve(n);
    for (int c = 0; c < n; ++c) {
        names << columnName(c);
    }
    QList<QVariantList> rows;
    while (more) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c) {
            row << value(c);
        }
        rows << std::move(row);
        more = step();
    }
    m_stmt->rewind();
    // A failure midway discards the rows read so far.
    if (!m_ok) {
        return std::nullopt;
    }
    return SqlResult(std::move(names), std::move(rows));
}

// ---------------------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database()
{
    // close() also releases the file-use lock, after the engine.
    close();
}

QString DatabaseReplacedMessage()
{
    return QStringLiteral("数据库文件已被其他程序压缩或恢复，请重新启动本程序！");
}

QString ServerUnreachableMessage()
{
    return QStringLiteral("无法连接数据库服务器：");
}

bool Database::lastErrorWasReplaced() const
{
    return m_lastFailure == DbFailure::Replaced;
}

QString Database::failureText(const QString &message) const
{
    // The replaced-file notice goes on a line of its own after the message.
    return lastErrorWasReplaced() ? message + u'\n' + DatabaseReplacedMessage() : message;
}

bool Database::lastErrorWasBusy() const
{
    return m_lastFailure == DbFailure::Busy;
}

void Database::setBusyTimeout(int milliseconds)
{
    // The timeout is kept for the next open and also applied to the current connection.
    m_busyTimeoutMs = milliseconds;
    if (m_connection) {
        m_connection->setBusyTimeout(milliseconds);
    }
}

sqlite3 *Database::handle() const
{
    const auto *file = dynamic_cast<const SqliteConnection *>(m_connection.get());
    // Null for a server connection or when closed.
    return file ? file->handle() : nullptr;
}

bool Database::openLocation(const QString &path, const QString &password, Access access,
                            bool create)
{
    close();
    setError({});
    if (IsServerLocation(path)) {
        // A server location is trimmed and uses m_serverPassword, not the password argument.
        m_connection = PgConnection::open(*this, path.trimmed(), m_serverPassword,
                                          access == Access::ReadOnly, create, m_busyTimeoutMs);
        m_dialect = SqlDialect(SqlDialect::Kind::Server);
    } else {
        m_connection = SqliteConnection::open(*this, path, password, access == Access::ReadOnly,
                                              create, m_busyTimeoutMs);
        m_dialect = SqlDialect(SqlDialect::Kind::File);
    }
    if (!m_connection) {
        return false;
    }
    m_path = path;
    // A fresh connection has no open savepoints.
    m_savepointDepth = 0;
    return true;
}

bool Database::open(const QString &path, const QString &password, Access access)
{
    close();
    // Server locations skip the file check and the use lock.
    if (IsServerLocation(path)) {
        return openLocation(path, password, access, false);
    }
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
        setError(QStringLiteral("数据库文件不存在: ") + path);
        return false;
    }
    // Counted as a user of the file before the engine opens it: a compaction or restore that
    // is replacing it finishes first, and none starts while this connection is open.
    std::unique_ptr<FileUseLock> use;
    // Only read-write opens count as users; the wait for a running compaction or restore is
    // bounded by the busy timeout.
    if (access == Access::ReadWrite) {
        use = FileUseLock::share(path, m_busyTimeoutMs);
        if (!use) {
            // Code 0 with DbFailure::Busy makes lastErrorWasBusy() true for callers.
            engineFailed(QStringLiteral("数据库文件正在被其他程序压缩或恢复"), 0, DbFailure::Busy);
            return false;
        }
    }
    // If the engine fails, `use` is dropped on return, so this connection is not counted.
    if (!openLocation(path, password, access, false)) {
        return false;
    }
    m_use = std::move(use);
    return true;
}

bool Database::openConnection(const QString &connectionString)
{
    const ConnectionParams p = ParseConnectionString(connectionString);
    return open(p.dataSource, p.password);
}

bool Database::create(const QString &path, const QString &password)
{
    close();
    if (path.trimmed().isEmpty()) {
        setError(QStringLiteral("没有给出文件名"));
        return false;
    }
    // In-memory and server databases have no file to prepare.
    if (path == QLatin1String(":memory:") || IsServerLocation(path)) {
        return openLocation(path, password, Access::ReadWrite, true);
    }
    // The key ships with the program, so the file's permissions are what keeps others out:
    // the file is made here, exclusively and 0600, before the engine writes into it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // O_EXCL refuses an existing file and O_NOFOLLOW a symbolic link at the name itself.
    if (fd < 0) {
        setError(
            (errno == EEXIST ? QStringLiteral("文件已存在: ") : QStringLiteral("无法创建文件: ")) +
            path);
        return false;
    }
    ::close(fd);
    if (!openLocation(path, password, Access::ReadWrite, true)) {
        // The engine's failure is saved, the empty file made here is removed, and that same
        // failure is reported again.
        const QString error = m_lastError;
        const int code = m_lastErrorCode;
        const DbFailure kind = m_lastFailure;
        QFile::remove(path);
        engineFailed(error, code, kind);
        return false;
    }
    return true;
}

void Database::close()
{
    m_connection.reset();
    m_use.reset(); // only once the engine has let go of the file
    m_savepointDepth = 0;
}

Statement Database::prepareStatement(const QString &sql, bool reusable)
{
    if (!m_connection) {
        setError(QStringLiteral("数据库未打开"));
        return {};
    }
    // exec, query and scalar prepare with reusable false, prepare() with true.
    auto stmt = m_connection->prepare(sql, reusable);
    if (!stmt) {
        return {};
    }
    return Statement(this, std::move(stmt));
}

Statement Database::prepare(const QString &sql)
{
    return prepareStatement(sql, true);
}

bool Database::exec(const QString &sql, const QVariantList &params)
{
    Statement st = prepareStatement(sql, false);
    if (!st.isValid()) {
        return false;
    }
    // bindAll also checks the count when no parameters are given.
    return st.bindAll(params) && st.exec();
}

std::optional<SqlResult> Database::query(const QString &sql, const QVariantList &params)
{
    Statement st = prepareStatement(sql, false);
    if (!st.isValid() || !st.bindAll(params)) {
        return std::nullopt;
    }
    return st.readAll();
}

std::optional<QVariant> Database::scalar(const QString &sql, const QVariantList &params)
{
    Statement st = prepareStatement(sql, false);
    // A query that yields no row also gives nullopt, so "no row" and failure look the same here;
    // rows after the first are ignored.
    if (!st.isValid() || !st.bindAll(params) || !st.next()) {
        return std::nullopt;
    }
    return st.value(0);
}

qint64 Database::lastInsertId() const
{
    return m_connection ? m_connection->lastInsertId() : 0;
}

int Database::changes() const
{
    return m_connection ? m_connection->changes() : 0;
}

bool Database::tableExists(const QString &table)
{
    return m_connection && m_connection->tableExists(table);
}

bool Database::indexExists(const QString &index)
{
    return m_connection && m_connection->indexExists(index);
}

std::optional<QString> Database::rowsMark(const QString &table, const QString &where,
                                          const QVariantList &params)
{
    // The dialect builds the SQL and decides whether the parameters are passed at all.
    const auto mark = scalar(m_dialect.rowsMark(table, where),
                             m_dialect.rowsMarkParameters() ? params : QVariantList());
    return mark ? std::optional<QString>(mark->toString()) : std::nullopt;
}

std::optional<QString> Database::fileMark()
{
    // Servers and closed connections have no mark.
    if (!isOpen() || isServer()) {
        return std::nullopt;
    }
    // Others' commits move data_version, this connection's own rows total_changes() and a
    // change of the tables' shape (a column of a new item) schema_version.
    QStringList parts;
    for (const char *sql :
         {"pragma data_version", "pragma schema_version", "select total_changes()"}) {
        const auto value = scalar(QString::fromLatin1(sql));
        if (!value) {
            return std::nullopt;
        }
        parts << value->toString();
    }
    // For example "12:7:340"; any change among the three changes the mark.
    return parts.join(u':');
}

bool Database::indexIsUnique(const QString &index)
{
    return m_connection && m_connection->indexIsUnique(index);
}

QStringList Database::columns(const QString &table)
{
    return m_connection ? m_connection->columns(table) : QStringList();
}

QString Database::columnDefault(const QString &table, const QString &column)
{
    return m_connection ? m_connection->columnDefault(table, column) : QString();
}

bool Database::hasColumn(const QString &table, const QString &column)
{
    // The column name is matched ignoring case.
    return columns(table).contains(column, Qt::CaseInsensitive);
}

bool Database::addColumn(const QString &table, const QString &column, const QString &declaration)
{
    // Table and column are quoted; the declaration goes in as given.
    return exec(QStringLiteral("ALTER TABLE ") + QuoteIdent(table) +
                QStringLiteral(" ADD COLUMN ") + QuoteIdent(column) + u' ' + declaration);
}

bool Database::dropColumn(const QString &table, const QString &column)
{
    if (!m_connection) {
        setError(QStringLiteral("数据库未打开"));
        return false;
    }
    return m_connection->dropColumn(table, column);
}

int Database::userVersion()
{
    // -1 means no connection.
    return m_connection ? m_connection->userVersion() : -1;
}

bool Database::setUserVersion(int version)
{
    return m_connection && m_connection->setUserVersion(version);
}

QStringList Database::tables()
{
    return m_connection ? m_connection->tables() : QStringList();
}

bool Database::exportCopy(const QString &emptyFile, const QString &password)
{
    // A server connection has no file to copy, so it fails with an error.
    auto *file = dynamic_cast<SqliteConnection *>(m_connection.get());
    if (!file) {
        setError(QStringLiteral("只有数据库文件可以这样复制"));
        return false;
    }
    return file->exportCopy(emptyFile, password);
}

bool Database::copyPagesTo(const QString &emptyFile, const QString &password)
{
    auto *file = dynamic_cast<SqliteConnection *>(m_connection.get());
    if (!file) {
        setError(QStringLiteral("只有数据库文件可以这样复制"));
        return false;
    }
    return file->copyPagesTo(emptyFile, password);
}

// ---------------------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db) : m_db(db)
{
    if (!m_db.m_connection) {
        m_db.setError(QStringLiteral("数据库未打开"));
        return;
    }
    // Only when no transaction is open does this one start the write; deeper ones become
    // savepoints.
    m_outermost = m_db.m_savepointDepth == 0;
    // The name uses the depth after the increment: with one transaction open, the next is
    // corvane_sp_2.
    m_name = QStringLiteral("corvane_sp_%1").arg(++m_db.m_savepointDepth);
    m_active = m_outermost ? m_db.m_connection->beginWrite()
                           : m_db.exec(QStringLiteral("SAVEPOINT ") + m_name);
    // A failed start gives the depth back, so the counter matches the levels actually open.
    if (!m_active) {
        --m_db.m_savepointDepth;
    }
}

Transaction::~Transaction()
{
    // An uncommitted transaction is rolled back when it goes out of scope.
    if (m_active) {
        rollback();
    }
}

bool Transaction::commit()
{
    if (!m_active) {
        return false;
    }
    if (!(m_outermost ? m_db.m_connection->commit()
                      : m_db.exec(QStringLiteral("RELEASE ") + m_name))) {
        // A failed commit or RELEASE is rolled back, which also gives back the depth.
        rollback();
        return false;
    }
    m_active = false;
    --m_db.m_savepointDepth;
    return true;
}

void Transaction::rollback()
{
    if (!m_active) {
        return;
    }
    // The roll-back's own statements would overwrite the error, so the original failure is saved
    // first.
    const QString error = m_db.lastError();
    const int code = m_db.lastErrorCode();
    const DbFailure kind = m_db.m_lastFailure;
    if (m_outermost) {
        if (m_db.m_connection) {
            m_db.m_connection->rollback();
        }
    } else {
        // ROLLBACK TO undoes the work since the savepoint but keeps it, so RELEASE then removes
        // it.
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_name);
        m_db.exec(QStringLiteral("RELEASE ") + m_name);
    }
    m_db.engineFailed(error, code, kind); // the message of what failed, not of the roll-back
    m_active = false;
    --m_db.m_savepointDepth;
}

namespace {

// Page cache sizes of the file in KiB (SQLite's negative cache_size).
constexpr int kWideCacheKb = 200000;

} // namespace

WideCache::WideCache(Database &db) : m_db(db)
{
    // On a server nothing is read, m_previous stays invalid and the destructor restores nothing.
    if (!m_db.isServer()) {
        m_previous = m_db.scalar(QStringLiteral("PRAGMA cache_size")).value_or(QVariant());
        // A negative cache_size is in KiB: -200000 asks for about 200000 KiB.
        m_db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kWideCacheKb));
    }
}

WideCache::~WideCache()
{
    // The old size is restored only if it was read.
    if (m_previous.isValid() && !m_previous.isNull()) {
        m_db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous.toLongLong()));
    }
}
