// "打印工资条" as the clerk uses it on the hand-worked month (TodaysLawMonth: March 2026, 张三
// and John paid, posted): month and scope chosen, the slips in the program's preview, printed,
// saved as PDF and as a workbook read back by other programs; the refusals; and the two ways
// in, from the wage window (its month) and from the main window's menu.
//
// 张三's March, worked by hand: 30,000 and a bonus of 36,000 = 66,000; pension 4,500; tax 1,680
// on the wages and 1,080 on the bonus, 2,760; net 66,000 − 4,500 − 2,760 = 58,740.

#include "PdfReadBack.h"
#include "ShellFixture.h"
#include "TodaysLawMonth.h"
#include "WindowLook.h"
#include "XlsxReadBack.h"

#include "base/AppEnv.h"
#include "payroll/ui/WageSheetWindow.h"
#include "payslips/PayslipForm.h"
#include "payslips/ui/PayslipDialog.h"
#include "returns/ui/ReturnPreviewDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SubsystemFunctions.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Passed to every dialog. It also forms the start of the preview title checked below.
const QString kCompany = QStringLiteral("北方机械有限公司");

// Removes every whitespace character, so PDF text can be matched however the extraction splits or
// spaces it.
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace

class PayslipDialogTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and freed by cleanup, so each case starts from the same hand-worked month.
    std::unique_ptr<TodaysLawMonth> m;
    // Answers the dialog's file prompts with the name set beforehand and records the title of each
    // prompt in asked.
    ScriptedFileDialogs m_files;

    // Each call builds a new dialog on the fixture's database, rates and messages, with the test's
    // file dialogs. The month defaults to March 2026.
    std::unique_ptr<PayslipDialog> dialog(YearMonth month = {2026, 3})
    {
        return std::make_unique<PayslipDialog>(m->f.db(), m->f.rates(), m->f.messages(), m_files,
                                               kCompany, month);
    }
    ScriptedMessageService &messages() { return m->f.messages(); }

