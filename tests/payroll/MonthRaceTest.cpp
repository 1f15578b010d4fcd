// Two corvane-cli processes on one file, at the same moment, on the same month: generation
// against generation, posting against replacing, saving and importing while the month is
// posted. Whatever the order the engine lets them in, the month ends as one of the outcomes
// a clerk could have had one after the other: one sheet, posted with its ledger or still a
// draft without one, and a command that reports success has done what it said.
//
// CORVANE_RACE_ROUNDS sets the number of rounds (a longer soak by hand).

#include "RaceSupport.h"
#include "TestApp.h"

#include "base/Password.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr int kStaff = 3000;

// What a month looks like in the file afterwards.
struct MonthState
{
    qint64 rows = 0;
    qint64 employees = 0; // distinct codes among the rows
    qint64 posted = 0;
    qint64 drafts = 0;
    qint64 ledgerRows = 0;      // "工资所得税" rows of the month
    qint64 ledgerEmployees = 0; // distinct codes among them
    qint64 sheetTaxable = 0;    // sum of the posted rows' 应税工资 (ten-thousandths)
    qint64 ledgerTaxable = 0;   // sum of the ledger rows' Income
    qint64 sheetTax = 0;        // sum of the posted rows' 纳税额
    qint64 ledgerTax = 0;       // sum of the ledger rows' TaxMoney
};

MonthState stateOf(const QString &path, int year, int month)
{
    MonthState s;
    Database db;
    EXPECT_TRUE(db.open(path, DatabasePassword())) << db.lastError().toStdString();
    const QVariantList period{year, month};
    const auto number = [&](const char *sql) {
        return db.scalar(QString::fromUtf8(sql), period).value_or(QVariant(-1)).toLongLong();
    };
    s.rows = number("select count(*) from Wage where WageYear = ? and WageMonth = ?");
    s.employees =
        number("select count(distinct EmpId) from Wage where WageYear = ? and WageMonth = ?");
    s.posted = number("select count(*) from Wage where WageYear = ? and WageMonth = ? and "
                      "WageState = '已完成'");
    s.drafts = number("select count(*) from Wage where WageYear = ? and WageMonth = ? and "
                      "WageState = '草稿中'");
    s.ledgerRows = number("select count(*) from TaxIncome where TaxYear = ? and TaxMonth = ? "
                          "and TaxType = '工资所得税'");
    s.ledgerEmployees = number("select count(distinct EmpId) from TaxIncome where TaxYear = ? "
                               "and TaxMonth = ? and TaxType = '工资所得税'");
    s.sheetTaxable = number("select coalesce(sum(应税工资), 0) from Wage where WageYear = ? and "
                            "WageMonth = ? and WageState = '已完成'");
    s.ledgerTaxable = number("select coalesce(sum(Income), 0) from TaxIncome where TaxYear = ? "
                             "and TaxMonth = ? and TaxType = '工资所得税'");
    s.sheetTax = number("select coalesce(sum(纳税额), 0) from Wage where WageYear = ? and "
                        "WageMonth = ? and WageState = '已完成'");
    s.ledgerTax = number("select coalesce(sum(TaxMoney), 0) from TaxIncome where TaxYear = ? "
                         "and TaxMonth = ? and TaxType = '工资所得税'");
    return s;
}

// One sheet of every employee, either posted with exactly its ledger or a draft without one.
void expectOneOutcome(const MonthState &s)
{
    EXPECT_EQ(s.rows, kStaff) << "rows of the month";
    EXPECT_EQ(s.employees, kStaff) << "employees on the sheet";
    if (s.posted > 0) {
        EXPECT_EQ(s.posted, kStaff) << "a posted month has no draft rows beside it";
        EXPECT_EQ(s.ledgerRows, kStaff) << "one ledger row per employee";
        EXPECT_EQ(s.ledgerEmployees, kStaff);
        EXPECT_EQ(s.ledgerTaxable, s.sheetTaxable) << "the ledger is the posted sheet's";
        EXPECT_EQ(s.ledgerTax, s.sheetTax) << "the ledger's tax is the posted sheet's";
    } else {
        EXPECT_EQ(s.drafts, kStaff);
        EXPECT_EQ(s.ledgerRows, 0) << "a draft month has no ledger rows";
    }
}

QStringList generate(const char *how = nullptr)
{
    QStringList args{QStringLiteral("wage"), QStringLiteral("generate"), QStringLiteral("2005"),
                     QStringLiteral("3")};
    if (how) {
        args << QString::fromLatin1(how);
    }
    return args;
}

QStringList post()
{
    return {QStringLiteral("wage"), QStringLiteral("post"),   QStringLiteral("2005"),
            QStringLiteral("3"),    QStringLiteral("--date"), QStringLiteral("2005-03-31")};
}

