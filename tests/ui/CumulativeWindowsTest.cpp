// The windows of withholding under today's law: a sheet withheld the cumulative way with its
// columns and the bonus merged from the toolbar, the employee dialog's page of declared
// deductions, and the settings page of the tax method. Each is looked at (WindowLook.h).
//
// Figures worked by hand: 张三 earns 30,000, pays 4,500 into the funds and has declared 1,000
// for a child from January. January: 30000 - 5000 - 4500 - 1000 = 19500 x 3% = 585.
// With a bonus of 12,000 merged: 31500 x 3% = 945; on its own 12,000 x 3% = 360 more.

#include "CumulativeFixture.h"
#include "WindowLook.h"

#include "base/AppEnv.h"
#include "org/ui/AdditionalDeductionPage.h"
#include "org/ui/EmployeeDialog.h"
#include "payroll/CumulativeColumns.h"
#include "payroll/WageSheetModel.h"
#include "payroll/ui/WageSheetWindow.h"
#include "tax/TaxSettings.h"
#include "tax/ui/DeductionSettingsDialog.h"
#include "tax/ui/TaxCalculatorWindow.h"
#include "tax/ui/TaxMethodPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using Kind = ScriptedMessageService::Kind;

class CumulativeWindowsTest : public QObject
{
    Q_OBJECT

private:
    // Built afresh by init before every test slot and dropped by cleanup after it. Each test
    // therefore starts from the same two employees, the declared child deduction and the figures
    // set on period 1.
    std::unique_ptr<CumulativeFixture> f;
    // Handed to the wage sheet window, which takes a file opener; no test here reads it back.
    RecordingFileOpener opener;

    // Finds a column by scanning the model's horizontal header titles from the left. The first
    // match wins, and -1 means no column has that title.
    int column(const WageSheetModel &m, const QString &title) const
    {
        for (int c = 0; c < m.columnCount(); ++c) {
            if (m.headerData(c, Qt::Horizontal).toString() == title) {
                return c;
            }
        }
        return -1;
    }
    // Reads one cell as text by its column title, so the checks do not depend on where the model
    // places a column.
    QString cell(const WageSheetModel &m, int row, const QString &title) const
    {
        return m.data(m.index(row, column(m, title))).toString();
    }

private slots:
    // Qt Test runs this before each test slot. E1 gets 30000 basic pay, 4500 into 养老保险金 and the
    // 1000 child declaration. E2 is added with 外方 and gets only 20000, and below he is taxed as a
    // non-resident.
    void init()
    {
        f = std::make_unique<CumulativeFixture>(QDate(2026, 1, 20));
        f->addEmployee(QStringLiteral("E1"), QStringLiteral("张三"));
        f->addEmployee(QStringLiteral("E2"), QStringLiteral("John Smith"), QStringLiteral("外方"));
        f->declare(QStringLiteral("E1"), DeductionKind::ChildEducation, "1000", {2026, 1});
        // The sheet for period 1 must exist before set can write into its rows. Each set is
        // verified, so a value that does not land fails here rather than in the comparisons later.
        f->generate(1);
        QVERIFY(f->set(1, QStringLiteral("E1"), QStringLiteral("基本工资"), "30000"));
        QVERIFY(f->set(1, QStringLiteral("E1"), QStringLiteral("养老保险金"), "4500"));
        QVERIFY(f->set(1, QStringLiteral("E2"), QStringLiteral("基本工资"), "20000"));
    }
    void cleanup() { f.reset(); }

