// Function windows open at a size that shows their content: maximised in the main window's
// area (the small tax calculator at its own size), the title naming the window once, and the
// name column wide enough for a three-character name and a western one (the back-pay
// window's columns: BackPayWindowTest).

#include "PayrollWindowFixture.h"

#include "base/FileDialogs.h"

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
};

QTEST_MAIN(FunctionWindowSizeTest)
#include "FunctionWindowSizeTest.moc"
