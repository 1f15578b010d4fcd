// 个人所得税扣缴申报表 and the e-filing workbook from the tax menu, on the hand-worked month
// (TodaysLawMonth: March 2026, posted the cumulative way): the month asked, the return in the
// preview on A3 landscape and shrunk onto A4, saved as PDF with the agent's 纳税人识别号, the
// workbook saved where the clerk says, the months that cannot be filed; and the menu entries.

#include "PdfReadBack.h"
#include "ShellFixture.h"
#include "TodaysLawMonth.h"
#include "WindowLook.h"
#include "XlsxReadBack.h"

#include "returns/ui/OpenWithholding2019.h"
#include "returns/ui/ReturnPreviewDialog.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SubsystemFunctions.h"
#include "widgets/PeriodDialog.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// Drops every whitespace character, so that the PDF's extracted text can be matched however the
// reader spaces or breaks it. For example, "第 1 页\n共 1 页" becomes "第1页共1页".
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// What the preview showed and did before the test closed it.
struct Seen
{
    QString title;
    // Starts as Custom and Portrait, with pages at zero, so a preview that was never reached fails
    // the comparisons against A3, Landscape, A4 and one page.
    QPageSize::PageSizeId paper = QPageSize::Custom;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize::PageSizeId shrunkPaper = QPageSize::Custom;
    int pages = 0;
    bool saved = false;
};

} // namespace

// Each test starts from a fresh hand-worked month, made in init and dropped in cleanup. The
// returns are opened through a ReturnContext whose file dialogs and period question are scripted.
class Withholding2019WindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TodaysLawMonth> m;
    ScriptedFileDialogs m_files;
    // This is the answer to the period question. Empty stands for the clerk cancelling the period
    // dialog.
    std::optional<ReturnPeriod> m_period;

    // The period callback captures this and reads m_period each time it is asked. A context built
    // earlier therefore still sees later changes, as when the period is reset before the second
    // call in the test of months that cannot be filed.
    ReturnContext context()
    {
        return {m->f.db(), m->f.messages(), m_files,
                [] {
                    return WithholdingAgent{QStringLiteral("北方机械有限公司"),
                                            QStringLiteral("110101"),
                                            QStringLiteral("91110105MA01ABCD2X")};
                },
                [this](QWidget *) { return m_period; }};
    }
    ScriptedMessageService &messages() { return m->f.messages(); }

