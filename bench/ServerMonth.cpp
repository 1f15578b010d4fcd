// The month of bench_PayrollMonth (100,000 employees in 100 departments with 10 wage items:
// generating the sheet, computing every row, posting it) on a PostgreSQL server, each phase
// beside a floor measured in the same run on the same server: the same number of Wage rows
// (generate, compute) or TaxIncome rows (post) inserted through libpq itself with one prepared
// insert in one transaction, into fresh databases of the same schema. Each phase should stay
// within 3 times its floor (generate_x, compute_x, post_x; post_both_x against both floors, as
// posting writes both kinds of row).
//
// CORVANE_BENCH_SERVER names a database of the server through which the benchmark makes and
// drops its own (postgresql://user@host/postgres, or ?host=/socket/folder); scripts/
// test-server.sh start prints one for a throwaway cluster. CORVANE_BENCH_EMPLOYEES makes the
// company smaller for a quick look.

#include "PayrollCompany.h"
#include "PayrollFloors.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace {

QString serverUrl()
{
    return qEnvironmentVariable("CORVANE_BENCH_SERVER");
}

int employees()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("CORVANE_BENCH_EMPLOYEES", &ok);
    return ok && n > 0 ? n : 100000;
}

// One statement on the server's maintenance database; the benchmark stops when it fails.
void onServer(const QByteArray &sql)
{
    PGconn *conn = PQconnectdb(serverUrl().toUtf8().constData());
    PGresult *result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, sql.constData()) : nullptr;
    if (!result || PQresultStatus(result) != PGRES_COMMAND_OK) {
        qFatal("%s: %s", sql.constData(), PQerrorMessage(conn));
    }
    PQclear(result);
    PQfinish(conn);
}

// A database of its own on the server, dropped with the object.
class ServerDatabase
{
public:
    explicit ServerDatabase(const char *purpose)
    {
        m_name = QStringLiteral("corvane_bench_%1_%2")
                     .arg(QString::fromLatin1(purpose))
                     .arg(QRandomGenerator::global()->bounded(1000000))
                     .toUtf8();
        onServer("CREATE DATABASE " + m_name + " TEMPLATE template0 ENCODING 'UTF8'");
        QUrl url(serverUrl());
        url.setPath(u'/' + QString::fromUtf8(m_name));
        m_url = url.toString(QUrl::FullyEncoded);
    }
    ~ServerDatabase() { onServer("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)"); }
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    QString url() const { return m_url; }

private:
    QByteArray m_name;
    QString m_url;
};

// `rows` rows inserted through libpq with one prepared statement in one transaction, the values
// as text: the year and month, then `texts` texts (the first a distinct code), then amounts up
// to `columns`, as bench::rawInsertMs does on the file.
double rawServerInsertMs(const QString &url, const char *sql, int texts, int columns, int rows)
{
    // The placeholders as the server writes them: $1, $2, …
    QString statement = QString::fromUtf8(sql);
    int n = 0;
    for (qsizetype at = statement.indexOf(u'?'); at >= 0; at = statement.indexOf(u'?', at)) {
        statement.replace(at, 1, QStringLiteral("$%1").arg(++n));
    }
    PGconn *conn = PQconnectdb(url.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        qFatal("raw connection: %s", PQerrorMessage(conn));
    }
    QElapsedTimer timer;
    timer.start();
    PQclear(PQexec(conn, "BEGIN"));
    PGresult *prepared = PQprepare(conn, "row", statement.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK) {
        qFatal("raw prepare: %s", PQerrorMessage(conn));
    }
    PQclear(prepared);
    std::vector<std::string> values(static_cast<size_t>(columns));
    std::vector<const char *> pointers(static_cast<size_t>(columns));
    for (int i = 0; i < rows; ++i) {
        values[0] = "2005";
        values[1] = "3";
        values[2] = "E" + std::to_string(100000 + i);
        for (int c = 3; c < 2 + texts; ++c) {
            values[size_t(c)] = "部门";
        }
        for (int c = 2 + texts; c < columns; ++c) {
            values[size_t(c)] = std::to_string(qint64(1000 + i % 5000) * 10000);
        }
        for (int c = 0; c < columns; ++c) {
            pointers[size_t(c)] = values[size_t(c)].c_str();
        }
        PGresult *r =
            PQexecPrepared(conn, "row", columns, pointers.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            qFatal("raw insert: %s", PQerrorMessage(conn));
        }
        PQclear(r);
    }
    PQclear(PQexec(conn, "COMMIT"));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    PQfinish(conn);
    return ms;
}

void Month(benchmark::State &state)
{
    if (serverUrl().isEmpty()) {
        state.SkipWithError("CORVANE_BENCH_SERVER names no server");
        return;
    }
    const int staff = employees();
    for (auto _ : state) {
        state.PauseTiming();
        ServerDatabase companyDb("month");
        bench::Company company(staff, nullptr, companyDb.url());
        const bench::MonthTimes times = bench::runMonth(company, 2005, 3);
        if (!times.error.isEmpty()) {
            state.SkipWithError(qPrintable(times.error));
            break;
        }
        bench::MonthFloors floors;
        {
            ServerDatabase wageDb("floor_wage");
            {
                bench::Company floorWage(0, nullptr, wageDb.url());
                for (const auto &item : bench::kExtraItems) {
                    floorWage.db.addColumn(QStringLiteral("Wage"), QString::fromUtf8(item[0]),
                                           QStringLiteral("MONEY"));
                }
            }
            floors.wageMs = rawServerInsertMs(wageDb.url(), bench::kRawWage, 4, 26, staff);
        }
        {
            ServerDatabase ledgerDb("floor_ledger");
            { bench::Company floorLedger(0, nullptr, ledgerDb.url()); }
            floors.ledgerMs =
                rawServerInsertMs(ledgerDb.url(), bench::kRawLedger, 8, 17, times.ledgerRows);
        }
        state.ResumeTiming();
        state.counters["employees"] = staff;
        state.counters["ledger_rows"] = times.ledgerRows;
        floors.report(state, times);
    }
}

} // namespace

BENCHMARK(Month)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