QStringList setPay(int employee, int yuan)
{
    return {QStringLiteral("wage"),
            QStringLiteral("set"),
            QStringLiteral("2005"),
            QStringLiteral("3"),
            QStringLiteral("E%1").arg(employee, 4, 10, QLatin1Char('0')),
            QStringLiteral("基本工资"),
            QString::number(yuan)};
}

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

class MonthRace : public ::testing::Test
{
protected:
    // The company, made once for every test of this file; each round works on a copy.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_company = s_dir->path() + QStringLiteral("/company.mdb");
        s_drafted = s_dir->path() + QStringLiteral("/drafted.mdb");
        s_wages = Race::WriteWagesFile(s_dir->path() + QStringLiteral("/wages.csv"), kStaff);
        s_ready = Race::MakeCompanyFile(s_company, kStaff) && copyFile(s_company, s_drafted) &&
                  CliRunner().db(s_drafted).run(Race::ImportMarch(s_wages)).code == 0;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override { ASSERT_TRUE(s_ready); }

    // A fresh copy of the company (`drafted`: with March imported and computed).
    QString round(bool drafted)
    {
        const QString path = m_dir.path() + QStringLiteral("/round.mdb");
        EXPECT_TRUE(copyFile(drafted ? s_drafted : s_company, path));
        return path;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_company;
    static inline QString s_drafted;
    static inline QString s_wages;
    static inline bool s_ready = false;
    QTemporaryDir m_dir;
};

TEST_F(MonthRace, TwoGenerationsOfOneMonthMakeOneSheet)
{
    const int rounds = Race::Rounds(3);
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE(r);
        const QString db = round(false);
        const auto runs = Race::RunTogether(db, {generate(), generate()});
        // One makes the sheet; the other finds it made and is refused (asked nothing: it has
        // no --continue or --replace to answer the question with).
        EXPECT_EQ(runs[0].code + runs[1].code, 2)
            << runs[0].err.toStdString() << " / " << runs[1].err.toStdString();
        expectOneOutcome(stateOf(db, 2005, 3));
    }
}

TEST_F(MonthRace, PostingAndReplacingTheMonthAtOnce)
{
    const int rounds = Race::Rounds(3);
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE(r);
        const QString db = round(true);
        const auto runs = Race::RunTogether(db, {post(), generate("--replace")});
        for (const CliRun &run : runs) {
            EXPECT_TRUE(run.code == 0 || run.code == 2) << run.err.toStdString();
        }
        const MonthState s = stateOf(db, 2005, 3);
        expectOneOutcome(s);
        EXPECT_EQ(s.posted > 0, runs[0].code == 0) << "posted exactly when posting said so";
    }
}

TEST_F(MonthRace, AmountsSavedWhilePostingAreInTheLedgerOrRefused)
{
    const int rounds = Race::Rounds(3);
    constexpr int kEdits = 12;
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE(r);
        const QString db = round(true);
        std::vector<CliRun> sets(kEdits);
        CliRun posting;
        Race::InParallel(2, [&](int thread) {
            if (thread == 0) {
                posting = CliRunner().db(db).run(post());
                return;
            }
            for (int k = 0; k < kEdits; ++k) {
                sets[std::size_t(k)] = CliRunner().db(db).run(setPay(k * 7, 9000 + k));
            }
        });
        ASSERT_EQ(posting.code, 0) << posting.err.toStdString();
        const MonthState s = stateOf(db, 2005, 3);
        expectOneOutcome(s);
        Database file;
        ASSERT_TRUE(file.open(db, DatabasePassword()));
        for (int k = 0; k < kEdits; ++k) {
            const CliRun &set = sets[std::size_t(k)];
            ASSERT_TRUE(set.code == 0 || set.code == 2) << set.err.toStdString();
            const auto pay =
                file.scalar(QStringLiteral("select 基本工资 from Wage where "
                                           "WageYear = 2005 and WageMonth = 3 and "
                                           "EmpId = ?"),
                            {QStringLiteral("E%1").arg(k * 7, 4, 10, QLatin1Char('0'))});
            ASSERT_TRUE(pay);
            // A save reported done is on the posted sheet (and so in its ledger); a refused
            // one left the amount as imported.
            EXPECT_EQ(pay->value<Money>(),
                      Money::fromYuan(set.code == 0 ? 9000 + k : 3000 + 70 * k))
                << "E" << k * 7;
        }
    }
}

TEST_F(MonthRace, AnImportWhilePostingNeverAddsASecondSheet)
{
    const int rounds = Race::Rounds(4);
    const QString other = Race::WriteWagesFile(m_dir.path() + QStringLiteral("/other.csv"), kStaff);
    for (int r = 0; r < rounds; ++r) {
        SCOPED_TRACE(r);
        const QString db = round(true);
        const auto runs = Race::RunTogether(db, {post(), Race::ImportMarch(other)});
        for (const CliRun &run : runs) {
            EXPECT_TRUE(run.code == 0 || run.code == 2) << run.err.toStdString();
        }
        expectOneOutcome(stateOf(db, 2005, 3));
    }
}

} // namespace
