/*
 * Tests ThreeFund::run. In one pass it builds a grid and an export statement per fund (pension,
 * medical and housing) for a year: one row per employee under his current department, a total cell
 * and a cell per month, and a closing total row. Each grid is compared with the fund's own
 * ThreeFund::statement run through RunGrid. Further cases cover other spellings of a code, rows
 * without a month, sums that overflow, exact department matching, years without rows, dropped fund
 * columns and years that are no number.
 */
#include "QueryTestBase.h"
#include "TestServer.h"

#include "queries/QueryTexts.h"
#include "queries/ThreeFundStatistics.h"

using QueryFixture::yuan;

namespace {

// Label of the total row; that row's code and name cells hold a single space.
const QString kTotal = QStringLiteral(" 合 计 ");
// Indexes run.grids and run.exports in the order ThreeFund::fundColumns() lists the funds.
enum { Pension, Medical, Housing };

// 张三 moved from 财务部 to 销售部 in February; his January row still names the old
// department.
class ThreeFundTest : public QueryTestBase
{
protected:
    ThreeFundTest()
    {
        using QueryFixture::addWage;
        addWage(db(), {2005,
                       1,
                       "E1",
                       "张三",
                       "财务部",
                       {{"养老保险金", yuan("240")}, {"医疗保险金", yuan("60")}}});
        addWage(db(), {2005,
                       2,
                       "E1",
                       "张三",
                       "销售部",
                       {{"养老保险金", yuan("240")}},
                       QStringLiteral("草稿中")});
        addWage(db(), {2005, 1, "E3", "王五", "销售部北区", {{"养老保险金", yuan("120")}}});
        // A written zero: E4 gets a row showing 0.00, while a fund left unwritten stays empty.
        addWage(db(), {2005, 1, "E4", "赵六", "财务部", {{"养老保险金", yuan("0")}}});
        // This row is outside 2005, so it is left out of every grid below.
        addWage(db(), {2004, 12, "E2", "李四", "销售部", {{"养老保险金", yuan("160")}}});
        // X9's 999.00 reaches no grid or total. The 2005 pension grid holds only E4, E1, E3 and
        // the total.
        addWage(db(), {2005, 1, "X9", "无名", "销售部", {{"养老保险金", yuan("999")}}});
    }

    // Twelve months after the year's total, each empty unless given.
    static QStringList months(const QString &total, const QMap<int, QString> &amounts = {})
    {
        QStringList cells{total};
        for (int m = 1; m <= 12; ++m) {
            // QMap::value gives an empty string for a month not in the map. For example,
            // months("480.00", {{1, "240.00"}, {2, "240.00"}}) gives 13 cells, empty from March
            // on.
            cells << amounts.value(m);
        }
        return cells;
    }

