// The sheet and its model: loading, editing one amount, the totals row, departments, temporary
// staff, browsing, clearing drafts and computing a whole sheet.

#include "../tax/TaxTestRates.h"
#include "OrgFixture.h"
#include "PayrollFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "base/Progress.h"
#include "org/OrgTypes.h"
#include "payroll/WageSheet.h"
#include "payroll/WageSheetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using PayrollFixture::addWageRow;
using PayrollFixture::wageAmount;

namespace {

// Fixture for a draft March 2005 month of three employees in two departments, with a sheet over
// hand-written rates and a model over that sheet. Members are built in declaration order, and that
// order is needed: the sheet takes app's database and rates, and the model takes the sheet, so
// moving a field above what it uses would hand it an object not yet built.
class Sheet : public ::testing::Test
{
protected:
    // Rows go in as E2, E1, E3, so the order the model shows (E3, E1, E2) can only come from its
    // own sorting; false keeps each row a draft. E2 has no basic pay, E1 has 1000 and E3 has 500,
    // so the basic-pay total is 1500, and every row carries an 800 deduction.
    void SetUp() override
    {
        addWageRow(db(), 2005, 3, QStringLiteral("E2"), QStringLiteral("B部"), false,
                   {{QStringLiteral("减除费用"), M("800")}});
        addWageRow(
            db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("B部"), false,
            {{QStringLiteral("基本工资"), M("1000")}, {QStringLiteral("减除费用"), M("800")}});
        addWageRow(
            db(), 2005, 3, QStringLiteral("E3"), QStringLiteral("A部"), false,
            {{QStringLiteral("基本工资"), M("500")}, {QStringLiteral("减除费用"), M("800")}});
    }
    Database &db() { return app.db(); }
    // Turns a wage item name into a model column. The layout gives the item's place among the
    // sheet's amounts, and columnOfMoney places it after the fixed columns, so 基本工资 lands at
    // FixedCount.
    int column(const char *name) const
    {
        return model.columnOfMoney(sheet.layout().indexOf(QString::fromUtf8(name)));
    }
    // Gives the displayed text of a cell. Amounts show with two decimals, as in "1000.00", and a
    // column left out of the totals shows an empty string on the totals row.
    QString cell(int row, const char *name) const
    {
        return model.data(model.index(row, column(name))).toString();
    }
    // Scans the employee-code column from top to bottom and returns -1 when no shown row has the
    // code, as after a removal or under a department filter.
    int rowOf(const char *empId) const
    {
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.data(model.index(r, WageSheetModel::EmpId)).toString() ==
                QString::fromUtf8(empId)) {
                return r;
            }
        }
        return -1;
    }
    // Collects the shown texts of any column, totals row included, which is why each expected list
    // in the tests ends with the totals row's entry.
    QStringList firstColumn(int column) const
    {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r) {
            texts << model.data(model.index(r, column)).toString();
        }
        return texts;
    }

    TestApp app;
    // The worked figures in the tests rest on these rates, applied after the 800 deduction: 200 is
    // taxed at 5%, 1200 and 2000 at 10% less 25, and 2100 to 2400 at 15% less 125.
    TaxRates rates = handRates();
    WageSheet sheet{app.db(), rates};
    WageSheetModel model{sheet};
    // Records the last text shown. It answers the next confirmation with what setNextAnswer gave
    // and yes otherwise, and the tests read lastText to see which refusal or question came up.
    ScriptedMessageService messages;
};

TEST_F(Sheet, ShowsTheRowsByDepartmentAndCodeWithTheTotalsRowLast)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("部门名称"));
    EXPECT_EQ(model.headerData(WageSheetModel::FixedCount, Qt::Horizontal).toString(),
              QStringLiteral("基本工资"));
    // E3 comes first because its department A部 sorts before B部, and within B部 E1 precedes E2; the
    // totals row has no code and stays last.
    EXPECT_EQ(firstColumn(WageSheetModel::EmpId), (QStringList{"E3", "E1", "E2", ""}));
    EXPECT_EQ(firstColumn(WageSheetModel::DeptName),
              (QStringList{"A部", "B部", "B部", "合计"}));
    // 1000 from E1 plus 500 from E3; E2 adds nothing.
    EXPECT_EQ(cell(3, "基本工资"), QStringLiteral("1500.00"));
    // The deduction, rate and quick deduction are not summed.
    EXPECT_EQ(cell(3, "减除费用"), QString());
    // The wage type and wage id columns stay hidden whatever the month holds.
    EXPECT_TRUE(model.isHiddenColumn(WageSheetModel::WageType));
    EXPECT_TRUE(model.isHiddenColumn(model.wageIdColumn()));
    EXPECT_TRUE(model.isHiddenColumn(column("一次性奖金"))); // no bonus this month
    EXPECT_FALSE(model.isHiddenColumn(column("应发工资")));
}

