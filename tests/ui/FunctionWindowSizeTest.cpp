// Function windows open at a size that shows their content: maximised in the main window's
// area (the small tax calculator at its own size), the title naming the window once, and the
// columns wide enough for a name, a western name and the back-pay months' titles.

#include "BackPayUiFixture.h"
#include "PayrollWindowFixture.h"

#include "payroll/WageSheetModel.h"
#include "payroll/ui/WageSheetWindow.h"
#include "shell/Session.h"
#include "shell/ui/MainWindow.h"
#include "tax/ui/TaxCalculatorWindow.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

struct Shell
{
    Shell(TestApp &app, MessageService &messages) : session(messages)
    {
        session.databasePath = app.dbPath();
        session.openDatabase();
        session.currentUser = QStringLiteral("admin");
        window = std::make_unique<MainWindow>(session, files);
        window->setShutdownEnabled(false);
        window->resize(1200, 800);
        window->show();
    }

    Session session;
    ScriptedFileDialogs files;
    std::unique_ptr<MainWindow> window;
};

int textWidth(const QWidget &w, const QString &text)
{
    return QFontMetrics(w.font()).horizontalAdvance(text);
}

int columnOf(const QAbstractItemModel &m, const QString &title)
{
    for (int c = 0; c < m.columnCount(); ++c) {
        if (m.headerData(c, Qt::Horizontal).toString() == title) {
            return c;
        }
    }
    return -1;
}

} // namespace

class FunctionWindowSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void theWageWindowFillsTheAreaAndShowsNamesWhole()
    {
        PayrollWindowFixture f;
        Shell shell(f.app, f.messages);
        auto *w = new WageSheetWindow(f.db(), f.rates, f.messages, f.opener,
                                      QStringLiteral("北方机械厂"));
        QMdiSubWindow *frame = shell.window->openChild(w);
        QVERIFY(frame->isMaximized());
        QCOMPARE(shell.window->windowTitle(), QStringLiteral("Corvane - [工资计算]"));
        // The area's whole width, not the 790 pixels it opened with before.
        QVERIFY(w->width() >= shell.window->mdiArea()->viewport()->width() - 10);
        QVERIFY(w->width() > 1000);
        const int name = w->grid()->columnWidth(WageSheetModel::EmpName);
        QVERIFY2(name > textWidth(*w->grid(), QStringLiteral("Christopher Johnson")),
                 qPrintable(QString::number(name)));
        QVERIFY(name > textWidth(*w->grid(), QStringLiteral("欧阳明月")));
        // Closed, the title is the program's again.
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shell.window->windowTitle(), QStringLiteral("Corvane"));
    }

    void theTaxCalculatorKeepsItsOwnSize()
    {
        PayrollWindowFixture f;
        Shell shell(f.app, f.messages);
        auto *calculator = new TaxCalculatorWindow(f.rates, f.messages);
        QMdiSubWindow *frame = shell.window->openChild(calculator);
        QVERIFY(!frame->isMaximized());
        QVERIFY(frame->width() < shell.window->mdiArea()->viewport()->width());
        QVERIFY(calculator->width() >= calculator->minimumSizeHint().width());
    }

    void theBackPayMonthsShowTheirWholeTitles()
    {
        BackPayUiFixture f;
        BackPaySheet sheet(f.app.db(), f.rates, f.messages);
        QVERIFY(sheet.start({2005, 12}, {{2005, 3}, {2005, 12}}));
        auto w = f.window();
        w->show();
        QVERIFY(w->openSheet(true));
        const QTableView *grid = w->grid();
        const QFontMetrics header(grid->horizontalHeader()->font());
        for (const QString &title :
             {QStringLiteral("2005年12月补发工资"), QStringLiteral("2005年3月补发工资"),
              QStringLiteral("合计补发工资")}) {
            const int c = columnOf(*grid->model(), title);
            QVERIFY2(c >= 0, qPrintable(title));
            QVERIFY2(grid->columnWidth(c) > header.horizontalAdvance(title), qPrintable(title));
        }
        const int name = columnOf(*grid->model(), QStringLiteral("姓名"));
        QVERIFY(grid->columnWidth(name) > textWidth(*grid, QStringLiteral("Christopher Johnson")));
    }
};

QTEST_MAIN(FunctionWindowSizeTest)
#include "FunctionWindowSizeTest.moc"
