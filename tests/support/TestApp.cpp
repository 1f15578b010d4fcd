/*
 * Creates a fresh database for each test, either a file in the test folder or, when TestServer is
 * active, a database on the server, and opens it with the program's password. TestApp fixes the
 * clock for its lifetime. At the end it closes the connection, drops the server database and puts
 * the system clock back. Its helpers wrap SQL in test expectations and give triggers, index
 * listings and integrity checks one form for SQLite and for the server's PostgreSQL. The free
 * functions read files and copy a database caught in the middle of a transaction.
 */
#include "TestApp.h"

#include "TestServer.h"

#include "base/Password.h"
#include "db/Schema.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

bool CreateDeliveredDatabase(const QString &path, QString *error)
{
    Database db;
    const bool made = db.create(path, DatabasePassword()) && Schema::createDatabase(db);
    if (!made && error) {
        *error = db.lastError();
    }
    return made;
}

TestApp::TestApp(const QDateTime &now) : m_clock(std::make_shared<FixedClock>(now))
{
    // The app folder and fixed clock are set before the database is created and opened.
    SetAppDir(dir());
    SetClock(m_clock);
    m_location = TestServer::active() ? TestServer::createDatabase() : filePath();
    // The server location is published so CliRunner runs without --db get it as CORVANE_DB. A
    // file-based test publishes an empty string, so no such variable is set.
    TestServer::setCurrentDatabase(TestServer::active() ? m_location : QString());
    QString error;
    EXPECT_TRUE(CreateDeliveredDatabase(m_location, &error)) << error.toStdString();
    EXPECT_TRUE(m_db.open(m_location, DatabasePassword())) << m_db.lastError().toStdString();
}

TestApp::~TestApp()
{
    m_db.close();
    if (TestServer::active()) {
        TestServer::dropDatabase(m_location);
    }
    // The system clock is restored so code running after this TestApp no longer sees the fixed
    // time.
    SetClock(std::make_shared<SystemClock>());
}

void TestApp::exec(const QString &sql, const QVariantList &params)
{
    EXPECT_TRUE(m_db.exec(sql, params))
        << sql.toStdString() << ": " << m_db.lastError().toStdString();
}

QVariant TestApp::scalar(const QString &sql, const QVariantList &params)
{
    const auto v = m_db.scalar(sql, params);
    EXPECT_TRUE(v.has_value()) << sql.toStdString() << ": " << m_db.lastError().toStdString();
    // A failed query fails the test and gives a null QVariant.
    return v.value_or(QVariant());
}

void TestApp::refuseWrites(const QString &name, const QString &event, const QString &table,
                           const QString &message, const QString &when)
{
    QString quoted = message;
    // Single quotes are doubled because the message is pasted into an SQL string literal; "it's"
    // becomes "it''s".
    quoted.replace(u'\'', QStringLiteral("''"));
    if (!m_db.isServer()) {
        // SQLite takes one trigger with an optional WHEN clause that aborts with the message. With
        // `when` empty, the %4 slot is just left blank.
        exec(QStringLiteral(
                 "create trigger %1 before %2 on %3 %4 begin select raise(abort, '%5'); end")
                 .arg(name, event, table,
                      when.isEmpty() ? QString() : QStringLiteral("when ") + when, quoted));
        return;
    }
    // The server function returns OLD for delete and NEW otherwise, so rows the condition lets
    // through still go ahead instead of being skipped.
    const QString row =
        event == QLatin1String("delete") ? QStringLiteral("old") : QStringLiteral("new");
    exec(QStringLiteral("create function %1_fn() returns trigger language plpgsql as $$ begin "
                        "if %2 then raise exception '%3'; end if; return %4; end $$")
             .arg(name, when.isEmpty() ? QStringLiteral("true") : when, quoted, row));
    exec(QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1_fn()")
             .arg(name, event, table));
}

void TestApp::allowWrites(const QString &name, const QString &table)
{
    // PostgreSQL's drop trigger needs the table name, while SQLite names the trigger alone.
    exec(m_db.isServer() ? QStringLiteral("drop trigger %1 on %2").arg(name, table)
                         : QStringLiteral("drop trigger %1").arg(name));
}

