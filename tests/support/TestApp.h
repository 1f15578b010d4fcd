#pragma once

#include "base/AppEnv.h"
#include "db/Database.h"

#include <QTemporaryDir>

#include <memory>

// A fresh application folder with a delivered database in it, opened, and a fixed clock.
// Every test that touches files or the database starts from one of these. In the server's
// run of the tests (TestServer::active()) the database is a new one on the test server
// instead of the file, and dbPath() is its URL.
class TestApp
{
public:
    // `today` is what the clock says (default 2005-03-15 10:00).
    explicit TestApp(const QDateTime &now = QDateTime(QDate(2005, 3, 15), QTime(10, 0)));
    ~TestApp();

    QString dir() const { return m_dir.path() + u'/'; }
    // The database: the file Halvek.mdb in dir(), or the server database's URL.
    QString dbPath() const { return m_location; }
    // The file Halvek.mdb in dir(), whichever engine the test runs on.
    QString filePath() const { return dir() + QStringLiteral("Halvek.mdb"); }
    Database &db() { return m_db; }
    FixedClock &clock() { return *m_clock; }

    // What the engine says of its own consistency: "ok", or what is wrong (on the file its
    // integrity check; on the server the check of every index's order, amcheck's).
    QString integrityCheck();
    // The names of the indexes (of `table`, or all), as the engine keeps them.
    QStringList indexes(const QString &table = {});
    bool indexIsUnique(const QString &index);

    // Makes the engine refuse every `event` ("insert", "update", "delete") on `table` with
    // `message` (where `when`, a condition over new.* or old.*, holds), as a full disk or a
    // lock would; allowWrites(name) takes it away again.
    void refuseWrites(const QString &name, const QString &event, const QString &table,
                      const QString &message, const QString &when = {});
    void allowWrites(const QString &name, const QString &table);

    // Runs a statement that must succeed (fails the test otherwise).
    void exec(const QString &sql, const QVariantList &params = {});
    QVariant scalar(const QString &sql, const QVariantList &params = {});

private:
    QTemporaryDir m_dir;
    QString m_location;
    Database m_db;
    std::shared_ptr<FixedClock> m_clock;
};

// Creates a delivered database at `path` (a file or an empty server database; closed again);
// false on failure, with the reason in `error` when given.
bool CreateDeliveredDatabase(const QString &path, QString *error = nullptr);

// Writes to `target` the database of `db` as a writer that crashed in the middle of a
// transaction leaves it: the file with some of the transaction's pages already in it, and
// beside it the journal that would undo them (a "hot" journal). `db` is left as it was.
bool MakeCrashedCopy(Database &db, const QString &target);

QByteArray ReadWholeFile(const QString &path);

// Which file a path names now (device and inode): it changes when the file is replaced.
QString FileIdentity(const QString &path);

// The company name stored in the database at `path`; "<cannot open>" when it does not open.
QString CorpNameIn(const QString &path);