    void aCumulativeSheetShowsItsColumnsAndMergesABonus()
    {
        WageSheetWindow w(f->db(), f->rates(), f->messages(), opener, QStringLiteral("北方机械厂"));
        // Answers the period prompt with period 1, so browse opens the sheet generated in init
        // with no dialog to answer.
        w.hooks.selectPeriod = [](const QString &, QWidget *) {
            return std::optional<YearMonth>(YearMonth{2026, 1});
        };
        w.resize(1280, 420);
        w.browse();
        const WageSheetModel &m = *w.model();
        QVERIFY(m_sheetIsCumulative(w));
        // The eleven columns, under their titles, after the delivered result columns.
        const int first = column(m, QStringLiteral("累计收入"));
        QVERIFY(first > column(m, QStringLiteral("纳税额")));
        // Checks that the cumulative columns sit side by side in CumulativeColumnTitle order from
        // the first one, none of them hidden by the grid.
        for (int c = 0; c < kCumulativeColumnCount; ++c) {
            QCOMPARE(m.headerData(first + c, Qt::Horizontal).toString(), CumulativeColumnTitle(c));
            QVERIFY(!w.grid()->isColumnHidden(first + c));
        }
        // Sheet rows and model rows are matched through the wage id, since the model's row for an
        // employee need not be the sheet's index.
        const int zhang = m.rowOfWageId(w.sheet().row(w.sheet().findEmployee("E1")).wageId);
        const int john = m.rowOfWageId(w.sheet().row(w.sheet().findEmployee("E2")).wageId);
        QCOMPARE(cell(m, zhang, QStringLiteral("累计专项附加扣除")), QStringLiteral("1000.00"));
        // 30000 less 5000, 4500 and 1000 gives 19500; at 3% that is the 585 withheld in the next
        // check.
        QCOMPARE(cell(m, zhang, QStringLiteral("累计应纳税所得额")), QStringLiteral("19500.00"));
        QCOMPARE(cell(m, zhang, QStringLiteral("本期应预扣税额")), QStringLiteral("585.00"));
        // The non-resident has no year's figures: 20000 - 5000 = 15000, 20% less 1410.
        QCOMPARE(cell(m, john, QStringLiteral("累计收入")), QString());
        // 15000 x 20% = 3000, less 1410, gives 1590.
        QCOMPARE(cell(m, john, QStringLiteral("本期应预扣税额")), QStringLiteral("1590.00"));
        // The totals row adds the withholding of both, 585 + 1590 = 2175, while the rate column
        // stays blank there.
        QCOMPARE(cell(m, m.totalsRow(), QStringLiteral("本期应预扣税额")),
                 QStringLiteral("2175.00"));
        QCOMPARE(cell(m, m.totalsRow(), QStringLiteral("预扣率")), QString());

        // A bonus typed, then merged from the toolbar.
        w.showBonus();
        const int bonus = column(m, QStringLiteral("一次性奖金"));
        w.grid()->setCurrentIndex(m.index(zhang, bonus));
        QVERIFY(w.model()->setData(m.index(zhang, bonus), QStringLiteral("12000")));
        w.grid()->setCurrentIndex(m.index(john, bonus)); // leaving the row saves it
        // Before merging, 纳税额 already shows 945: 585 on the pay plus 12000 x 3% = 360 on the bonus
        // taxed apart.
        QCOMPARE(cell(m, zhang, QStringLiteral("纳税额")), QStringLiteral("945.00"));
        QAction *merge = w.action(QStringLiteral("奖金并入工资"));
        // The current cell is put back on 张三's bonus, so the merge action applies to his row. It
        // must be shown, enabled and unchecked while his bonus is not yet merged.
        w.grid()->setCurrentIndex(m.index(zhang, bonus));
        QVERIFY(merge->isVisible());
        QVERIFY(merge->isEnabled());
        QVERIFY(!merge->isChecked());
        merge->trigger();
        QVERIFY(merge->isChecked());
        // Merged, the bonus gives 31500 x 3% = 945, the same as taxed apart, because both stay at
        // 3%. The merge shows instead in 累计收入, which grows to 30000 + 12000 = 42000.
        QCOMPARE(cell(m, zhang, QStringLiteral("纳税额")), QStringLiteral("945.00"));
        QCOMPARE(cell(m, zhang, QStringLiteral("累计收入")), QStringLiteral("42000.00"));
        // Triggering again unmerges: the tax stays 945 and 累计收入 drops back to the pay alone.
        merge->trigger();
        QVERIFY(!merge->isChecked());
        QCOMPARE(cell(m, zhang, QStringLiteral("纳税额")), QStringLiteral("945.00"));
        QCOMPARE(cell(m, zhang, QStringLiteral("累计收入")), QStringLiteral("30000.00"));
        // No message box was raised anywhere in the browse, edit and merge steps.
        QVERIFY(f->messages().boxes().isEmpty());
        w.resize(1600, 420);
        // The grid scrolls by whole columns: start the view at 实发工资 (two hidden before it).
        w.grid()->horizontalScrollBar()->setValue(column(m, QStringLiteral("实发工资")) - 2);
        LookAt(&w, QStringLiteral("cumulative-sheet"));
        // Each cumulative header must be at least as wide as its title in the grid's font, so no
        // title is cut. The failure message names the column.
        for (int c = first; c < first + kCumulativeColumnCount; ++c) {
            const QString title = m.headerData(c, Qt::Horizontal).toString();
            QVERIFY2(w.grid()->horizontalHeader()->sectionSize(c) >=
                         w.grid()->fontMetrics().horizontalAdvance(title),
                     qPrintable(title));
        }
    }

