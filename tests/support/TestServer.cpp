/*
 * Gives each test its own database on a PostgreSQL cluster through libpq, reached at the URL in
 * CORVANE_TEST_SERVER. Databases are made with CREATE DATABASE from template0 or from another test
 * database, and dropped with FORCE; each statement opens its own connection to the maintenance
 * URL. Failures are reported through gtest's ADD_FAILURE, so the test carries on and the caller
 * gets an empty URL or false. g_current holds the URL of the database the running test works on,
 * set and read through the two accessors at the end.
 */
#include "TestServer.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// One for the whole process, empty until set; each set replaces the previous URL.
QString g_current;

QString baseUrl()
{
    return qEnvironmentVariable("CORVANE_TEST_SERVER");
}

// The name is the URL's path without its leading slash: a path of /corvane_test_1_2_3 gives
// corvane_test_1_2_3.
QString databaseName(const QString &url)
{
    return QUrl(url).path().mid(1);
}

// Runs one statement on the cluster's maintenance database.
bool runOnServer(const QByteArray &sql)
{
    // The connection is finished on both paths, whether or not it connected.
    PGconn *conn = PQconnectdb(baseUrl().toUtf8().constData());
    bool ok = PQstatus(conn) == CONNECTION_OK;
    if (ok) {
        PGresult *result = PQexec(conn, sql.constData());
        // Only PGRES_COMMAND_OK counts, so a statement that returned rows would be reported as a
        // failure.
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        if (!ok) {
            ADD_FAILURE() << sql.constData() << ": " << PQresultErrorMessage(result);
        }
        PQclear(result);
    } else {
        ADD_FAILURE() << "test server " << baseUrl().toStdString() << ": " << PQerrorMessage(conn);
    }
    PQfinish(conn);
    return ok;
}

} // namespace

namespace TestServer {

bool active()
{
    return qEnvironmentVariable("CORVANE_TEST_ENGINE") == QLatin1String("server");
}

QString createDatabase()
{
    return copyDatabase({});
}

QString copyDatabase(const QString &url)
{
    if (baseUrl().isEmpty()) {
        ADD_FAILURE() << "CORVANE_TEST_SERVER is not set: run the tests through "
                         "scripts/run-tests.sh";
        return {};
    }
    // The process id keeps concurrent test processes apart, and the counter keeps calls within one
    // process apart; the random part is below 1,000,000. With pid 4242, third call and 17, the
    // name is corvane_test_4242_3_17.
    static int counter = 0;
    const QString name = QStringLiteral("corvane_test_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++counter)
                             .arg(QRandomGenerator::global()->bounded(1000000));
    // template0 for a new one: nothing a previous test left in template1 can leak in.
    const QByteArray source = url.isEmpty() ? QByteArray("template0") : databaseName(url).toUtf8();
    // PostgreSQL refuses a template that has other sessions connected, which is why the source of
    // a copy must be unused.
    if (!runOnServer("CREATE DATABASE " + name.toUtf8() + " TEMPLATE " + source +
                     " ENCODING 'UTF8'")) {
        return {};
    }
    // The new URL keeps everything of the maintenance URL except its path.
    QUrl made(baseUrl());
    made.setPath(u'/' + name);
    return made.toString(QUrl::FullyEncoded);
}

bool waitUntilUnused(const QString &url)
{
    const QByteArray name = databaseName(url).toUtf8();
    const char *values[] = {name.constData()};
    PGconn *conn = PQconnectdb(baseUrl().toUtf8().constData());
    bool unused = false;
    // 300 tries with 100 ms pauses is about half a minute; a lost connection also ends the loop,
    // which then returns false.
    for (int attempt = 0; attempt < 300 && PQstatus(conn) == CONNECTION_OK && !unused; ++attempt) {
        PGresult *result = PQexecParams(
            conn, "select count(*) from pg_stat_activity where datname = $1", 1, nullptr, values,
            nullptr, nullptr, 0);
        // A failed query counts as still in use, so it is retried.
        unused = PQresultStatus(result) == PGRES_TUPLES_OK &&
                 QByteArray(PQgetvalue(result, 0, 0)) == "0";
        PQclear(result);
        if (!unused) {
            QThread::msleep(100);
        }
    }
    PQfinish(conn);
    return unused;
}

bool usePasswordFile(QTemporaryFile &file, const QByteArray &line)
{
    // libpq ignores a password file that others can read, hence owner-only permissions. The flush
    // makes the line visible before PGPASSFILE names the file. The caller's QTemporaryFile must
    // outlive the connections that use it.
    if (!file.open() || file.write(line) != line.size() || !file.flush() ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    // Set for the whole process, and it stays set after this returns.
    qputenv("PGPASSFILE", file.fileName().toLocal8Bit());
    return true;
}

QString withUser(const QString &url, const QString &user)
{
    // Every user item of the query is removed and one is added back, so exactly one remains; a
    // user written before the host is not touched.
    QUrl u(url);
    QUrlQuery query(u);
    query.removeAllQueryItems(QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("user"), user);
    u.setQuery(query);
    return u.toString(QUrl::FullyEncoded);
}

void dropDatabase(const QString &url)
{
    const QString name = databaseName(url);
    // Only names with the prefix copyDatabase gives are dropped, so a URL naming any other
    // database, or none, does nothing.
    if (name.startsWith(QLatin1String("corvane_test_"))) {
        runOnServer("DROP DATABASE IF EXISTS " + name.toUtf8() + " WITH (FORCE)");
    }
}

QString currentDatabase()
{
    return g_current;
}

void setCurrentDatabase(const QString &url)
{
    g_current = url;
}

} // namespace TestServer