TEST_F(Sheet, DepartmentsComeInPinyinOrderAndCodesInTheirPlainOrder)
{
    // 财 (cai) before 生 (sheng), though 生 has the lower character code; E10 before E2.
    for (const auto &[code, dept] : {std::pair{"E9", "生产部"}, {"E2", "财务部"}, {"E10", "财务部"}}) {
        // These rows have no amounts and go into April, so the fixture's three March rows stay out
        // of this sheet.
        addWageRow(db(), 2005, 4, QString::fromUtf8(code), QString::fromUtf8(dept), false);
    }
    ASSERT_TRUE(sheet.load(2005, 4, 1));
    model.reload();
    // Codes compare character by character: E10 and E2 first differ at '1' against '2', so E10
    // comes first, and both finance rows come before E9's row.
    EXPECT_EQ(firstColumn(WageSheetModel::EmpId), (QStringList{"E10", "E2", "E9", ""}));
}

TEST_F(Sheet, EditingAnAmountRecomputesTheRowAndMovesTheTotals)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    const int e1 = rowOf("E1");
    // Without setSaveOnRowChange, the model computes the row and writes it at once.
    ASSERT_TRUE(model.setData(model.index(e1, column("基本工资")), QStringLiteral("3000")));
    // 3000 - 800 = 2200 at 15% less 125.
    EXPECT_EQ(cell(e1, "应税工资"), QStringLiteral("3000.00"));
    EXPECT_EQ(cell(e1, "纳税额"), QStringLiteral("205.00"));
    EXPECT_EQ(cell(e1, "实发工资"), QStringLiteral("2795.00"));
    // The computed tax is written to the database, not only shown.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("纳税额")), M("205"));
    const int totals = model.totalsRow();
    // E1's new 3000 plus E3's stored 500.
    EXPECT_EQ(cell(totals, "基本工资"), QStringLiteral("3500.00"));
    // Only E1 has been computed, so the tax total is its 205 alone.
    EXPECT_EQ(cell(totals, "纳税额"), QStringLiteral("205.00"));
    // Rows not edited are neither computed nor written: E3's row keeps its stored figures.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E3"), QStringLiteral("应税工资")), M("0"));

    // An amount passed as a Money value is taken as well as text; here 2000 replaces 3000.
    ASSERT_TRUE(model.setData(model.index(e1, column("基本工资")), QVariant::fromValue(M("2000"))));
    // 1200 at 10% less 25.
    EXPECT_EQ(cell(e1, "纳税额"), QStringLiteral("95.00"));
    // 2000 + 500.
    EXPECT_EQ(cell(totals, "基本工资"), QStringLiteral("2500.00"));
    EXPECT_EQ(cell(totals, "纳税额"), QStringLiteral("95.00"));
}