    void theEmployeeDialogKeepsHisDeclarations()
    {
        // E2 was added with 外方, so the dialog opens him as 非居民个人 and with no declarations yet.
        EmployeeDialog d(f->db(), f->messages());
        QVERIFY(d.openForModify(QStringLiteral("E2")));
        QCOMPARE(d.statusCombo()->currentText(), QStringLiteral("非居民个人"));
        AdditionalDeductionPage *page = d.deductionPage();
        d.pages()->setCurrentWidget(page);
        QCOMPARE(page->grid()->rowCount(), 0);
        page->kindBox()->setCurrentText(QStringLiteral("住房租金"));
        page->amountEdit()->setText(QStringLiteral("1500"));
        page->fromEdit()->setDate(QDate(2026, 1, 1));
        // The new row shows the kind in its first column and the amount to two decimal places in
        // the second.
        page->addButton()->click();
        QCOMPARE(page->grid()->rowCount(), 1);
        QCOMPARE(page->grid()->item(0, 0)->text(), QStringLiteral("住房租金"));
        QCOMPARE(page->grid()->item(0, 1)->text(), QStringLiteral("1500.00"));
        // The loan in the same months is refused, naming the rule.
        page->kindBox()->setCurrentText(QStringLiteral("住房贷款利息"));
        page->amountEdit()->setText(QStringLiteral("1000"));
        page->addButton()->click();
        // The refusal names the first month where the two kinds overlap, and no row is added.
        QCOMPARE(f->messages().lastText(),
                 QStringLiteral("住房贷款利息和住房租金不能在同一月份扣除（2026-01）！"));
        QCOMPARE(page->grid()->rowCount(), 1);
        // The rent ends in June: the loan from July is fine.
        page->grid()->selectRow(0);
        QCOMPARE(page->kindBox()->currentText(), QStringLiteral("住房租金"));
        page->hasEndBox()->setChecked(true);
        page->toEdit()->setDate(QDate(2026, 6, 1));
        page->changeButton()->click();
        // The fourth column shows the end as year and month only.
        QCOMPARE(page->grid()->item(0, 3)->text(), QStringLiteral("2026-06"));
        page->kindBox()->setCurrentText(QStringLiteral("住房贷款利息"));
        page->amountEdit()->setText(QStringLiteral("1000"));
        page->fromEdit()->setDate(QDate(2026, 7, 1));
        // The end box is cleared, so the loan runs open-ended from July, after the rent stops. The
        // add is accepted and the grid holds two rows.
        page->hasEndBox()->setChecked(false);
        page->addButton()->click();
        QCOMPARE(page->grid()->rowCount(), 2);
        page->yearBox()->setValue(2026);
        page->fullYearBox()->click();
        QVERIFY(page->fullYearBox()->isChecked());
        LookAt(&d, QStringLiteral("employee-deductions"));
        // Deleting asks first.
        page->grid()->selectRow(1);
        // The answer is set before the click. The count query then checks that the row also left
        // the SpecialDeduction table, not just the grid.
        f->messages().setNextAnswer(true);
        page->deleteButton()->click();
        QCOMPARE(page->grid()->rowCount(), 1);
        QCOMPARE(
            f->app()
                .scalar(QStringLiteral("select count(*) from SpecialDeduction where EmpId = 'E2'"))
                .toInt(),
            1);
        // The status is his own field: a foreigner can be a resident.
        d.pages()->setCurrentIndex(0);
        d.statusCombo()->setCurrentText(QStringLiteral("居民个人"));
        // pressOk saves, and the query confirms TaxStatus was written as chosen even though his
        // type is still 外方.
        QVERIFY(d.pressOk());
        QCOMPARE(f->app()
                     .scalar(QStringLiteral("select TaxStatus from Employee where EmpID = 'E2'"))
                     .toString(),
                 QStringLiteral("居民个人"));
    }