QString TestApp::integrityCheck()
{
    if (!m_db.isServer()) {
        return scalar(QStringLiteral("pragma integrity_check")).toString();
    }
    // amcheck provides bt_index_check. Each index of the current schema is checked, and any damage
    // surfaces as a query error, so the result is "ok", as SQLite reports, or that error text.
    if (!m_db.exec(QStringLiteral("create extension if not exists amcheck"))) {
        return m_db.lastError();
    }
    const auto checked = m_db.query(QStringLiteral(
        "select bt_index_check(c.oid) from pg_index i join pg_class c on c.oid = i.indexrelid "
        "where c.relnamespace = to_regnamespace(current_schema())"));
    return checked ? QStringLiteral("ok") : m_db.lastError();
}

QStringList TestApp::indexes(const QString &table)
{
    // An empty `table` lists the indexes of every table. On the server, primary-key indexes
    // (_pkey) are left out; on SQLite, entries with no sql, the automatic ones, are left out.
    // Names are lowercased so both engines compare alike.
    const auto rows =
        m_db.isServer()
            ? m_db.query(QStringLiteral("select indexname from pg_indexes where schemaname = "
                                        "current_schema() and (? = '' or tablename = lower(?)) "
                                        "and indexname not like '%_pkey' order by indexname"),
                         {table, table})
            : m_db.query(QStringLiteral("select name from sqlite_master where type = 'index' "
                                        "and sql is not null and (? = '' or tbl_name = ? collate "
                                        "nocase) order by name"),
                         {table, table});
    EXPECT_TRUE(rows.has_value()) << m_db.lastError().toStdString();
    QStringList names;
    for (int r = 0; rows && r < rows->rowCount(); ++r) {
        names << rows->text(r, 0).toLower();
    }
    return names;
}

bool TestApp::indexIsUnique(const QString &index)
{
    // sqlite_master has no unique flag, so the index's CREATE statement is searched for UNIQUE
    // instead.
    const QString sql =
        m_db.isServer()
            ? QStringLiteral("select count(*) from pg_index i join pg_class c on c.oid = "
                             "i.indexrelid where c.relname = lower(?) and i.indisunique")
            : QStringLiteral("select count(*) from sqlite_master where name = ? and sql like "
                             "'%UNIQUE%'");
    return scalar(sql, {index}).toInt() > 0;
}

QString FileIdentity(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    // Returns device and inode, such as "2049:131074". Equal strings mean the same file under any
    // name; an empty string means stat failed.
    return QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino);
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool MakeCrashedCopy(Database &db, const QString &target)
{
    // A tiny page cache makes the engine write pages of the open transaction into the file
    // (after syncing the journal that undoes them), as a large transaction would.
    if (!db.exec(QStringLiteral("PRAGMA cache_size = 2")) || !db.exec(QStringLiteral("BEGIN"))) {
        return false;
    }
    // About 300 rows of 600 characters each overflow a two-page cache, so both the file and its
    // journal change before the copy.
    for (int i = 0; i < 300; ++i) {
        db.exec(QStringLiteral("insert into Dict_TaxType (TaxType) values (?)"),
                {QString(600, QChar(u'甲' + i % 50))});
    }
    // Earlier copies are removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    const bool copied =
        QFile::copy(db.path(), target) &&
        QFile::copy(db.path() + QStringLiteral("-journal"), target + QStringLiteral("-journal"));
    // The rollback leaves the live database without the inserted rows. A cache_size of -32000
    // means about 32000 KiB.
    db.exec(QStringLiteral("ROLLBACK"));
    db.exec(QStringLiteral("PRAGMA cache_size = -32000"));
    // True only when both copies worked and the copied journal holds something to undo.
    return copied && QFileInfo(target + QStringLiteral("-journal")).size() > 0;
}

QString CorpNameIn(const QString &path)
{
    Database db;
    if (!db.open(path, DatabasePassword())) {
        // A marker string rather than an empty one, so a file that will not open differs from an
        // empty CorpName.
        return QStringLiteral("<cannot open>");
    }
    return db.scalar(QStringLiteral("select CorpName from CorpInfo"))
        .value_or(QVariant())
        .toString();
}