TEST_F(Sheet, HeldAmountsWaitInTheirRowUntilTheRowIsLeft)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    // From here on, an edit is held in its row instead of being saved at once.
    model.setSaveOnRowChange(true);
    const int e1 = rowOf("E1");
    ASSERT_TRUE(model.setData(model.index(e1, column("基本工资")), QStringLiteral("3000")));
    ASSERT_TRUE(model.setData(model.index(e1, column("养老保险金")), QStringLiteral("200")));
    // Shown at once, neither computed nor written nor counted yet.
    EXPECT_EQ(model.pendingRow(), e1);
    EXPECT_EQ(cell(e1, "基本工资"), QStringLiteral("3000.00"));
    EXPECT_EQ(cell(e1, "应税工资"), QStringLiteral("0.00"));
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("1500.00"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")),
              M("1000"));

    ASSERT_TRUE(model.submitRow());
    // 3000 - 200 = 2800 taxable; 2800 - 800 = 2000 at 10% less 25 = 175; net 3000 - 200 - 175.
    EXPECT_EQ(model.pendingRow(), -1);
    EXPECT_EQ(cell(e1, "应税工资"), QStringLiteral("2800.00"));
    EXPECT_EQ(cell(e1, "纳税额"), QStringLiteral("175.00"));
    EXPECT_EQ(cell(e1, "实发工资"), QStringLiteral("2625.00"));
    // 3000 plus E3's 500, now that the held row is saved.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("3500.00"));
    EXPECT_EQ(cell(model.totalsRow(), "养老保险金"), QStringLiteral("200.00"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("纳税额")), M("175"));

    // Typing into another row saves the held one first; a department saves it too.
    const int e3 = rowOf("E3");
    // This edit is held again, so the stored 3000 is replaced only in the row shown.
    ASSERT_TRUE(model.setData(model.index(e1, column("基本工资")), QStringLiteral("1000")));
    ASSERT_TRUE(model.setData(model.index(e3, column("基本工资")), QStringLiteral("900")));
    // Typing into E3 wrote E1's held 1000 before holding E3's 900.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")),
              M("1000"));
    EXPECT_EQ(model.pendingRow(), e3);
    // Changing the department filter saves E3's held 900 before the rows change.
    model.setDeptFilter(QStringLiteral("A部"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E3"), QStringLiteral("基本工资")), M("900"));
    // The totals now run over the A部 row alone.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("900.00"));

    // Dropped amounts leave the row as stored.
    ASSERT_TRUE(model.setData(model.index(0, column("基本工资")), QStringLiteral("5")));
    model.revertRow();
    EXPECT_EQ(cell(0, "基本工资"), QStringLiteral("900.00"));
    EXPECT_TRUE(model.submitRow()); // nothing held
}

TEST_F(Sheet, AHeldRowThatCannotBeComputedIsDroppedWithTheReason)
{
    TaxRates none; // the rate sets failed to load
    WageSheet bare(db(), none);
    // A model of its own over a sheet with no rate sets, so the fixture's model is untouched.
    WageSheetModel held(bare);
    held.setSaveOnRowChange(true);
    ASSERT_TRUE(bare.load(2005, 3, 1));
    held.reload();
    QStringList failures;
    QObject::connect(&held, &WageSheetModel::saveFailed,
                     [&](const QString &message) { failures << message; });
    const int basic = held.columnOfMoney(bare.layout().indexOf(QStringLiteral("基本工资")));
    // Row 0 is E3, whose stored basic pay is 500.
    ASSERT_TRUE(held.setData(held.index(0, basic), QStringLiteral("700")));
    // Computing fails without rates: one saveFailed message is sent, the held amount is dropped,
    // the cell goes back to 500 and nothing is written.
    EXPECT_FALSE(held.submitRow());
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(held.pendingRow(), -1);
    EXPECT_EQ(held.data(held.index(0, basic)).toString(), QStringLiteral("500.00"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E3"), QStringLiteral("基本工资")), M("500"));
}

TEST_F(Sheet, RefusesWhatIsNotAnAmountAndIgnoresTypingOnTheTotalsRow)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    QStringList failures;
    QObject::connect(&model, &WageSheetModel::saveFailed,
                     [&](const QString &message) { failures << message; });
    const int e1 = rowOf("E1");
    // A lone point is refused as no amount and the next value as too large; each refusal sends one
    // saveFailed text, in this order.
    EXPECT_FALSE(model.setData(model.index(e1, column("基本工资")), QStringLiteral(".")));
    EXPECT_FALSE(model.setData(model.index(e1, column("基本工资")), QStringLiteral("1234567890")));
    EXPECT_EQ(failures, (QStringList{"“.”不是有效的金额！", "输入金额太大！"}));
    // The totals row is not editable, and setData leaves it unchanged.
    EXPECT_FALSE(model.flags(model.index(model.totalsRow(), column("基本工资"))) &
                 Qt::ItemIsEditable);
    EXPECT_FALSE(
        model.setData(model.index(model.totalsRow(), column("基本工资")), QStringLiteral("1")));
    // Computed columns such as 应发工资 take no typing. 一次性奖金 still does, though it is hidden for
    // having no amount this month.
    EXPECT_FALSE(model.flags(model.index(e1, column("应发工资"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(e1, column("一次性奖金"))) & Qt::ItemIsEditable);
    // Neither refused value reached the cell.
    EXPECT_EQ(cell(e1, "基本工资"), QStringLiteral("1000.00"));
}

TEST_F(Sheet, ADepartmentShowsItsRowsWithTotalsOverThemOnly)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    // Only A部 remains, so the model shows E3 and a totals row over its 500 alone.
    model.setDeptFilter(QStringLiteral("A部"));
    EXPECT_EQ(firstColumn(WageSheetModel::EmpId), (QStringList{"E3", ""}));
    EXPECT_EQ(cell(1, "基本工资"), QStringLiteral("500.00"));
    // An empty name lifts the filter, bringing back three employees and the totals row.
    model.setDeptFilter(QString());
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(Sheet, TemporaryStaffAreAddedOnceAndOnlyTheyAreRemoved)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    const RdEmployee temp{QStringLiteral("T1"), QStringLiteral("赵六"), kTempDeptId,
                          QStringLiteral("临时员工"), QStringLiteral("外方")};
    // Adding writes a Wage row for the temporary employee; it is not just a row shown.
    ASSERT_TRUE(model.addTempEmployee(messages, temp));
    const int t1 = rowOf("T1");
    // E3, E1 and E2 take rows 0 to 2, so T1 shows at row 3, before the totals row.
    EXPECT_EQ(t1, 3);
    // The new row starts with a 4000 deduction, which is stored too.
    EXPECT_EQ(cell(t1, "减除费用"), QStringLiteral("4000.00"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("T1"), QStringLiteral("减除费用")),
              M("4000"));
    // A code that differs from T1 only in case counts as the same employee, so the add is refused.
    EXPECT_FALSE(model.addTempEmployee(messages, {QStringLiteral("t1"), {}, {}, {}, kForeign}));
    EXPECT_EQ(messages.lastText(), QStringLiteral("已添加此临时员工！"));

    ASSERT_TRUE(model.setData(model.index(t1, column("基本工资")), QStringLiteral("700")));
    // 1500 + 700.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("2200.00"));
    // Only temporary staff can be removed, so E1 stays.
    EXPECT_FALSE(model.removeTempEmployee(messages, rowOf("E1")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("正式员工不能删除！"));
    // The next confirmation is declined, so this removal asks and then does nothing; the one after
    // is answered yes.
    messages.setNextAnswer(false);
    EXPECT_FALSE(model.removeTempEmployee(messages, t1));
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确认删除此员工工资？"));
    ASSERT_TRUE(model.removeTempEmployee(messages, t1));
    EXPECT_EQ(rowOf("T1"), -1);
    // The totals fall back to 1500, and T1's Wage row is gone from the database.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("1500.00"));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage where EmpId = 'T1'")).toInt(),
              0);
}

TEST_F(Sheet, APostedMonthShowsItsSnapshotsColumnsAndTakesNoTyping)
{
    // January was posted with the item 津贴, renamed since.
    PayrollFixture::addItem(db(), QStringLiteral("津贴"), QStringLiteral("工资薪金所得纳税项"));
    // A posted January row (true) holding 津贴 at 300.
    addWageRow(db(), 2005, 1, QStringLiteral("E1"), QStringLiteral("B部"), true,
               {{QStringLiteral("津贴"), M("300")}});
    // January's own list of wage items, from which the posted sheet takes its columns.
    app.exec(
        QStringLiteral("insert into WageItem (ItemYear, ItemMonth, ItemName, ItemType, ReadOnly) "
                       "values (2005, 1, '津贴', '工资薪金所得纳税项', 0)"));
    // Renaming the item in the dictionary after posting must not change January's column.
    app.exec(QStringLiteral("update Dict_Item set ItemName = '岗位津贴' where ItemName = '津贴'"));

    ASSERT_TRUE(model.browse(messages, 2005, 1));
    EXPECT_TRUE(sheet.period().posted);
    // The column keeps the name stored with January.
    EXPECT_EQ(sheet.layout().groupNames(ItemGroup::Taxable), QStringList{"津贴"});
    EXPECT_EQ(cell(0, "津贴"), QStringLiteral("300.00"));
    // A posted month takes no typing and no additions.
    EXPECT_FALSE(model.flags(model.index(0, column("津贴"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, column("津贴")), QStringLiteral("1")));
    EXPECT_FALSE(model.addTempEmployee(messages, {QStringLiteral("T1"), {}, {}, {}, kDomestic}));
    EXPECT_EQ(messages.lastText(), QStringLiteral("不能对已过账工资数据进行添加操作！"));

    // Browsing a month with no rows fails with a message and leaves January shown, as E1 plus the
    // totals row.
    EXPECT_FALSE(model.browse(messages, 2005, 6));
    EXPECT_EQ(messages.lastText(), QStringLiteral("2005年6月无工资数据！"));
    EXPECT_EQ(model.rowCount(), 2); // the sheet shown stays
}

TEST_F(Sheet, ComputingTheWholeSheetWritesEveryRowOnce)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    CountingProgress progress;
    // computeAll computes and writes every employee row and reports its progress.
    ASSERT_TRUE(model.computeAll(messages, progress));
    EXPECT_EQ(progress.caption, QStringLiteral("正在进行工资计算,请稍等..."));
    EXPECT_EQ(progress.hint, QStringLiteral("正在进行工资计算"));
    // There is one step per employee row; the totals row is not a step.
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(progress.finished, 1);
    // E1: 1000 - 800 = 200 at 5%.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("纳税额")), M("10"));
    // E3 (500 - 800) and E2 (0 - 800) fall below the deduction and owe nothing, so only E1's 10
    // remains; net pay is 1500 - 10 = 1490.
    EXPECT_EQ(cell(model.totalsRow(), "纳税额"), QStringLiteral("10.00"));
    EXPECT_EQ(cell(model.totalsRow(), "实发工资"), QStringLiteral("1490.00"));
}

TEST_F(Sheet, ComputingRefusesAnEmptyOrPostedSheet)
{
    CountingProgress progress;
    // With no sheet loaded, there is nothing to compute.
    EXPECT_FALSE(model.computeAll(messages, progress));
    EXPECT_EQ(messages.lastText(), QStringLiteral("请录入工资数据！"));
    // Every row is posted and the month is loaded as posted, giving a sheet that computeAll
    // refuses.
    app.exec(QStringLiteral("update Wage set WageState = '已完成'"));
    ASSERT_TRUE(sheet.loadPosted(2005, 3));
    EXPECT_FALSE(model.computeAll(messages, progress));
    EXPECT_EQ(messages.lastText(), QStringLiteral("工资数据已过账！"));
    // Neither refusal started the progress.
    EXPECT_EQ(progress.begun, 0);
}

// Another program saves into the month while this sheet is shown (the statements below stand
// for its writes): a save writes only what was typed here, onto the row as it is stored now.
TEST_F(Sheet, ASaveKeepsWhatAnotherProgramSavedInTheSameRow)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    // Another program writes E1's fund, which reads back as an amount of 100.
    app.exec(QStringLiteral("update Wage set 养老保险金 = 1000000 where EmpId = 'E1'"));
    const int e1 = rowOf("E1");
    ASSERT_TRUE(model.setData(model.index(e1, column("基本工资")), QStringLiteral("3000")));
    // Saving basic pay keeps the fund written elsewhere instead of overwriting it with the value
    // the sheet had read.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("养老保险金")),
              M("100"));
    // 3000 less the fund 100 = 2900; 2900 - 800 = 2100 at 15% less 125 = 190.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("纳税额")), M("190"));
    // Both the row shown and the totals take the fund as it is stored.
    EXPECT_EQ(cell(e1, "养老保险金"), QStringLiteral("100.00"));
    EXPECT_EQ(cell(e1, "应税工资"), QStringLiteral("2900.00"));
    EXPECT_EQ(cell(model.totalsRow(), "养老保险金"), QStringLiteral("100.00"));
    // 3000 + 500.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("3500.00"));
}

// Two programs on one database, each with the sheet open: what the other saved in other rows
// is shown, with its totals, once this one saves; a save with nothing changed elsewhere reads
// nothing again.
TEST_F(Sheet, ASaveShowsWhatAnotherProgramSavedInOtherRowsWithTheirTotals)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    // Counts model resets; a reset is the sign that the sheet was read again from the database.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // The save of E2 finds nothing changed elsewhere, so no reset follows.
    ASSERT_TRUE(model.setData(model.index(rowOf("E2"), column("基本工资")), QStringLiteral("10")));
    EXPECT_EQ(resets.count(), 0) << "nothing changed elsewhere: nothing read again";

    // A second connection to the same database file plays the other program.
    Database other;
    ASSERT_TRUE(other.open(app.dbPath(), DatabasePassword())) << other.lastError().toStdString();
    WageSheet otherSheet(other, rates);
    ASSERT_TRUE(otherSheet.load(2005, 3, 1));
    const int e3 = otherSheet.findEmployee(QStringLiteral("E3"));
    // Writes E3's basic pay of 2000 through the other sheet.
    ASSERT_TRUE(otherSheet.setAmount(e3, otherSheet.layout().indexOf(QStringLiteral("基本工资")),
                                     M("2000")));

    // This save sees E3's change and reads the sheet again, which gives one reset.
    ASSERT_TRUE(model.setData(model.index(rowOf("E1"), column("基本工资")), QStringLiteral("3000")));
    EXPECT_EQ(resets.count(), 1);
    // E3: 2000 - 800 = 1200 at 10% less 25 = 95; E1: 3000 - 800 = 2200 at 15% less 125 = 205.
    EXPECT_EQ(cell(rowOf("E3"), "基本工资"), QStringLiteral("2000.00"));
    EXPECT_EQ(cell(rowOf("E3"), "纳税额"), QStringLiteral("95.00"));
    EXPECT_EQ(cell(rowOf("E1"), "纳税额"), QStringLiteral("205.00"));
    // 2000 + 3000 + 10.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("5010.00"));
    // 95 + 205; E2's 10 lies under the deduction and owes nothing.
    EXPECT_EQ(cell(model.totalsRow(), "纳税额"), QStringLiteral("300.00"));

    // The next save, with nothing new elsewhere, reads nothing again.
    ASSERT_TRUE(model.setData(model.index(rowOf("E2"), column("基本工资")), QStringLiteral("20")));
    EXPECT_EQ(resets.count(), 1);
    // The earlier 5010, with E2's 10 raised to 20.
    EXPECT_EQ(cell(model.totalsRow(), "基本工资"), QStringLiteral("5020.00"));
}