    void theIdTypeIsTheEmployeesOwnOrFollowsHisNumber()
    {
        // Reads E1's stored IDType afresh on each call.
        const auto stored = [&] {
            return f->app()
                .scalar(QStringLiteral("select IDType from Employee where EmpID = 'E1'"))
                .toString();
        };
        {
            EmployeeDialog d(f->db(), f->messages());
            QVERIFY(d.openForModify(QStringLiteral("E1")));
            // E1 opens on 按证件号码 in a list of nine entries. Picking a listed type and saving stores
            // its text as shown.
            QCOMPARE(d.idTypeCombo()->currentText(), QStringLiteral("按证件号码"));
            QCOMPARE(d.idTypeCombo()->count(), 9);
            d.idTypeCombo()->setCurrentText(QStringLiteral("港澳居民来往内地通行证"));
            QVERIFY(d.pressOk());
        }
        QCOMPARE(stored(), QStringLiteral("港澳居民来往内地通行证"));
        // A type this program does not list, written by another one, is shown and kept.
        f->app().exec(QStringLiteral("update Employee set IDType = '军官证' where EmpID = 'E1'"));
        {
            EmployeeDialog d(f->db(), f->messages());
            QVERIFY(d.openForModify(QStringLiteral("E1")));
            // A value outside the list is still shown as the current text, and saving without
            // touching it writes it back unchanged.
            QCOMPARE(d.idTypeCombo()->currentText(), QStringLiteral("军官证"));
            QVERIFY(d.pressOk());
            QCOMPARE(stored(), QStringLiteral("军官证"));
            // The same dialog is reopened for E1. Choosing the first entry and saving clears the
            // column, as the null check after the block shows.
            QVERIFY(d.openForModify(QStringLiteral("E1")));
            d.idTypeCombo()->setCurrentIndex(0);
            QVERIFY(d.pressOk());
        }
        QVERIFY(f->app()
                    .scalar(QStringLiteral("select IDType from Employee where EmpID = 'E1'"))
                    .isNull());
    }

    void aNewEmployeeHasHisDeductionsOnceSaved()
    {
        EmployeeDialog d(f->db(), f->messages());
        d.openForAdd(QStringLiteral("0001"));
        // Adding a declaration stays disabled for an employee not yet saved.
        QVERIFY(!d.deductionPage()->addButton()->isEnabled());
        QCOMPARE(d.statusCombo()->currentText(), QStringLiteral("居民个人"));
        // Choosing 外方 switches the status from 居民个人 to 非居民个人. The earlier test shows that an
        // existing employee's status can still be set by hand.
        d.typeCombo()->setCurrentText(QStringLiteral("外方"));
        QCOMPARE(d.statusCombo()->currentText(), QStringLiteral("非居民个人"));
    }