private slots:
    void init()
    {
        m = std::make_unique<TodaysLawMonth>();
        // Cleared after the month is built, so any box raised during setup is not counted.
        messages().clear();
        m_files = ScriptedFileDialogs();
    }
    void cleanup() { m.reset(); }

    void theMonthsSlipsOpenInTheProgramsPreview()
    {
        auto d = dialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("打印工资条"));
        QCOMPARE(d->yearBox()->value(), 2026);
        QCOMPARE(d->monthBox()->currentText(), QStringLiteral("3"));
        QVERIFY(d->everyoneButton()->isChecked());
        QVERIFY(!d->deptBox()->isEnabled());
        QVERIFY(!d->employeeEdit()->isEnabled());
        LookAt(d.get(), QStringLiteral("payslip-dialog"));
        QString title;
        int pages = 0;
        // The preview is modal and blocks inside the click below. This zero-delay callback runs
        // from the preview's own event loop, finds it as the active modal widget and records what
        // it needs.
        QTimer::singleShot(0, this, [&] {
            auto *p = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(p);
            // Closed whatever fails below, so that a failure cannot leave the test waiting.
            const auto close = qScopeGuard([p] { p->reject(); });
            title = p->windowTitle();
            pages = p->findChild<QPrintPreviewWidget *>()->pageCount();
            // The slips are laid out on a portrait page.
            QCOMPARE(p->printer()->pageLayout().orientation(), QPageLayout::Portrait);
            // As the clerk sees it on a screen of 1280 × 900, the page as wide as the window.
            p->setWindowState(Qt::WindowNoState);
            p->resize(1280, 900);
            p->findChild<QPrintPreviewWidget *>()->fitToWidth();
            p->show();
            QTest::qWait(50);
            // The top of the page, where the form begins.
            for (QScrollBar *bar : p->findChildren<QScrollBar *>()) {
                bar->setValue(bar->minimum());
            }
            LookAt(p, QStringLiteral("payslip-preview"));
            p->reject();
        });
        d->button(QStringLiteral("预览(&V)"))->click();
        // The title is the company name followed by the year and month of the slips.
        QCOMPARE(title, QStringLiteral("北方机械有限公司 2026年3月工资条"));
        QCOMPARE(pages, 1); // two strips
        QVERIFY(messages().boxes().isEmpty());
    }

    void aDepartmentOrOneEmployeeIsPrinted()
    {
        auto d = dialog();
        int slips = -1;
        QString printed;
        // Printing is replaced by a capture of the form. The dynamic_cast throws std::bad_cast if
        // the dialog passes any other kind of form. Returning true reports the print as done.
        d->hooks.print = [&](const ReturnForm &form, QWidget *) {
            const auto &set = dynamic_cast<const PayslipForm &>(form).set();
            slips = int(set.slips.size());
            printed = set.slips.empty() ? QString() : set.slips.front().empName;
            return true;
        };
        d->deptButton()->click();
        QVERIFY(d->deptBox()->isEnabled());
        // The department scope opens on 0001 技术部, which holds both paid people.
        QCOMPARE(d->deptBox()->currentText(), QStringLiteral("0001 技术部"));
        d->button(QStringLiteral("打印(&P)"))->click();
        QCOMPARE(slips, 2);

        d->employeeButton()->click();
        QVERIFY(!d->deptBox()->isEnabled());
        // The code is typed in lower case and still finds E2, so the lookup ignores case.
        QTest::keyClicks(d->employeeEdit(), QStringLiteral("e2"));
        d->button(QStringLiteral("打印(&P)"))->click();
        QCOMPARE(slips, 1);
        QCOMPARE(printed, QStringLiteral("John"));
        QVERIFY(messages().boxes().isEmpty());
    }

    void whatCannotBePrintedIsToldAndNothingIsShown()
    {
        auto d = dialog();
        bool shown = false;
        d->hooks.preview = [&](const ReturnForm &, QWidget *) { shown = true; };
        d->employeeButton()->click();
        // Each refusal returns false and names its reason. The preview hook never runs.
        QVERIFY(!d->preview()); // no code typed
        QCOMPARE(messages().lastText(), QStringLiteral("请输入员工编号！"));
        QTest::keyClicks(d->employeeEdit(), QStringLiteral("E3")); // not on March's sheet
        QVERIFY(!d->preview());
        QCOMPARE(messages().lastText(), QStringLiteral("本月工资表中没有这个员工！"));
        d->everyoneButton()->click();
        // Index 4 is May, which has no wages.
        d->monthBox()->setCurrentIndex(4);
        QVERIFY(!d->preview());
        QCOMPARE(messages().lastText(), QStringLiteral("2026年5月无工资数据！"));
        QVERIFY(!shown);
        // Nothing asked for a file either.
        QVERIFY(!d->savePdf());
        QVERIFY(m_files.asked.isEmpty());
    }

    void theSlipsAreSavedAsPdfAndAsAWorkbook()
    {
        auto d = dialog();
        // The name is given without an extension, and the saved file gets .pdf added.
        const QString pdf = m->f.app().dir() + QStringLiteral("三月工资条");
        m_files.setNextFileName(pdf);
        d->button(QStringLiteral("保存PDF"))->click();
        QVERIFY(QFile::exists(pdf + QStringLiteral(".pdf")));
        const QString text = squeezed(PdfRawText(pdf + QStringLiteral(".pdf")));
        QVERIFY2(text.contains(QStringLiteral("工号：E1姓名：张三部门：技术部")), qPrintable(text));
        // The net pay 58740.00 matches the hand-worked figure for 张三.
        QVERIFY2(text.contains(QStringLiteral("实发工资58740.00")), qPrintable(text));

        const QString xlsx = m->f.app().dir() + QStringLiteral("slips.xlsx");
        m_files.setNextFileName(xlsx);
        d->employeeButton()->click();
        QTest::keyClicks(d->employeeEdit(), QStringLiteral("E1"));
        d->button(QStringLiteral("保存Excel"))->click();
        // The sheet is looked up by a name built from the year and month.
        const XlsxSheet sheet = ReadXlsxSheet(xlsx, QStringLiteral("2026年3月工资条"));
        QVERIFY2(sheet.ok, qPrintable(sheet.error));
        QCOMPARE(sheet.rows.size(), 3); // the heading, the titles, 张三
        QCOMPARE(sheet.rows[1].mid(0, 4), (QStringList{"工号", "姓名", "部门", "基本工资"}));
        QCOMPARE(sheet.rows[2].mid(0, 4), (QStringList{"E1", "张三", "技术部", "30000.00"}));
        // Column 8 holds the net pay, the same 58740.00 as in the PDF.
        QCOMPARE(sheet.rows[2].value(8), QStringLiteral("58740.00")); // 实发工资
        // The prompts were made in this order, one for each save, with the button's text as title.
        QCOMPARE(m_files.asked, (QStringList{"保存PDF", "保存Excel"}));
        QVERIFY(messages().boxes().isEmpty());
    }

    void aFileThatCannotBeWrittenIsReported()
    {
        auto d = dialog();
        m_files.setNextFileName(m->f.app().dir() + QStringLiteral("no/such/folder/slips.pdf"));
        // A folder that does not exist makes the write fail, and each format reports it with its
        // own message.
        QVERIFY(!d->savePdf());
        QCOMPARE(messages().lastText(), QStringLiteral("PDF文件保存失败！"));
        m_files.setNextFileName(m->f.app().dir() + QStringLiteral("no/such/folder/slips.xlsx"));
        QVERIFY(!d->saveExcel());
        QCOMPARE(messages().lastText(), QStringLiteral("工资条保存失败！"));
    }

    void theWageWindowOpensItForTheMonthItShows()
    {
        RecordingFileOpener opener;
        WageSheetWindow w(m->f.db(), m->f.rates(), messages(), opener, kCompany);
        // Browsing is pinned to March 2026, and the payslip hook records the month the window
        // passes on instead of opening the dialog.
        w.hooks.selectPeriod = [](const QString &, QWidget *) {
            return std::optional<YearMonth>(YearMonth{2026, 3});
        };
        std::optional<YearMonth> asked;
        w.hooks.printPayslips = [&](YearMonth month, QWidget *) { asked = month; };
        w.browse();
        w.action(QStringLiteral("打印工资条"))->trigger();
        QVERIFY(asked.has_value());
        // The action hands on the month the window is browsing.
        QCOMPARE(*asked, (YearMonth{2026, 3}));
    }

    void theMenuEntryOpensTheDialogOnTodaysMonth()
    {
        ShellFixture shell;
        MainWindow w(shell.session, shell.files);
        // Shutdown is disabled so that the main window does not end the test run.
        w.setShutdownEnabled(false);
        WireSubsystemFunctions(w, shell.session);
        QAction *entry = w.action(QStringLiteral("actPayslips"));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("打印工资条"));
        QString seen;
        // The dialog runs modally inside trigger. This callback reads its year and month from the
        // dialog's event loop and rejects it so trigger returns.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<PayslipDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Closed whatever fails below, so that a failure cannot leave the test waiting.
            const auto close = qScopeGuard([d] { d->reject(); });
            seen = QStringLiteral("%1-%2")
                       .arg(d->yearBox()->value())
                       .arg(d->monthBox()->currentText());
            d->reject();
        });
        entry->trigger();
        const QDate today = Today();
        // The menu opens on the year and month of Today().
        QCOMPARE(seen, QStringLiteral("%1-%2").arg(today.year()).arg(today.month()));
    }
};

// QTEST_MAIN supplies main with an application object and runs every slot. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(PayslipDialogTest)
#include "PayslipDialogTest.moc"
