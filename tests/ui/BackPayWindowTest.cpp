// The back-pay window on a pending sheet: its columns, typing, the whole-column change,
// deleting, finding, re-choosing months and the save question.

#include "BackPayUiFixture.h"

#include "backpay/BackPayGridModel.h"
#include "backpay/BackPaySheet.h"
#include "backpay/BackPayTexts.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using Kind = ScriptedMessageService::Kind;
using Boxes = QList<ScriptedMessageService::Box>;

namespace {

// Reads the grid's own text, so checks see formatted strings such as "300.00" rather than raw
// amounts.
QString cell(BackPayWindow &w, int row, const QString &column)
{
    return w.model()->grid().text(row, column);
}

// Columns the view hides are left out, so the list matches what the clerk sees, in model order.
QStringList shownColumns(BackPayWindow &w)
{
    QStringList names;
    for (int c = 0; c < w.model()->columnCount(); ++c) {
        if (!w.grid()->isColumnHidden(c)) {
            names << w.model()->headerData(c, Qt::Horizontal).toString();
        }
    }
    return names;
}

// Looks the column up by title, so tests do not depend on positions, which shift when the months
// are chosen again.
QModelIndex indexOf(BackPayWindow &w, int row, const QString &column)
{
    return w.model()->index(row, w.model()->grid().columnIndex(column));
}

} // namespace

class BackPayWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void showsTheSheetWithItsColumnsAndStatus()
    {
        BackPayUiFixture f;
        f.startSheet();
        auto w = f.window();
        // Watches the model through every change openSheet and the checks cause, and reports any
        // inconsistency as a QtTest failure.
        QAbstractItemModelTester tester(w->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(w->openSheet(false));
        QCOMPARE(w->objectName(), QStringLiteral("BackPayWindow"));
        QCOMPARE(w->windowTitle(), QStringLiteral("补发工资"));
        // The status names the sheet's own month, May, while the columns hold the back-paid months
        // March and April.
        QCOMPARE(w->statusLabel()->text(), QStringLiteral("补发工资：2005年5月"));
        QCOMPARE(shownColumns(*w),
                 (QStringList{"部门", "姓名", "员工编号", "2005年3月补发工资", "2005年4月补发工资",
                              "合计补发工资", "扣税", "实际补发"}));
        const int dept = w->model()->grid().columnIndex(QStringLiteral("部门"));
        const int total = w->model()->grid().columnIndex(QStringLiteral("合计补发工资"));
        QCOMPARE(w->grid()->columnWidth(dept), 60);
        QCOMPARE(w->grid()->columnWidth(total), 110);
        // Amount cells are right-aligned and their headers centered.
        QCOMPARE(w->model()->index(0, total).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(w->model()->headerData(total, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        QCOMPARE(w->model()->rowCount(), 2);
        // The total is 0.00 because no back pay has been typed yet.
        QCOMPARE(cell(*w, 0, QStringLiteral("合计补发工资")), QStringLiteral("0.00"));
        // Only the months' back pay can be typed into.
        QVERIFY(w->model()->flags(indexOf(*w, 0, QStringLiteral("2005年3月补发工资"))) &
                Qt::ItemIsEditable);
        QVERIFY(!(w->model()->flags(indexOf(*w, 0, QStringLiteral("扣税"))) & Qt::ItemIsEditable));
        QVERIFY(!(w->model()->flags(indexOf(*w, 0, QStringLiteral("姓名"))) & Qt::ItemIsEditable));
        // One entry for each month column the whole-column change can target; none is chosen at
        // first (see the 替换 test).
        QCOMPARE(w->columnBox()->count(), 2);
        // Setting the amount, rather than adding or subtracting, is checked by default.
        QVERIFY(w->setButton()->isChecked());
    }

    void typedBackPayIsStoredAndTaxedAtOnce()
    {
        BackPayUiFixture f;
        f.startSheet();
        auto w = f.window();
        w->show();
        QVERIFY(w->openSheet(true));
        // A freshly opened sheet counts as saved; the edit below clears that.
        QVERIFY(w->isSaved());
        // Typed through the cell's editor, as the clerk does.
        const QModelIndex march = indexOf(*w, 0, QStringLiteral("2005年3月补发工资"));
        w->grid()->setCurrentIndex(march);
        w->grid()->edit(march);
        auto *editor = w->grid()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        // The editor keeps only "300" of "3a00-": the letter and the minus sign are not accepted.
        QTest::keyClicks(editor, QStringLiteral("3a00-"));
        QCOMPARE(editor->text(), QStringLiteral("300"));
        w->calculate(); // " 计 算 " commits the edit first
        QCOMPARE(cell(*w, 0, QStringLiteral("2005年3月补发工资")), QStringLiteral("300.00"));
        QCOMPARE(cell(*w, 0, QStringLiteral("扣税")), QStringLiteral("25.00"));
        QCOMPARE(cell(*w, 0, QStringLiteral("实际补发")), QStringLiteral("275.00"));
        QVERIFY(!w->isSaved());
        // The typed amount is already in the database table before any save.
        QCOMPARE(BackPayFixture::sheetAmount(f.app.db(), QStringLiteral("A1"),
                                             QStringLiteral("2005年3月补发工资")),
                 M("300"));

        // setData as the view calls it: the row's tax follows without " 计 算 ".
        QVERIFY(w->model()->setData(indexOf(*w, 0, QStringLiteral("2005年4月补发工资")),
                                    QStringLiteral("100")));
        QCOMPARE(cell(*w, 0, QStringLiteral("扣税")), QStringLiteral("35.00"));
        // Ten digits before the point are refused and nothing changes.
        QVERIFY(!w->model()->setData(indexOf(*w, 0, QStringLiteral("2005年4月补发工资")),
                                     QStringLiteral("1234567890")));
        // A refused amount shows this box and leaves the cell at its old 100.00.
        QCOMPARE(f.messages.lastText(), QStringLiteral("输入金额太大！"));
        QCOMPARE(cell(*w, 0, QStringLiteral("2005年4月补发工资")), QStringLiteral("100.00"));
    }

    void wholeColumnChangesEveryRowAndNeverBelowZero()
    {
        BackPayUiFixture f;
        f.startSheet();
        auto w = f.window();
        QVERIFY(w->openSheet(true));
        w->amountEdit()->setText(QStringLiteral("80"));
        w->button(QStringLiteral("替换"))->click();
        // With no month chosen, 替换 only shows this box and changes nothing.
        QCOMPARE(f.messages.boxes(), (Boxes{{Kind::Info, QStringLiteral("请选择需修改列！")}}));

        w->columnBox()->setCurrentIndex(1);
        // Set mode writes 80 into every row of April and leaves March at 0.00.
        w->replaceColumn();
        QCOMPARE(cell(*w, 0, QStringLiteral("2005年4月补发工资")), QStringLiteral("80.00"));
        QCOMPARE(cell(*w, 1, QStringLiteral("2005年4月补发工资")), QStringLiteral("80.00"));
        QCOMPARE(cell(*w, 0, QStringLiteral("2005年3月补发工资")), QStringLiteral("0.00"));

        w->subtractButton()->setChecked(true);
        w->amountEdit()->setText(QStringLiteral("100"));
        // 80 − 100 would be −20; the cell stops at 0.00.
        w->replaceColumn();
        QCOMPARE(cell(*w, 0, QStringLiteral("2005年4月补发工资")), QStringLiteral("0.00"));

        w->addButton()->setChecked(true);
        w->amountEdit()->setText(QStringLiteral("12.5"));
        // Row 1 was brought to 0.00 by the subtraction above, so adding 12.5 gives 12.50.
        w->replaceColumn();
        QCOMPARE(cell(*w, 1, QStringLiteral("2005年4月补发工资")), QStringLiteral("12.50"));
        QVERIFY(!w->isSaved());

        // An empty amount does nothing at all.
        f.messages.clear();
        w->amountEdit()->clear();
        w->replaceColumn();
        QCOMPARE(cell(*w, 1, QStringLiteral("2005年4月补发工资")), QStringLiteral("12.50"));
        QVERIFY(f.messages.boxes().isEmpty());
    }

    void deletingAsksFirstAndFindingLocatesByCodeThenName()
    {
        BackPayUiFixture f;
        f.startSheet();
        auto w = f.window();
        QVERIFY(w->openSheet(true));
        w->findEdit()->setText(QStringLiteral("李"));
        // Return runs the same search as locate; "李" matches row 1's name, 李四.
        QTest::keyClick(w->findEdit(), Qt::Key_Return);
        QCOMPARE(w->grid()->currentIndex().row(), 1);
        w->findEdit()->setText(QStringLiteral("Z9"));
        // Z9 matches neither a code nor a name.
        w->locate();
        QCOMPARE(f.messages.lastText(), QStringLiteral("未找到相关信息！"));

        // Answering no leaves both rows.
        f.messages.setNextAnswer(false);
        w->deleteEmployee();
        QCOMPARE(w->model()->rowCount(), 2);
        // This time the question is confirmed and the current row, found above, goes.
        w->deleteEmployee(); // the current row: 李四
        QCOMPARE(f.messages.lastText(), QStringLiteral("您确认删除此员工的补发工资吗？"));
        QCOMPARE(w->model()->rowCount(), 1);
        QCOMPARE(cell(*w, 0, QStringLiteral("员工编号")), QStringLiteral("A1"));
        QVERIFY(!w->isSaved());
    }

    void addingStaffFillsTheirBasesAndLocatesThem()
    {
        BackPayUiFixture f;
        f.startSheet();
        auto w = f.window();
        QVERIFY(w->openSheet(true));
        f.dialogs.emps << RdEmployee{QStringLiteral("B1"), QStringLiteral("王五"),
                                     QStringLiteral("0002"), QStringLiteral("二部"),
                                     QStringLiteral("中方")};
        // The new row is made current, and the sheet table gets the employee's taxable wage for
        // April, 2100.
        w->addEmployee();
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(cell(*w, w->grid()->currentIndex().row(), QStringLiteral("员工编号")),
                 QStringLiteral("B1"));
        QCOMPARE(BackPayFixture::sheetAmount(f.app.db(), QStringLiteral("B1"),
                                             QStringLiteral("2005年4月应税工资")),
                 M("2100"));
        // Already there: found, nothing added.
        f.dialogs.emps << RdEmployee{QStringLiteral("A1"), {}, {}, {}, {}};
        // An employee already on the sheet only becomes the current row again.
        w->addEmployee();
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(cell(*w, w->grid()->currentIndex().row(), QStringLiteral("员工编号")),
                 QStringLiteral("A1"));

        f.dialogs.depts << QStringLiteral("0000");
        // Department 0000 adds no row; asked shows each dialog opened once, in the order called.
        w->addDepartment();
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(f.dialogs.asked, (QStringList{"emp", "emp", "dept"}));
    }

    void rechoosingMonthsDropsAndAddsColumns()
    {
        BackPayUiFixture f;
        f.startSheet();
        auto w = f.window();
        QVERIFY(w->openSheet(true));
        // The new months are April and May: March's column goes, April's stays and May's is added.
        f.dialogs.months << BackPayMonths{{2005, 4}, {2005, 5}};
        w->rechooseMonths();
        // The dialog gets the pay month and the current months, joined by a comma.
        QCOMPARE(f.dialogs.asked, QStringList{"months 2005年5月 2005年3月,2005年4月"});
        QCOMPARE(shownColumns(*w),
                 (QStringList{"部门", "姓名", "员工编号", "2005年4月补发工资", "2005年5月补发工资",
                              "合计补发工资", "扣税", "实际补发"}));
        QCOMPARE(w->columnBox()->itemText(1), QStringLiteral("2005年5月补发工资"));
    }

    void theBackPayMonthsShowTheirWholeTitles()
    {
        BackPayUiFixture f;
        BackPaySheet sheet(f.app.db(), f.rates, f.messages);
        // Started directly for December with March and December, so the widest month title,
        // "2005年12月补发工资", is on the sheet.
        QVERIFY(sheet.start({2005, 12}, {{2005, 3}, {2005, 12}}));
        auto w = f.window();
        w->show();
        QVERIFY(w->openSheet(true));
        const QTableView *grid = w->grid();
        const QFontMetrics header(grid->horizontalHeader()->font());
        for (const QString &title :
             {QStringLiteral("2005年12月补发工资"), QStringLiteral("2005年3月补发工资"),
              QStringLiteral("合计补发工资")}) {
            const int c = w->model()->grid().columnIndex(title);
            QVERIFY2(c >= 0, qPrintable(title));
            // Each column is wider than its header text, so no title is cut off.
            QVERIFY2(grid->columnWidth(c) > header.horizontalAdvance(title), qPrintable(title));
        }
        const int name = w->model()->grid().columnIndex(QStringLiteral("姓名"));
        // The name column fits a long Latin name.
        QVERIFY(grid->columnWidth(name) >
                QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("Christopher Johnson")));
    }

    void closingUnsavedAsksAndNoDiscardsTheBackPay()
    {
        BackPayUiFixture f;
        f.startSheet();
        // The window goes when it is closed (a function window of the main window).
        const auto closeOne = [&f](bool answer) {
            // release gives up the unique_ptr so that the window's own deletion is the only one;
            // the QPointer turns null once the window is gone.
            QPointer<BackPayWindow> w = f.window().release();
            QVERIFY(w->openSheet(false));
            f.messages.clear();
            f.messages.setNextAnswer(answer);
            w->close();
            // Deferred deletes happen only when these posted events are processed; without this
            // the window would still exist at the check below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(w.isNull());
        };
        // Yes keeps both rows in ReissueTemp.
        closeOne(true);
        QCOMPARE(f.messages.boxes(),
                 (Boxes{{Kind::Question, QStringLiteral("您确认保存当前数据吗?")}}));
        QCOMPARE(f.rows(QStringLiteral("select count(*) from ReissueTemp")), 2);

        // No discards them: ReissueTemp is left empty.
        closeOne(false);
        QCOMPARE(f.rows(QStringLiteral("select count(*) from ReissueTemp")), 0);

        // An empty sheet has nothing to lose: no question.
        closeOne(false);
        // After that discard the sheet is empty, so closing asks nothing.
        QVERIFY(f.messages.boxes().isEmpty());
    }
};

// Gives the test its main with the application object the widgets need; the moc include is there
// because the Q_OBJECT class is in this file.
QTEST_MAIN(BackPayWindowTest)
#include "BackPayWindowTest.moc"
