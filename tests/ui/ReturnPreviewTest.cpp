/*
 * Drives the return preview dialog end to end on a fresh TestApp per test: each test fills, alters
 * or drops the TaxIncome ledger, schedules a zero-delay timer, then calls OpenReturn or
 * OpenBlankReturn. That call blocks inside the modal preview until the timer's lambda reads or
 * acts on the dialog and rejects it. context() hands the code under test the app's database, the
 * scripted message and file-dialog services, a fixed withholding agent and a period callback that
 * counts its calls. Results leave the lambdas through shared_ptr state, because the assertions
 * after the call can only read what the lambda stored before closing the dialog.
 */
#include "TestApp.h"

#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "returns/ui/OpenReturn.h"
#include "returns/ui/ReturnPreviewDialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

using Kind = ScriptedMessageService::Kind;
using Box = ScriptedMessageService::Box;

// What the preview showed before the test closed it.
struct Seen
{
    // Set only after the lambda found a ReturnPreviewDialog, so it stays false when no preview
    // opened and the later check fails.
    bool shown = false;
    QString title;
    // Page count read from the dialog's QPrintPreviewWidget child.
    int pages = 0;
    // Whether the dialog's toolbar carries the dialog's own export-PDF action.
    bool hasExport = false;
};

class ReturnPreviewTest : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and destroyed in cleanup, so each test starts on its own database.
    std::unique_ptr<TestApp> m_app;
    // Records message boxes instead of showing them; tests compare its boxes() list.
    ScriptedMessageService m_messages;
    // Returns the name given to setNextFileName and logs each dialog title in asked.
    ScriptedFileDialogs m_files;
    // Answer the period prompt gives; an empty optional acts as a cancelled prompt.
    std::optional<ReturnPeriod> m_period;
    // Counts calls of the period callback; blank forms are expected to never ask.
    int m_asked = 0;

    // The period lambda captures this, so it sees changes to m_period made after the context is
    // built, up to the moment it is called.
    ReturnContext context()
    {
        return {m_app->db(), m_messages, m_files,
                [] {
                    return WithholdingAgent{QStringLiteral("北方机械厂"), QStringLiteral("110101")};
                },
                [this](QWidget *) {
                    ++m_asked;
                    return m_period;
                }};
    }

    // Inserts count identical ledger rows for the same year and month that init puts in m_period;
    // EmpId is the index and the card number is the index padded to eight digits after 1101, e.g.
    // i = 7 gives 110100000007.
    void addTaxedRows(int count)
    {
        // All inserts run in one transaction and commit together, which matters for the 2000-row
        // test.
        m_app->exec(QStringLiteral("begin"));
        for (int i = 0; i < count; ++i) {
            m_app->exec(
                QStringLiteral("insert into TaxIncome (TaxYear, TaxMonth, TaxType, EmpId, EmpName, "
                               "EmpCardNo, EmpType, Income, TaxIncome, TaxRate, TaxMoney) values "
                               "(2005, 9, '工资所得税', ?, '职员', ?, '中方', 10000000, 10000000, "
                               "1000, 1000000)"),
                {QString::number(i), QStringLiteral("1101%1").arg(i, 8, 10, QLatin1Char('0'))});
        }
        m_app->exec(QStringLiteral("commit"));
    }

