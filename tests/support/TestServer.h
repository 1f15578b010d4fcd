#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryFile;

// The database server the tests run on a second time. CTest registers the database tests
// twice; the second copies carry CORVANE_TEST_ENGINE=server, and CORVANE_TEST_SERVER (set by
// scripts/run-tests.sh, which starts a throwaway cluster) is the URL of the cluster's
// maintenance database, through which each test gets a database of its own.
namespace TestServer {

// This run is the server's copy of the tests.
bool active();

// A new, empty database on the test server: its URL (empty on failure, which fails the test).
QString createDatabase();
// A new database on the test server holding what the database at `url` holds now (made from
// it as a template: nobody may be connected to it meanwhile); its URL, empty on failure.
QString copyDatabase(const QString &url);
// Waits (up to half a minute) until no session is connected to the database at `url` any
// more: the server has ended the work of a client that was killed. False when one stays.
bool waitUntilUnused(const QString &url);
// Writes `line` into `file` as libpq wants a password file (owner only) and names it in
// PGPASSFILE; false when it cannot be written.
bool usePasswordFile(QTemporaryFile &file, const QByteArray &line);
// `url` with its user (and nothing else) changed.
QString withUser(const QString &url, const QString &user);
// Removes a database createDatabase made (connections still open to it are ended).
void dropDatabase(const QString &url);

// The database the running test works on (the last one TestApp made), for command-line runs
// that name no database: they are given it through CORVANE_DB.
QString currentDatabase();
void setCurrentDatabase(const QString &url);

} // namespace TestServer

// Leaves a test that is about the database file itself (its bytes, journal, permissions,
// replacement) out of the server's run.
#define SKIP_ON_SERVER()                                                                           \
    do {                                                                                           \
        if (TestServer::active()) {                                                                \
            GTEST_SKIP() << "only for the database file";                                          \
        }                                                                                          \
    } while (false)

// Leaves a test about what only the server does out of the file's run.
#define SKIP_UNLESS_SERVER()                                                                       \
    do {                                                                                           \
        if (!TestServer::active()) {                                                               \
            GTEST_SKIP() << "only for the database server";                                        \
        }                                                                                          \
    } while (false)