    // The rows of every tab as the fund's own statement lists them.
    void expectSameAsStatements(const ThreeFund::Run &run)
    {
        for (int f = 0; f < ThreeFund::kFunds; ++f) {
            const auto single =
                RunGrid(db(), ThreeFund::statement(2005, {}, ThreeFund::fundColumns().at(f)));
            // An ASSERT here returns only from this helper; the calling test goes on after it.
            ASSERT_TRUE(single && run.grids[f]);
            ASSERT_EQ(single->rowCount(), run.grids[f]->rowCount());
            for (int r = 0; r < single->rowCount(); ++r) {
                EXPECT_EQ(row(*single, r), row(*run.grids[f], r));
            }
        }
    }
};

TEST_F(ThreeFundTest, PerEmployeeUnderTheCurrentDepartmentWithEmptyMonths)
{
    const ThreeFund::Run run = ThreeFund::run(db(), "2005", "");
    ASSERT_TRUE(run.refusal.isEmpty());
    ASSERT_TRUE(run.grids[Pension]);
    const ResultGrid &g = *run.grids[Pension];
    QStringList names{"部门名称", "人员编号", "姓名", "合计"};
    for (int m = 1; m <= 12; ++m) {
        names << QStringLiteral("%1月").arg(m);
    }
    EXPECT_EQ(g.columnNames(), names);
    ASSERT_EQ(g.rowCount(), 4);
    // E4's written zero shows as 0.00 both in his total and in January.
    EXPECT_EQ(row(g, 0), QStringList({"财务部", "E4", "赵六"}) + months("0.00", {{1, "0.00"}}));
    // E1's January row names 财务部, but he is listed under 销售部; his 480.00 includes the February
    // draft's 240.
    EXPECT_EQ(row(g, 1), QStringList({"销售部", "E1", "张三"}) +
                             months("480.00", {{1, "240.00"}, {2, "240.00"}}));
    EXPECT_EQ(row(g, 2),
              QStringList({"销售部北区", "E3", "王五"}) + months("120.00", {{1, "120.00"}}));
    // The year's total is 0 + 480 + 120 = 600 and January's is 0 + 240 + 120 = 360. X9's 999 and
    // E2's 2004 row add nothing.
    EXPECT_EQ(row(g, 3),
              QStringList({kTotal, " ", " "}) + months("600.00", {{1, "360.00"}, {2, "240.00"}}));

    const ResultGrid &medical = *run.grids[Medical];
    // Every employee gets a line on every tab. E4 wrote no medical fund, so all thirteen of his
    // cells are empty.
    EXPECT_EQ(row(medical, 0), QStringList({"财务部", "E4", "赵六"}) + months(""));
    EXPECT_EQ(row(medical, 1).mid(3, 3), (QStringList{"60.00", "60.00", ""}));
    EXPECT_EQ(row(medical, 3), QStringList({kTotal, " ", " "}) + months("60.00", {{1, "60.00"}}));
    // Nobody wrote a housing fund, so even the total row's cells are empty rather than 0.00.
    EXPECT_EQ(row(*run.grids[Housing], 3), QStringList({kTotal, " ", " "}) + months(""));
}

TEST_F(ThreeFundTest, OnePassGivesWhatEachFundsStatementGives)
{
    for (const QString &dept : {QString(), QStringLiteral("销售部")}) {
        const ThreeFund::Run run = ThreeFund::run(db(), "2005", dept);
        for (int f = 0; f < ThreeFund::kFunds; ++f) {
            const auto single =
                RunGrid(db(), ThreeFund::statement(2005, dept, ThreeFund::fundColumns().at(f)));
            ASSERT_TRUE(single);
            ASSERT_EQ(single->rowCount(), run.grids[f]->rowCount());
            EXPECT_EQ(single->columnNames(), run.grids[f]->columnNames());
            for (int r = 0; r < single->rowCount(); ++r) {
                EXPECT_EQ(row(*single, r), row(*run.grids[f], r)) << f << ' ' << r;
            }
            // Besides giving the same rows, each fund's export carries exactly the SQL of its
            // single statement.
            EXPECT_EQ(run.exports[f].sql,
                      ThreeFund::statement(2005, dept, ThreeFund::fundColumns().at(f)).sql);
        }
    }
}

// A code typed in lower case or full width in a sheet is still the employee's.
TEST_F(ThreeFundTest, CodeSpelledOtherwiseCountsForItsEmployee)
{
    using QueryFixture::addWage;
    // Lower-case e1 and full-width Ｅ３ are counted as E1 and E3.
    addWage(db(), {2005, 3, "e1", "张三", "销售部", {{"养老保险金", yuan("100")}}});
    addWage(db(), {2005, 4, "Ｅ３", "王五", "销售部北区", {{"养老保险金", yuan("30.5")}}});
    const ThreeFund::Run run = ThreeFund::run(db(), "2005", "");
    const ResultGrid &g = *run.grids[Pension];
    ASSERT_EQ(g.rowCount(), 4);
    EXPECT_EQ(row(g, 1), QStringList({"销售部", "E1", "张三"}) +
                             months("580.00", {{1, "240.00"}, {2, "240.00"}, {3, "100.00"}}));
    EXPECT_EQ(row(g, 2), QStringList({"销售部北区", "E3", "王五"}) +
                             months("150.50", {{1, "120.00"}, {4, "30.50"}}));
    expectSameAsStatements(run);
}

// An employee's rows under different spellings of his code, and rows of no month 1–12 (one
// without a month at all), add up to one line: those of no month count for the year only.
TEST_F(ThreeFundTest, RowsOfNoMonthCountForTheYearOnly)
{
    using QueryFixture::addWage;
    addWage(db(), {2005, 9, "e1", "张三", "销售部", {{"养老保险金", yuan("100")}}});
    addWage(db(), {2005, 12, "Ｅ1", "张三", "销售部", {{"养老保险金", yuan("0.5")}}});
    addWage(db(), {2005, 13, "E1", "张三", "销售部", {{"养老保险金", yuan("7")}}});
    // Month 13 is turned into null here, which gives a row with no month at all.
    ASSERT_TRUE(db().exec("update Wage set WageMonth = null where WageMonth = 13"));
    addWage(db(), {2005, 0, "E1", "张三", "销售部", {{"养老保险金", yuan("3")}}});
    const ThreeFund::Run run = ThreeFund::run(db(), "2005", "");
    const ResultGrid &g = *run.grids[Pension];
    // 240 + 240 + 100 + 0.50 + 7 + 3 = 590.50.
    EXPECT_EQ(row(g, 1), QStringList({"销售部", "E1", "张三"}) +
                             months("590.50", {{1, "240.00"},
                                               {2, "240.00"},
                                               {9, "100.00"},
                                               {12, "0.50"}}));
    expectSameAsStatements(run);
}

// Amounts the program never writes (a fraction of a ten-thousandth) are summed as the engine
// sums them, and a year whose sums overflow is refused as before.
TEST_F(ThreeFundTest, ValuesBeyondWholeTenThousandthsAreSummedByTheEngine)
{
    SKIP_ON_SERVER(); // the server's money columns hold whole ten-thousandths only
    // 1200000.5 ten-thousandths is 120.00005 yuan, which shows as 120.00 in both the total and
    // January.
    ASSERT_TRUE(db().exec("update Wage set 养老保险金 = 1200000.5 where EmpId = 'E3'"));
    const ThreeFund::Run run = ThreeFund::run(db(), "2005", "");
    ASSERT_TRUE(run.refusal.isEmpty());
    EXPECT_EQ(row(*run.grids[Pension], 2).mid(3, 2), (QStringList{"120.00", "120.00"}));
    expectSameAsStatements(run);

    // Both E1 rows get this value, which lies close to the largest 64-bit integer. Adding the two
    // goes past that limit, so the year is refused.
    ASSERT_TRUE(db().exec("update Wage set 养老保险金 = 9223372036854775000 where EmpId = 'E1'"));
    EXPECT_EQ(ThreeFund::run(db(), "2005", "").refusal, QueryText::NoData);
}

TEST_F(ThreeFundTest, DepartmentIsMatchedExactly)
{
    // The surrounding spaces are dropped, but 销售部北区 does not match, so only E1 and the total
    // remain.
    const ThreeFund::Run run = ThreeFund::run(db(), "2005", " 销售部 ");
    EXPECT_EQ(column(*run.grids[Pension], 1), (QStringList{"E1", " "}));
    // 480.00 = 240 + 240 across January and February.
    EXPECT_EQ(row(*run.grids[Pension], 1).mid(3, 3), (QStringList{"480.00", "240.00", "240.00"}));

    // A bare prefix or a typed % matches no department; the run still succeeds, with the total row
    // alone.
    for (const QString &dept : {QStringLiteral("销售"), QStringLiteral("销售%")}) {
        const ThreeFund::Run none = ThreeFund::run(db(), "2005", dept);
        ASSERT_TRUE(none.refusal.isEmpty());
        EXPECT_EQ(row(*none.grids[Pension], 0), QStringList({kTotal, " ", " "}) + months(""));
    }
}

TEST_F(ThreeFundTest, YearWithoutRowsGivesTheTotalRowAloneOnEveryTab)
{
    // 2003 has no rows: the run is not refused, and each tab gets only its total row.
    const ThreeFund::Run run = ThreeFund::run(db(), "2003", "");
    ASSERT_TRUE(run.refusal.isEmpty());
    for (int f = 0; f < ThreeFund::kFunds; ++f) {
        ASSERT_EQ(run.grids[f]->rowCount(), 1);
        EXPECT_EQ(run.grids[f]->displayText(0, 0), kTotal);
    }
}

TEST_F(ThreeFundTest, MissingFundColumnLeavesItsTabEmpty)
{
    // With one fund column gone, that tab has no grid and no export, while the other funds still
    // run.
    ASSERT_TRUE(db().dropColumn("Wage", "住房公积金"));
    const ThreeFund::Run run = ThreeFund::run(db(), "2005", "");
    ASSERT_TRUE(run.refusal.isEmpty());
    EXPECT_FALSE(run.grids[Housing]);
    EXPECT_TRUE(run.exports[Housing].isEmpty());
    ASSERT_TRUE(run.grids[Medical]);
    EXPECT_EQ(run.grids[Pension]->rowCount(), 4);

    ASSERT_TRUE(db().dropColumn("Wage", "养老保险金"));
    ASSERT_TRUE(db().dropColumn("Wage", "医疗保险金"));
    // With no fund column left, the whole run is refused.
    EXPECT_EQ(ThreeFund::run(db(), "2005", "").refusal, QueryText::NoData);
}

TEST_F(ThreeFundTest, YearThatIsNoNumberIsRefused)
{
    // An empty or non-numeric year is refused with the no-data text.
    EXPECT_EQ(ThreeFund::run(db(), "", "").refusal, QueryText::NoData);
    EXPECT_EQ(ThreeFund::run(db(), "20x5", "").refusal, QueryText::NoData);
}

} // namespace