private slots:
    // Runs before every test: a new app and database, no recorded boxes, a period prompt that
    // answers with the ledger's month, and the ask counter at zero.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_messages.clear();
        m_period = ReturnPeriod{2005, 9};
        m_asked = 0;
    }
    void cleanup() { m_app.reset(); }

    void theReportOfTheMonthOpensInThePreview()
    {
        addTaxedRows(2);
        auto seen = std::make_shared<Seen>();
        // A zero-delay single shot only fires once an event loop runs, which is inside the modal
        // dialog OpenReturn opens; rejecting it there lets OpenReturn return.
        QTimer::singleShot(0, this, [seen] {
            auto *d = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            seen->shown = true;
            seen->title = d->windowTitle();
            seen->pages = d->findChild<QPrintPreviewWidget *>()->pageCount();
            seen->hasExport = d->findChild<QToolBar *>()->actions().contains(d->exportPdfAction());
            d->reject();
        });
        ReturnContext c = context();
        QVERIFY(OpenReturn(nullptr, c, ReturnKind::Withholding, false));
        // The period is asked exactly once before the preview opens.
        QCOMPARE(m_asked, 1);
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("代扣代缴个人所得税报告表"));
        QCOMPARE(seen->pages, 2); // 18 rows, then the last row with the closing block
        QVERIFY(seen->hasExport);
        // No box at all: two rows are neither empty nor large enough to warn.
        QVERIFY(m_messages.boxes().isEmpty());
    }

    void thePreviewSavesThePdfWhereTheUserSays()
    {
        addTaxedRows(2);
        // Name without extension; the check below expects the export to add .pdf.
        const QString path = m_app->dir() + QStringLiteral("明细表");
        m_files.setNextFileName(path);
        auto written = std::make_shared<bool>(false);
        QTimer::singleShot(0, this, [written] {
            auto *d = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            *written = d->exportPdf();
            d->reject();
        });
        ReturnContext c = context();
        QVERIFY(OpenReturn(nullptr, c, ReturnKind::PaymentDetail, false));
        QVERIFY(*written);
        QVERIFY(QFile::exists(path + QStringLiteral(".pdf")));
        // The file dialog was opened exactly once, with the export title.
        QCOMPARE(m_files.asked, QStringList{QStringLiteral("导出PDF")});
    }

    void printingToAPdfFileReadsBackAsPrinted()
    {
        addTaxedRows(2);
        // Row 0 gets a name and an 18-character card number ending in X, so the printed text can
        // be searched for both.
        m_app->exec(QStringLiteral("update TaxIncome set EmpName = '王人工', "
                                   "EmpCardNo = '11010519491231002X' where EmpId = '0'"));
        const QString path = m_app->dir() + QStringLiteral("printed.pdf");
        QTimer::singleShot(0, this, [path] {
            auto *d = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // What the preview's print button does once the print dialog chose a file.
            emit d->paintRequested(&printer);
            d->reject();
        });
        ReturnContext c = context();
        QVERIFY(OpenReturn(nullptr, c, ReturnKind::Withholding, false));
        QProcess text;
        // An external PDF-to-text tool writes the text to stdout because of the "-" argument; it
        // has to be on PATH.
        text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // Waits up to 30 seconds for the tool.
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // On failure the whole printed text is shown as the message.
        QVERIFY2(printed.contains(QStringLiteral("代扣代缴个人所得税报告表")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("王人工")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("11010519491231002X")), qPrintable(printed));
        QVERIFY(m_messages.boxes().isEmpty());
    }

    void aFailedPdfIsReported()
    {
        // A folder that doesn't exist makes the PDF write fail.
        m_files.setNextFileName(m_app->dir() + QStringLiteral("no/such/folder/x.pdf"));
        QTimer::singleShot(0, this, [] {
            auto *d = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // exportPdf returns false, and one error box is expected afterwards.
            QVERIFY(!d->exportPdf());
            d->reject();
        });
        ReturnContext c = context();
        // No ledger rows are needed: the blank form opens without asking for a period.
        OpenBlankReturn(nullptr, c, ReturnKind::Withholding);
        QCOMPARE(m_messages.boxes(),
                 (QList<Box>{{Kind::Error, QStringLiteral("PDF文件保存失败！")}}));
    }

    void aCancelledPeriodShowsNothing()
    {
        // Cancelled period prompt: OpenReturn returns false and shows no box.
        m_period.reset();
        ReturnContext c = context();
        QVERIFY(!OpenReturn(nullptr, c, ReturnKind::Withholding, true));
        QVERIFY(m_messages.boxes().isEmpty());
    }

    void anUnreadableLedgerIsNoData()
    {
        // With the ledger table gone the query fails, and the test expects that to be treated like
        // an empty ledger: an info box, true returned and no preview left open.
        m_app->exec(QStringLiteral("drop table TaxIncome"));
        ReturnContext c = context();
        QVERIFY(OpenReturn(nullptr, c, ReturnKind::PaymentDetail, false));
        QCOMPARE(m_messages.boxes(),
                 (QList<Box>{{Kind::Info, QStringLiteral("没有任何数据存在！")}}));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void manyRowsAskTheUserToWait()
    {
        addTaxedRows(2000); // with the total row, 2001 rows
        QTimer::singleShot(0, this, [] {
            // Any modal widget is closed without a type check, since only the warning box matters
            // here.
            if (auto *d = QApplication::activeModalWidget()) {
                d->close();
            }
        });
        ReturnContext c = context();
        QVERIFY(OpenReturn(nullptr, c, ReturnKind::Withholding, false));
        // 2000 ledger rows are enough to raise the wait notice as the only box.
        QCOMPARE(m_messages.boxes(),
                 (QList<Box>{{Kind::Info, QStringLiteral("数据量大，请等待显示；")}}));
    }

    void blankFormsAreOnePage()
    {
        // Each kind gets its own timer and page counter, since each OpenBlankReturn call runs its
        // own modal loop.
        for (ReturnKind kind : {ReturnKind::Withholding, ReturnKind::PaymentDetail}) {
            auto pages = std::make_shared<int>(0);
            QTimer::singleShot(0, this, [pages] {
                auto *d = qobject_cast<ReturnPreviewDialog *>(QApplication::activeModalWidget());
                QVERIFY(d);
                *pages = d->findChild<QPrintPreviewWidget *>()->pageCount();
                d->reject();
            });
            ReturnContext c = context();
            OpenBlankReturn(nullptr, c, kind);
            QCOMPARE(*pages, 1);
        }
        // Neither blank form calls the period callback.
        QCOMPARE(m_asked, 0);
    }
};

QTEST_MAIN(ReturnPreviewTest)
#include "ReturnPreviewTest.moc"
