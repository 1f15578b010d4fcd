// The wage window: generating a sheet, typing amounts and leaving the row, the department
// view and its totals, temporary staff, posting and the refusals on a posted month.
//
// Figures worked by hand on the Chinese set (deduction 800; 5% to 500, 10% less 25 to 2000,
// 15% less 125 to 5000):
//   张三 基本工资 3000, 养老保险金 200: gross 3000, taxable 2800, taxable income 2000 (10% row),
//        tax 200 - 25 = 175, net 3000 - 200 - 175 = 2625.
//   李四 基本工资 1000: taxable 1000, taxable income 200 (5%), tax 10, net 990.

#include "PayrollFixture.h"
#include "PayrollWindowFixture.h"

#include "payroll/ImportTableStore.h"
#include "payroll/ImportTextFile.h"
#include "payroll/SourceText.h"
#include "payroll/WageGeneration.h"
#include "payroll/WageSheet.h"
#include "base/Password.h"
#include "base/Progress.h"
#include "payroll/WageImport.h"
#include "payroll/WageSheetModel.h"
#include "payroll/ui/WageGenerationDialog.h"
#include "payroll/ui/WageSheetWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Opens the wage window with its dialogs replaced by hooks that return fixed answers, so the tests
// can trigger toolbar actions without anything blocking. The helpers address cells by employee
// name and column title rather than by position.
struct Window
{
    explicit Window(PayrollWindowFixture &f)
        : w(f.db(), f.rates, f.messages, f.opener, QStringLiteral("北方机械厂"))
    {
        // The window reports progress through this pointer; the member order below guarantees it
        // outlives the window.
        w.hooks.progress = &progress;
        // Every generation through this hook asks for the same fixed period and times, without
        // showing the period dialog.
        w.hooks.chooseSheetPeriod = [](QWidget *) {
            return std::optional<SheetRequest>(SheetRequest{2005, 3, {1, false}, false});
        };
        // Posting always gets the same date, whatever year and month are passed.
        w.hooks.choosePostingDate = [](const QString &, int, int, QWidget *) {
            return std::optional<QString>(QStringLiteral("2005-03-31"));
        };
        // The window must be active before type() can use the focus widget to find the cell
        // editor.
        w.resize(1000, 600);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    WageSheetModel &model() { return *w.model(); }
    // Matches the header's display text. It returns -1 when no column has that title, which makes
    // later indexes invalid.
    int column(const QString &title) const
    {
        const WageSheetModel &m = *w.model();
        for (int c = 0; c < m.columnCount(); ++c) {
            if (m.headerData(c, Qt::Horizontal).toString() == title) {
                return c;
            }
        }
        return -1;
    }
    QString cell(int row, const QString &title) const
    {
        return w.model()->index(row, column(title)).data().toString();
    }
    // Returns the first row whose name matches, or -1; names are assumed to be unique within the
    // sheet.
    int rowOf(const QString &name) const
    {
        for (int r = 0; r < w.model()->rowCount(); ++r) {
            if (w.model()->index(r, WageSheetModel::EmpName).data().toString() == name) {
                return r;
            }
        }
        return -1;
    }
    // Types into a cell through the grid's own editor, as the clerk does.
    void type(const QString &name, const QString &title, const QString &text)
    {
        const QModelIndex index = w.model()->index(rowOf(name), column(title));
        w.grid()->setCurrentIndex(index);
        w.grid()->edit(index);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != w.grid());
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
    }
    // Moving the current index onto another row is what makes the model compute and save the row
    // that was left.
    void leaveTo(const QString &name)
    {
        w.grid()->setCurrentIndex(w.model()->index(rowOf(name), WageSheetModel::EmpName));
    }

    // Declared before w, so it is built first and destroyed last.
    CountingProgress progress; // before the window, which reports into it
    WageSheetWindow w;
};

// Lists only visible, non-separator actions with text, in toolbar order, so a hidden action
// changes the expected list.
QStringList captions(const WageSheetWindow &w)
{
    QStringList out;
    for (QAction *a : w.findChild<QToolBar *>()->actions()) {
        if (!a->isSeparator() && a->isVisible() && !a->text().isEmpty()) {
            out << a->text();
        }
    }
    return out;
}

} // namespace

class WageSheetWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Opening the window adds a Wage column for each catalogue item that lacks one. The sheet
    // starts empty with a count of 0.
    void opensWithTheToolbarTreeAndAnEmptySheet()
    {
        PayrollWindowFixture f;
        // An item added in the catalogue gets its column when the window opens.
        f.app.exec(QStringLiteral("insert into Dict_Item (ItemName, ItemType, IsInUse, ReadOnly, "
                                  "Remark) values ('岗位津贴', '工资薪金所得纳税项', 1, 0, '')"));
        QVERIFY(!f.db().hasColumn(QStringLiteral("Wage"), QStringLiteral("岗位津贴")));
        Window t(f);
        QVERIFY(f.db().hasColumn(QStringLiteral("Wage"), QStringLiteral("岗位津贴")));
        QCOMPARE(t.w.windowTitle(), QStringLiteral("工资计算"));
        QCOMPARE(t.w.objectName(), QStringLiteral("WageSheetWindow"));
        QCOMPARE(captions(t.w),
                 (QStringList{"数据导入(&I)", "工资生成(&P)", "过账(&Z)", "一次性奖金",
                              "添加临时人员", "删除临时人员", "清除草稿数据", "输出Excel",
                              "打印工资条", "工资浏览", "关闭(&C)"}));
        QTreeWidgetItem *root = t.w.tree()->topLevelItem(0);
        QCOMPARE(root->text(0), QStringLiteral("北方机械厂"));
        QCOMPARE(root->childCount(), 3);
        QCOMPARE(t.model().rowCount(), 0);
        QCOMPARE(t.w.countLabel()->text(), QStringLiteral("0"));
        QVERIFY(f.messages.boxes().isEmpty());
    }

    // Without employees, mayOpen refuses with one information box and the window is never built.
    void refusesToOpenWithoutEmployees()
    {
        PayrollWindowFixture f(false);
        QVERIFY(!WageSheetWindow::mayOpen(f.db(), f.messages));
        QCOMPARE(f.messages.boxes(),
                 (Boxes{{Kind::Info, QStringLiteral("请先维护部门员工信息！")}}));
    }

    // This test puts the real period dialog back in place of the hook. onNextDialog inspects that
    // dialog and presses OK.
    void generatesThroughTheDialogAndShowsTheSheetWithItsTotals()
    {
        PayrollWindowFixture f;
        Window t(f);
        t.w.hooks.chooseSheetPeriod = [&f](QWidget *parent) {
            return ChooseSheetPeriod(f.db(), f.messages, parent);
        };
        onNextDialog<WageGenerationDialog>([](WageGenerationDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("工资生成"));
            QCOMPARE(d->yearBox()->value(), 2005);
            QCOMPARE(d->monthBox()->currentText(), QStringLiteral("三月份"));
            QCOMPARE(d->monthBox()->itemText(11), QStringLiteral("十二月"));
            QVERIFY(d->pressOk());
        });
        t.w.action(QStringLiteral("工资生成(&P)"))->trigger();
        // Exactly one progress run is begun for the generation.
        QCOMPARE(t.progress.begun, 1);

        // The three regular employees by department (财务部 before 生产部: pinyin, not
        // character codes) and code, then the totals row; the temporary staff enter only by
        // hand.
        QCOMPARE(t.model().rowCount(), 4);
        // The count label shows 3 while the model has 4 rows, because the totals row is not
        // counted.
        QCOMPARE(t.w.countLabel()->text(), QStringLiteral("3"));
        QCOMPARE(t.cell(0, QStringLiteral("姓名")), QStringLiteral("张三"));
        QCOMPARE(t.cell(1, QStringLiteral("姓名")), QStringLiteral("李四"));
        QCOMPARE(t.cell(3, QStringLiteral("部门名称")), QStringLiteral("合计"));
        QCOMPARE(t.cell(t.rowOf(QStringLiteral("王五")), QStringLiteral("减除费用")),
                 QStringLiteral("4000.00"));
        QCOMPARE(t.cell(t.rowOf(QStringLiteral("张三")), QStringLiteral("减除费用")),
                 QStringLiteral("800.00"));
        // The totals row sums amounts but leaves the per-employee deduction blank.
        QCOMPARE(t.cell(3, QStringLiteral("减除费用")), QString()); // blank in the totals
        QCOMPARE(t.cell(3, QStringLiteral("基本工资")), QStringLiteral("0.00"));
        // Hidden: 工资类型, 工资次数, wageid, and the bonus until asked for.
        QVERIFY(t.w.grid()->isColumnHidden(WageSheetModel::WageType));
        QVERIFY(t.w.grid()->isColumnHidden(WageSheetModel::WageTimes));
        QVERIFY(t.w.grid()->isColumnHidden(t.model().wageIdColumn()));
        // The bonus column starts hidden; its toolbar action reveals it.
        const int bonus = t.column(QStringLiteral("一次性奖金"));
        QVERIFY(t.w.grid()->isColumnHidden(bonus));
        t.w.action(QStringLiteral("一次性奖金"))->trigger();
        QVERIFY(!t.w.grid()->isColumnHidden(bonus));
        // Figures right-aligned; titles whole.
        QCOMPARE(t.model()
                     .index(0, t.column(QStringLiteral("纳税额")))
                     .data(Qt::TextAlignmentRole)
                     .toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        const int wide = t.column(QStringLiteral("应纳税所得额"));
        // Each column is at least as wide as its header title, so long titles are not cut off.
        QVERIFY(t.w.grid()->columnWidth(wide) >=
                t.w.grid()->horizontalHeader()->fontMetrics().horizontalAdvance(
                    QStringLiteral("应纳税所得额")));
    }

    void leavingAnEditedRowComputesItAndMovesTheTotals()
    {
        PayrollWindowFixture f;
        Window t(f);
        t.w.generate();
        t.type(QStringLiteral("张三"), QStringLiteral("基本工资"), QStringLiteral("3000"));
        t.leaveTo(QStringLiteral("张三")); // same row: held, not yet computed
        t.type(QStringLiteral("张三"), QStringLiteral("养老保险金"), QStringLiteral("200"));
        t.leaveTo(QStringLiteral("张三"));
        const int zhang = t.rowOf(QStringLiteral("张三"));
        QCOMPARE(t.cell(zhang, QStringLiteral("基本工资")), QStringLiteral("3000.00"));
        // Gross pay stays 0.00 while the row is still pending, because a row is computed only when
        // it is left.
        QCOMPARE(t.cell(zhang, QStringLiteral("应发工资")), QStringLiteral("0.00"));
        QCOMPARE(t.model().pendingRow(), zhang);

        // Leaving for another row computes 张三, clears the pending row to -1 and writes the net pay
        // to the database.
        t.leaveTo(QStringLiteral("李四"));
        QCOMPARE(t.model().pendingRow(), -1);
        QCOMPARE(t.cell(zhang, QStringLiteral("应发工资")), QStringLiteral("3000.00"));
        QCOMPARE(t.cell(zhang, QStringLiteral("应税工资")), QStringLiteral("2800.00"));
        QCOMPARE(t.cell(zhang, QStringLiteral("应纳税所得额")), QStringLiteral("2000.00"));
        QCOMPARE(t.cell(zhang, QStringLiteral("纳税额")), QStringLiteral("175.00"));
        QCOMPARE(t.cell(zhang, QStringLiteral("实发工资")), QStringLiteral("2625.00"));
        QCOMPARE(PayrollFixture::wageAmount(f.db(), 2005, 3, QStringLiteral("E01"),
                                            QStringLiteral("实发工资")),
                 Money::fromYuan(2625));

        // A toolbar command takes in the amount still being typed.
        t.type(QStringLiteral("李四"), QStringLiteral("基本工资"), QStringLiteral("1000"));
        // The export first commits 李四's 1000. The totals are then gross 3000 + 1000 = 4000, tax
        // 175 + 10 = 185 and net 2625 + 990 = 3615.
        t.w.action(QStringLiteral("输出Excel"))->trigger();
        const int totals = t.model().totalsRow();
        QCOMPARE(t.cell(totals, QStringLiteral("应发工资")), QStringLiteral("4000.00"));
        QCOMPARE(t.cell(totals, QStringLiteral("纳税额")), QStringLiteral("185.00"));
        QCOMPARE(t.cell(totals, QStringLiteral("实发工资")), QStringLiteral("3615.00"));
        QCOMPARE(f.opener.opened.size(), 1);

        // The totals row takes no typing.
        const QModelIndex sum = t.model().index(totals, t.column(QStringLiteral("基本工资")));
        // The totals row is not editable; trying to edit it opens no editor, so the focus stays on
        // the grid.
        QVERIFY(!(t.model().flags(sum) & Qt::ItemIsEditable));
        t.w.grid()->setCurrentIndex(sum);
        t.w.grid()->edit(sum);
        QCOMPARE(QApplication::focusWidget(), t.w.grid());

        // Text that is not an amount is refused and the row keeps its figures.
        t.type(QStringLiteral("李四"), QStringLiteral("基本工资"), QStringLiteral("abc"));
        t.leaveTo(QStringLiteral("张三"));
        QCOMPARE(f.messages.boxes().size(), 1);
        QCOMPARE(f.messages.boxes().first().kind, Kind::Error);
        QCOMPARE(t.cell(t.rowOf(QStringLiteral("李四")), QStringLiteral("基本工资")),
                 QStringLiteral("1000.00"));
    }

    // A second clerk works on the same month from another machine: what he typed shows, with
    // the totals, once this clerk saves; when he made the month again with a new item, this
    // clerk's next amount lands on the new sheet, whose new column the window shows.
    void anotherClerksAmountsAndNewItemShowWhenThisClerkSaves()
    {
        PayrollWindowFixture f;
        Window t(f);
        t.w.generate();
        // A second connection to the same database file stands in for the other machine.
        Database other;
        QVERIFY(other.open(f.app.dbPath(), DatabasePassword()));
        // The other clerk types one amount into his own window's sheet.
        const auto otherTypes = [&](const QString &empId, const QString &item, int yuan) {
            WageSheet sheet(other, f.rates);
            QVERIFY(sheet.load(2005, 3, 1));
            QVERIFY(sheet.setAmount(sheet.findEmployee(empId), sheet.layout().indexOf(item),
                                    Money::fromYuan(yuan)));
        };
        otherTypes(QStringLiteral("E02"), QStringLiteral("基本工资"), 1000);
        t.type(QStringLiteral("张三"), QStringLiteral("基本工资"), QStringLiteral("3000"));
        // This clerk's save refreshes the whole sheet, so the other clerk's 1000 appears with its
        // tax. The tax total is 205 + 10 = 215.
        t.leaveTo(QStringLiteral("李四"));
        // 张三 3000: 2200 at 15% less 125 = 205; 李四 1000: 200 at 5% = 10.
        const int li = t.rowOf(QStringLiteral("李四"));
        QCOMPARE(t.cell(li, QStringLiteral("基本工资")), QStringLiteral("1000.00"));
        QCOMPARE(t.cell(li, QStringLiteral("纳税额")), QStringLiteral("10.00"));
        const int totals = t.model().rowCount() - 1;
        QCOMPARE(t.cell(totals, QStringLiteral("基本工资")), QStringLiteral("4000.00"));
        QCOMPARE(t.cell(totals, QStringLiteral("纳税额")), QStringLiteral("215.00"));

        // He clears the drafts, adds 岗位津贴 and makes the month again with 500 for 张三.
        QVERIFY(other.exec(QStringLiteral("delete from Wage where WageState = '草稿中'")));
        PayrollFixture::addItem(other, QStringLiteral("岗位津贴"),
                                QStringLiteral("工资薪金所得纳税项"));
        CountingProgress progress;
        QVERIFY(GenerateWageSheet(other, f.rates, f.messages, 2005, 3, {1, false}, false,
                                  progress));
        otherTypes(QStringLiteral("E01"), QStringLiteral("岗位津贴"), 500);
        // The save lands on the regenerated sheet without an error box. The refreshed sheet has
        // the new column and loses 张三's earlier 3000.
        t.type(QStringLiteral("李四"), QStringLiteral("基本工资"), QStringLiteral("2000"));
        t.leaveTo(QStringLiteral("张三"));
        QVERIFY2(f.messages.boxes().isEmpty(), "the save refreshes instead of failing");
        const int post = t.column(QStringLiteral("岗位津贴"));
        QVERIFY(post >= 0);
        QVERIFY(!t.w.grid()->isColumnHidden(post));
        // 李四 2000 on the new sheet: 1200 at 10% less 25 = 95; 张三 only the 500 now.
        const int liNow = t.rowOf(QStringLiteral("李四"));
        QCOMPARE(t.cell(liNow, QStringLiteral("纳税额")), QStringLiteral("95.00"));
        QCOMPARE(t.cell(t.rowOf(QStringLiteral("张三")), QStringLiteral("岗位津贴")),
                 QStringLiteral("500.00"));
        QCOMPARE(t.cell(t.rowOf(QStringLiteral("张三")), QStringLiteral("基本工资")),
                 QStringLiteral("0.00"));
        QCOMPARE(PayrollFixture::wageAmount(f.db(), 2005, 3, QStringLiteral("E02"),
                                            QStringLiteral("纳税额")),
                 Money::fromYuan(95));
    }

    // Selecting a department filters the rows and adds its own totals row. An empty name goes back
    // to the whole sheet.
    void aDepartmentNodeShowsItsRowsWithTheirOwnTotals()
    {
        PayrollWindowFixture f;
        Window t(f);
        t.w.generate();
        t.type(QStringLiteral("张三"), QStringLiteral("基本工资"), QStringLiteral("3000"));
        // Typing in 李四's row moves the current index off 张三, which commits 张三's 3000.
        t.type(QStringLiteral("李四"), QStringLiteral("基本工资"), QStringLiteral("1000"));
        t.leaveTo(QStringLiteral("张三"));
        QVERIFY(t.w.selectDepartment(QStringLiteral("生产部")));
        // 生产部 holds two employees plus its totals row. That totals row shows only 李四's 1000, so 张三
        // is not in this department.
        QCOMPARE(t.model().rowCount(), 3);
        QCOMPARE(t.w.countLabel()->text(), QStringLiteral("2"));
        QCOMPARE(t.cell(2, QStringLiteral("基本工资")), QStringLiteral("1000.00"));
        QVERIFY(t.w.selectDepartment(QString()));
        QCOMPARE(t.cell(3, QStringLiteral("基本工资")), QStringLiteral("4000.00"));
    }

    void temporaryStaffComeAndGoThroughTheToolbarOnly()
    {
        PayrollWindowFixture f;
        Window t(f);
        RdEmployee temp;
        temp.empId = QStringLiteral("T01");
        temp.empName = QStringLiteral("赵六");
        temp.deptName = QStringLiteral("临时员工");
        temp.empType = QStringLiteral("中方");
        // The hook always offers the same temporary employee, so the second add must be refused as
        // a duplicate.
        t.w.hooks.selectTempEmp = [&temp](QWidget *) { return std::optional<RdEmployee>(temp); };
        t.w.generate();
        t.w.action(QStringLiteral("添加临时人员"))->trigger();
        // Adding a temporary employee appends a row (3 regular, 1 temporary, 1 totals) and makes
        // it the current row.
        QCOMPARE(t.model().rowCount(), 5);
        QCOMPARE(t.w.grid()->currentIndex().row(), t.rowOf(QStringLiteral("赵六")));
        t.w.action(QStringLiteral("添加临时人员"))->trigger();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("已添加此临时员工！")});

        // The others have no amounts yet, so the temporary employee's 600 is the whole total.
        t.type(QStringLiteral("赵六"), QStringLiteral("基本工资"), QStringLiteral("600"));
        t.leaveTo(QStringLiteral("张三"));
        QCOMPARE(t.cell(t.model().totalsRow(), QStringLiteral("基本工资")),
                 QStringLiteral("600.00"));

        f.messages.clear();
        // Removing while a regular employee is current is refused with a message.
        t.w.removeTempStaff(); // on 张三
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("正式员工不能删除！")});
        f.messages.clear();
        t.leaveTo(QStringLiteral("赵六"));
        // Answers yes to the confirmation in advance; the removal then drops the model row and
        // deletes the employee's Wage rows.
        f.messages.setNextAnswer(true);
        t.w.action(QStringLiteral("删除临时人员"))->trigger();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("您确认删除此员工工资？")});
        QCOMPARE(t.model().rowCount(), 4);
        QCOMPARE(t.cell(t.model().totalsRow(), QStringLiteral("基本工资")), QStringLiteral("0.00"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Wage where EmpId = 'T01'")), 0);
    }

    // Posting marks all three rows done and writes three tax-income rows. After that, every
    // command that would change the month is refused.
    void postingMakesTheSheetReadOnlyAndThePostedMonthRefusesChanges()
    {
        PayrollWindowFixture f;
        Window t(f);
        t.w.generate();
        t.type(QStringLiteral("张三"), QStringLiteral("基本工资"), QStringLiteral("3000"));
        // The posting commits the typed 3000 first; with no pension entered, the tax is 205, not
        // 175.
        t.w.action(QStringLiteral("过账(&Z)"))->trigger(); // takes in the typed amount first
        QCOMPARE(f.count(QStringLiteral("select count(*) from Wage where WageState = '已完成'")),
                 3);
        QCOMPARE(f.count(QStringLiteral("select count(*) from TaxIncome where TaxYear = 2005")), 3);
        // 3000 - 800 = 2200 taxable income, 15% less 125: 205.
        QCOMPARE(f.app.scalar(QStringLiteral("select TaxMoney from TaxIncome where EmpId = 'E01'"))
                     .value<Money>(),
                 Money::fromYuan(205));
        const int zhang = t.rowOf(QStringLiteral("张三"));
        QCOMPARE(t.cell(zhang, QStringLiteral("工资单状态")), QStringLiteral("已完成"));
        const QModelIndex amount = t.model().index(zhang, t.column(QStringLiteral("基本工资")));
        // A posted row refuses edits both in its flags and through setData.
        QVERIFY(!(t.model().flags(amount) & Qt::ItemIsEditable));
        QVERIFY(!t.model().setData(amount, QStringLiteral("1")));

        t.w.post();
        t.w.showBonus();
        t.w.addTempStaff();
        t.w.removeTempStaff();
        // Each refusal adds one information message, in the order the commands were called.
        QCOMPARE(f.messages.texts(), (QStringList{"工资数据已过账！", "不能更改已过账工资数据！",
                                                  "不能对已过账工资数据进行添加操作！",
                                                  "不能对已过账工资数据进行删除操作！"}));
        // The refused posting begins no third progress run.
        QCOMPARE(t.progress.begun, 2); // generation and one posting
    }

    void aFailedPostingSaysSoAndLeavesTheSheetAsItWas()
    {
        PayrollWindowFixture f;
        Window t(f);
        t.w.generate();
        // The trigger makes the very first tax-income insert fail, so the posting cannot write
        // anything.
        f.app.exec(QStringLiteral("create trigger refuse before insert on TaxIncome "
                                  "begin select raise(abort, '磁盘已满'); end"));
        t.w.post();
        QCOMPARE(f.messages.boxes().size(), 1);
        QCOMPARE(f.messages.boxes().first().kind, Kind::Error);
        QVERIFY(f.messages.boxes().first().text.startsWith(QStringLiteral("过账失败！")));
        // No tax-income rows remain and all three wage rows are still drafts, so the whole posting
        // is undone together.
        QCOMPARE(f.count(QStringLiteral("select count(*) from TaxIncome")), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Wage where WageState = '草稿中'")),
                 3);
        const QModelIndex amount = t.model().index(0, t.column(QStringLiteral("基本工资")));
        // A failed posting leaves the cells editable, so the clerk can keep working.
        QVERIFY(t.model().flags(amount) & Qt::ItemIsEditable);
    }

    void anImportedMonthIsShownAndComputed()
    {
        PayrollWindowFixture f;
        Window t(f);
        // The wizard's work: 张三 and 李四's amounts written as the month's draft, uncomputed.
        t.w.hooks.importWageData = [&f](QWidget *) {
            const QString text = QStringLiteral("编号;基本工资;养老\nE01;3000;200\nE02;1000;\n");
            const auto table = ImportTextFile(text, SplitTextLines(text),
                                              {QStringLiteral(";"), QString(), 1}, f.messages);
            CountingProgress progress;
            if (!table || !ImportTableStore(f.db()).fill(*table)) {
                return std::optional<ImportedMonth>();
            }
            const auto rows = BuildImportRows(
                f.db(), f.messages,
                {{QStringLiteral("编号"), QStringLiteral("人员编号")},
                 {QStringLiteral("基本工资"), QStringLiteral("基本工资")},
                 {QStringLiteral("养老"), QStringLiteral("养老保险金")}});
            if (!rows || WriteWageImport(f.db(), f.messages, 2005, 3, *rows, progress) !=
                             ImportWriteResult::Written) {
                return std::optional<ImportedMonth>();
            }
            return std::optional<ImportedMonth>(ImportedMonth{2005, 3});
        };
        // After importing, the window opens the imported month and computes its rows. The results
        // match the figures worked by hand above: 175 and 10.
        t.w.importData();
        QVERIFY(f.messages.texts().isEmpty());
        QVERIFY(t.w.sheet().isOpen());
        QCOMPARE(t.w.sheet().period().year, 2005);
        QCOMPARE(t.w.sheet().period().month, 3);
        // Only the two imported employees appear, plus the totals row; the third employee is not
        // added.
        QCOMPARE(t.model().rowCount(), 3); // two rows and the totals
        const int zhang = t.rowOf(QStringLiteral("张三"));
        QCOMPARE(t.cell(zhang, QStringLiteral("纳税额")), QStringLiteral("175.00"));
        QCOMPARE(t.cell(zhang, QStringLiteral("实发工资")), QStringLiteral("2625.00"));
        QCOMPARE(t.cell(t.rowOf(QStringLiteral("李四")), QStringLiteral("纳税额")),
                 QStringLiteral("10.00"));
        QCOMPARE(PayrollFixture::wageAmount(f.db(), 2005, 3, QStringLiteral("E01"),
                                            QStringLiteral("纳税额")),
                 M("175"));
    }

    void browseClearImportAndExportSayWhatTheyDo()
    {
        PayrollWindowFixture f;
        Window t(f);
        int asked = 0;
        // The counter goes up on every call. The first call to get the browse title receives a
        // period with no wages, and any later call gets the generated month.
        t.w.hooks.selectPeriod = [&asked](const QString &title, QWidget *) {
            ++asked;
            if (title != QStringLiteral("工资浏览 - 选择年月")) {
                return std::optional<YearMonth>();
            }
            return std::optional<YearMonth>(asked == 1 ? YearMonth{2004, 1} : YearMonth{2005, 3});
        };
        // A cancelled import says nothing and changes nothing.
        t.w.hooks.importWageData = [](QWidget *) { return std::optional<ImportedMonth>(); };
        // Exporting with no open sheet reports that there is no data, and the cancelled import
        // adds no message.
        t.w.exportSheet();
        t.w.importData();
        t.w.browse();
        QCOMPARE(f.messages.texts().size(), 2);
        QCOMPARE(f.messages.texts().at(0), QStringLiteral("没有数据！"));
        QCOMPARE(f.messages.texts().at(1), QStringLiteral("2004年1月无工资数据！"));
        QVERIFY(!t.w.sheet().isOpen());

        t.w.generate();
        // Closes the sheet and empties the model, so the next browse has to reopen the draft from
        // the table.
        t.w.sheet().close();
        t.model().reload();
        t.w.browse(); // the draft of 2005-03 again, editable
        QCOMPARE(t.model().rowCount(), 4);
        QVERIFY(t.model().flags(t.model().index(0, t.column(QStringLiteral("基本工资")))) &
                Qt::ItemIsEditable);

        f.messages.clear();
        // Confirms the clear in advance; clearing the drafts then empties the model and deletes
        // every Wage row.
        f.messages.setNextAnswer(true);
        t.w.clearDrafts();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("您确认清除草稿中数据吗？")});
        QCOMPARE(t.model().rowCount(), 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Wage")), 0);
    }
};

// Creates the application and runs every slot of WageSheetWindowTest.
QTEST_MAIN(WageSheetWindowTest)
#include "WageSheetWindowTest.moc"