    void theSettingsPageChangesTheMethodOnlyWithoutADraft()
    {
        // The dialog works on this copy of the rates, and the checks at the end read the new base
        // from it.
        TaxRates rates = f->rates();
        DeductionSettingsDialog d(f->db(), rates, f->messages());
        TaxMethodPage *page = d.methodPage();
        d.pages()->setCurrentWidget(page);
        QCOMPARE(d.heading()->text(), QStringLiteral("计税办法"));
        QCOMPARE(page->methodBox()->currentText(), QStringLiteral("累计预扣法（2019年起）"));
        QCOMPARE(page->baseEdit()->text(), QStringLiteral("5000.00"));
        QCOMPARE(page->bonusUntilEdit()->date(), QDate(2027, 12, 31));
        QCOMPARE(page->table()->rowCount(), 7);
        QCOMPARE(page->table()->item(1, 1)->text(), QStringLiteral("不超过144000元"));
        QCOMPARE(page->table()->item(6, 3)->text(), QStringLiteral("181920.00"));
        QVERIFY(page->table()->editTriggers() == QAbstractItemView::NoEditTriggers);
        // Switching the table box shows another table in the same grid, with different band text
        // in row 6.
        page->tableBox()->setCurrentIndex(1);
        QCOMPARE(page->table()->item(6, 1)->text(), QStringLiteral("超过80000元的部分"));
        LookAt(&d, QStringLiteral("settings-tax-method"));

        // January is a draft: neither the deduction nor the method may change.
        page->methodBox()->setCurrentIndex(0);
        page->baseEdit()->setText(QStringLiteral("6000"));
        d.save();
        // The save is refused with the deduction message first, and rates keeps 5000.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(
            f->messages().lastText(),
            QStringLiteral("已有草稿中的工资数据，不能修改扣除费用！请先过账或清除草稿数据。"));
        QCOMPARE(rates.annual().baseMoney(), Money::fromYuan(5000));
        // With the base put back, only the method change is left. It is refused with its own
        // message, and the stored method stays Cumulative.
        page->baseEdit()->setText(QStringLiteral("5000"));
        d.save();
        QCOMPARE(f->messages().lastText(), QStringLiteral("已有草稿中数据，请先清除草稿数据！"));
        QCOMPARE(TaxSettingsStore(f->db()).method(), TaxMethod::Cumulative);
        // Once January is posted both go through, and the tables carrying the deduction are
        // read again.
        QVERIFY(f->post(1));
        page->baseEdit()->setText(QStringLiteral("6000"));
        d.save();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(TaxSettingsStore(f->db()).method(), TaxMethod::Monthly);
        QCOMPARE(rates.annual().baseMoney(), Money::fromYuan(6000));
        QCOMPARE(rates.monthly().baseMoney(), Money::fromYuan(6000));
    }

    void theCalculatorWorksByTheMethod()
    {
        // Opened for the cumulative method, it shows resident status, a 5000 deduction and the
        // annual bonus as the last income type.
        TaxCalculatorWindow w(f->rates(), f->messages(), TaxMethod::Cumulative);
        QCOMPARE(w.chineseBox()->text(), QStringLiteral("居民个人"));
        QCOMPARE(w.deductionEdit()->text(), QStringLiteral("5000"));
        QCOMPARE(w.incomeTypes()->item(w.incomeTypes()->count() - 1)->text(),
                 QStringLiteral("全年一次性奖金"));
        w.amountEdit()->setText(QStringLiteral("30000"));
        w.calculate();
        QCOMPARE(w.taxEdit()->text(), QStringLiteral("750")); // 25000 x 3%
        // Picking the bonus hides the deduction field while the status box stays visible.
        w.incomeTypes()->setCurrentRow(w.incomeTypes()->count() - 1);
        QVERIFY(w.chineseBox()->isVisibleTo(&w));
        QVERIFY(!w.deductionEdit()->isVisibleTo(&w));
        w.amountEdit()->setText(QStringLiteral("36001"));
        w.calculate();
        // 3390.1 equals 36001 x 10% less 210.
        QCOMPARE(w.taxEdit()->text(), QStringLiteral("3390.1"));
    }

private:
    // Reads the sheet's isCumulative flag for the check right after browse.
    bool m_sheetIsCumulative(WageSheetWindow &w) { return w.sheet().isCumulative(); }
};

QTEST_MAIN(CumulativeWindowsTest)
#include "CumulativeWindowsTest.moc"