// Meanwhile another program cleared the drafts, added a wage item and made the month again
// with an amount in it: the save does not fail on the row that went, it takes the sheet's new
// columns and puts the typed amount onto the employee's new row.
TEST_F(Sheet, ASheetMadeAgainElsewhereWithANewItemTakesTheTypedAmountIntoItsNewColumns)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    {
        Database other;
        ASSERT_TRUE(other.open(app.dbPath(), DatabasePassword()));
        // Every March draft goes, so the rows this sheet read no longer exist.
        ASSERT_TRUE(other.exec(QStringLiteral("delete from Wage where WageMonth = 3")));
        PayrollFixture::addItem(other, QStringLiteral("岗位津贴"),
                                QStringLiteral("工资薪金所得纳税项"));
        for (const char *emp : {"E1", "E2", "E3"}) {
            // Each new row carries 200 of the new item and the 800 deduction, all in B部.
            addWageRow(other, 2005, 3, QString::fromUtf8(emp), QStringLiteral("B部"), false,
                       {{QStringLiteral("岗位津贴"), M("200")},
                        {QStringLiteral("减除费用"), M("800")}});
        }
    }
    QStringList failures;
    QObject::connect(&model, &WageSheetModel::saveFailed,
                     [&](const QString &text) { failures << text; });
    // The typed amount goes onto E1's new row instead of failing on the deleted one.
    ASSERT_TRUE(model.setData(model.index(rowOf("E1"), column("基本工资")), QStringLiteral("3000")));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'|').toStdString();
    // The sheet's layout now includes the new item.
    ASSERT_GE(sheet.layout().indexOf(QStringLiteral("岗位津贴")), 0);
    // 3000 + 200 = 3200; 3200 - 800 = 2400 at 15% less 125 = 235.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("岗位津贴")), M("200"));
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("纳税额")), M("235"));
    EXPECT_EQ(cell(rowOf("E1"), "应发工资"), QStringLiteral("3200.00"));
    EXPECT_EQ(cell(rowOf("E1"), "岗位津贴"), QStringLiteral("200.00"));
    // 200 from each of the three new rows.
    EXPECT_EQ(cell(model.totalsRow(), "岗位津贴"), QStringLiteral("600.00"));
    // Three employee rows, since the sheet does not count the totals row.
    EXPECT_EQ(sheet.rowCount(), 3);
}