private slots:
    void init()
    {
        m = std::make_unique<TodaysLawMonth>();
        messages().clear();
        m_files = ScriptedFileDialogs();
        // By default every test asks for March 2026, the hand-worked month.
        m_period = ReturnPeriod{2026, 3};
    }
    void cleanup() { m.reset(); }

    void theReturnOpensOnA3AndShrinksOntoA4()
    {
        // The name is given without an extension, and the saved file is looked for with ".pdf"
        // added.
        const QString pdf = m->f.app().dir() + QStringLiteral("申报表");
        m_files.setNextFileName(pdf);
        Seen seen;
        // The preview runs modally inside OpenWithholding2019, so this queued call runs from the
        // preview's own event loop and finds the preview as the active modal widget. Everything it
        // sees is recorded in seen and compared only after the call returns.
        QTimer::singleShot(0, this, [&] {
            auto *p = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(p);
            // Closed whatever fails below, so that a failure cannot leave the test waiting.
            const auto close = qScopeGuard([p] { p->reject(); });
            seen.title = p->windowTitle();
            seen.paper = p->printer()->pageLayout().pageSize().id();
            seen.orientation = p->printer()->pageLayout().orientation();
            // As the clerk sees it on a screen of 1280 × 900, the page as wide as the window.
            p->setWindowState(Qt::WindowNoState);
            p->resize(1280, 900);
            p->findChild<QPrintPreviewWidget *>()->fitToWidth();
            p->show();
            // Gives the shown window time to lay out and paint before the scroll bars are moved
            // and the look is taken.
            QTest::qWait(50);
            // The top of the page, where the form begins.
            for (QScrollBar *bar : p->findChildren<QScrollBar *>()) {
                bar->setValue(bar->minimum());
            }
            LookAt(p, QStringLiteral("return-2019-preview"));
            QAction *shrink = p->findChild<QAction *>(QStringLiteral("actShrinkToA4"));
            QVERIFY(shrink);
            // The shrink entry must sit on the preview's toolbar, not only be reachable by its
            // object name.
            QVERIFY(p->findChild<QToolBar *>()->actions().contains(shrink));
            QCOMPARE(shrink->text(), QStringLiteral("缩印到A4"));
            shrink->trigger();
            seen.shrunkPaper = p->printer()->pageLayout().pageSize().id();
            seen.pages = p->findChild<QPrintPreviewWidget *>()->pageCount();
            seen.saved = p->exportPdf();
            p->reject();
        });
        ReturnContext c = context();
        // Only here, after the preview has closed, are the recorded values checked. A failed check
        // inside the queued call would return from that call alone.
        QVERIFY(OpenWithholding2019(nullptr, c));
        QCOMPARE(seen.title, QStringLiteral("个人所得税扣缴申报表"));
        QCOMPARE(seen.paper, QPageSize::A3);
        QCOMPARE(seen.orientation, QPageLayout::Landscape);
        QCOMPARE(seen.shrunkPaper, QPageSize::A4);
        QCOMPARE(seen.pages, 1);
        QVERIFY(seen.saved);
        // What was saved is the shrunk form, with the agent and the month's lines.
        const QString path = pdf + QStringLiteral(".pdf");
        // A4 is 210 by 297 mm, so "297 x 210" means the saved page is A4 lying landscape.
        QCOMPARE(PdfPageSize(path), QStringLiteral("297 x 210"));
        // Only when this variable is set is a copy of the PDF kept for the screenshots. The old
        // copy is removed first because QFile::copy does not overwrite an existing file.
        const QString pictures = qEnvironmentVariable("CORVANE_SCREENSHOTS");
        if (!pictures.isEmpty()) {
            QFile::remove(pictures + QStringLiteral("/return-2019-a4.pdf"));
            QVERIFY(QFile::copy(path, pictures + QStringLiteral("/return-2019-a4.pdf")));
        }
        const QString text = squeezed(PdfRawText(path));
        QVERIFY2(text.contains(QStringLiteral("91110105MA01ABCD2X")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("税款所属期：2026年03月01日至2026年03月31日")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("张三")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("第1页共1页")), qPrintable(text));
        QVERIFY(messages().boxes().isEmpty());
    }

    void aMonthThatCannotBeFiledOnThisFormIsTold()
    {
        // July 2026 has no data on the hand-worked month, so the return reports this instead of
        // opening a preview.
        m_period = ReturnPeriod{2026, 7};
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *w = QApplication::activeModalWidget()) {
                shown = true;
                w->close();
            }
        });
        ReturnContext c = context();
        QVERIFY(OpenWithholding2019(nullptr, c));
        QCOMPARE(messages().lastText(), QStringLiteral("没有任何数据存在！"));
        // Runs the queued check now, so that shown tells whether any modal window was opened
        // during the call.
        QCoreApplication::processEvents(); // the look runs now, not in a later test
        QVERIFY(!shown);
        m_period.reset(); // the period dialog cancelled
        // With the period dialog cancelled, OpenWithholding2019 reports false and opens nothing.
        QVERIFY(!OpenWithholding2019(nullptr, c));
    }

    void theEFilingWorkbookIsSavedWhereTheClerkSays()
    {
        const QString path = m->f.app().dir() + QStringLiteral("三月申报");
        m_files.setNextFileName(path);
        ReturnContext c = context();
        QVERIFY(ExportEFiling(nullptr, c));
        const QString file = path + QStringLiteral(".xlsx");
        // The save dialog is asked exactly once, with the menu entry's wording as its title.
        QCOMPARE(m_files.asked, QStringList{QStringLiteral("导出扣缴申报数据")});
        QCOMPARE(XlsxSheetNames(file), (QStringList{QStringLiteral("正常工资薪金所得"),
                                                    QStringLiteral("全年一次性奖金收入")}));
        const XlsxSheet wages = ReadXlsxSheet(file, QStringLiteral("正常工资薪金所得"));
        QVERIFY2(wages.ok, qPrintable(wages.error));
        // Row 0 holds the headings, so row 1 is the first employee; only the first five columns
        // are compared.
        QCOMPARE(wages.rows.value(1).mid(0, 5),
                 (QStringList{"E1", "张三", "居民身份证", "11010519491231002X", "30000.00"}));
        // The expected message is built by the same function the export uses, from the full path
        // with ".xlsx".
        QCOMPARE(messages().lastText(), Withholding2019Ui::SavedMessage(file));
    }

    void theWorkbookIsNotAskedForWhenTheMonthHasNothingToFile()
    {
        m_period = ReturnPeriod{2026, 7};
        ReturnContext c = context();
        QVERIFY(!ExportEFiling(nullptr, c));
        QCOMPARE(messages().lastText(), QStringLiteral("没有任何数据存在！"));
        // No file name is asked for when there is nothing to file.
        QVERIFY(m_files.asked.isEmpty());
        // A file that cannot be written is reported.
        m_period = ReturnPeriod{2026, 3};
        // The folder does not exist, so writing the workbook fails and the failure message is
        // expected.
        m_files.setNextFileName(m->f.app().dir() + QStringLiteral("no/such/folder/a.xlsx"));
        QVERIFY(!ExportEFiling(nullptr, c));
        QCOMPARE(messages().lastText(), QStringLiteral("扣缴申报数据导出失败！"));
    }

    void theTaxMenuHasBothEntries()
    {
        ShellFixture shell;
        MainWindow w(shell.session, shell.files);
        w.setShutdownEnabled(false);
        WireSubsystemFunctions(w, shell.session);
        QStringList seen;
        // Records the title of whatever modal the entry opened, then cancels it. PeriodDialog is
        // rejected, so the entry stops at the period question.
        const auto answer = [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *period = qobject_cast<PeriodDialog *>(modal)) {
                seen << period->windowTitle();
                period->reject();
            } else if (modal) {
                seen << modal->windowTitle();
                modal->close();
            }
        };
        // Each entry gets its own queued answer before it is triggered. Both are expected to open
        // the period dialog first.
        for (const char *id : {"actReturn2019", "actEFiling"}) {
            QAction *entry = w.action(QString::fromLatin1(id));
            QVERIFY2(entry->isEnabled() && entry->isVisible(), id);
            QTimer::singleShot(0, this, answer);
            entry->trigger();
        }
        QCOMPARE(w.action(QStringLiteral("actReturn2019"))->text(),
                 QStringLiteral("《个人所得税扣缴申报表》（2019年起）"));
        QCOMPARE(w.action(QStringLiteral("actEFiling"))->text(),
                 QStringLiteral("导出扣缴申报数据"));
        QCOMPARE(seen, (QStringList{QStringLiteral("报表时期"), QStringLiteral("报表时期")}));
        // Cancelling the period question shows no message box.
        QVERIFY(shell.messages.boxes().isEmpty());
    }
};

QTEST_MAIN(Withholding2019WindowTest)
#include "Withholding2019WindowTest.moc"