TEST_F(Sheet, ASaveIntoARowPostedOrRemovedElsewhereIsRefused)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    QStringList failures;
    QObject::connect(&model, &WageSheetModel::saveFailed,
                     [&](const QString &text) { failures << text; });
    // E1 is posted and E3 deleted elsewhere after the sheet was read.
    app.exec(QStringLiteral("update Wage set WageState = '已完成' where EmpId = 'E1'"));
    app.exec(QStringLiteral("delete from Wage where EmpId = 'E3'"));
    EXPECT_FALSE(model.setData(model.index(rowOf("E1"), column("基本工资")), QStringLiteral("9")));
    EXPECT_FALSE(model.setData(model.index(rowOf("E3"), column("基本工资")), QStringLiteral("9")));
    // Each save is refused with its own message, in this order.
    EXPECT_EQ(failures, (QStringList{QStringLiteral("不能更改已过账工资数据！"),
                                     QStringLiteral("保存工资数据失败！\n该工资记录已不存在")}));
    // E1's stored basic pay stays 1000.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E1"), QStringLiteral("基本工资")),
              M("1000"));
}

TEST_F(Sheet, ComputingTakesInAmountsSavedElsewhereSinceTheSheetWasRead)
{
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    // A write elsewhere that reads back as 2000 for E3.
    app.exec(QStringLiteral("update Wage set 基本工资 = 20000000 where EmpId = 'E3'"));
    CountingProgress progress;
    ASSERT_TRUE(model.computeAll(messages, progress));
    // Computing rereads the rows, so the stored 2000 is kept and taxed rather than the 500 the
    // sheet had read.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E3"), QStringLiteral("基本工资")),
              M("2000"));
    // 2000 - 800 = 1200 at 10% less 25.
    EXPECT_EQ(wageAmount(db(), 2005, 3, QStringLiteral("E3"), QStringLiteral("纳税额")), M("95"));
    EXPECT_EQ(cell(rowOf("E3"), "基本工资"), QStringLiteral("2000.00"));
    // E3's 95 plus E1's 10.
    EXPECT_EQ(cell(model.totalsRow(), "纳税额"), QStringLiteral("105.00"));
}

TEST_F(Sheet, ClearingDraftsRemovesTheDraftsOfEveryMonth)
{
    // A posted February row and a draft from July 2004 join the three March drafts, making five
    // Wage rows.
    addWageRow(db(), 2005, 2, QStringLiteral("E1"), QStringLiteral("B部"), true);
    addWageRow(db(), 2004, 7, QStringLiteral("E1"), QStringLiteral("B部"), false);
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    messages.setNextAnswer(false);
    // The confirmation is declined, so nothing is removed.
    EXPECT_FALSE(model.clearDrafts(messages));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage")).toInt(), 5);
    ASSERT_TRUE(model.clearDrafts(messages));
    EXPECT_EQ(messages.lastText(), QStringLiteral("您确认清除草稿中数据吗？"));
    // Drafts of every month go, the 2004 one too, and only the posted row stays.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Wage")).toInt(), 1);
    // The sheet closes and the model shows no rows.
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Sheet, TheModelKeepsQtsRulesThroughEveryChange)
{
    // Any breach of the model contract ends the test program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(sheet.load(2005, 3, 1));
    model.reload();
    // One save happens at once before hold mode starts, and then a held edit is saved by the
    // filter change, so both paths run under the tester.
    ASSERT_TRUE(model.setData(model.index(rowOf("E1"), column("基本工资")), QStringLiteral("3000")));
    model.setSaveOnRowChange(true);
    ASSERT_TRUE(model.setData(model.index(rowOf("E2"), column("基本工资")), QStringLiteral("10")));
    model.setDeptFilter(QStringLiteral("B部"));
    model.setDeptFilter(QString());
    // A temporary employee with kDomestic is added and removed again.
    ASSERT_TRUE(model.addTempEmployee(
        messages, {QStringLiteral("T1"), {}, kTempDeptId, QStringLiteral("临时员工"), kDomestic}));
    ASSERT_TRUE(model.removeTempEmployee(messages, rowOf("T1")));
    CountingProgress progress;
    ASSERT_TRUE(model.computeAll(messages, progress));
    // Clearing ends with an empty model, which the tester checks as well.
    ASSERT_TRUE(model.clearDrafts(messages));
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
