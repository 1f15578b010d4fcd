// Closing the program through the main window closes every function window through its own
// close first: the wage sheet saves what was typed, the other-payment form asks (the back-pay
// window: ShutdownBackPayTest), and a refusal keeps the program running. Only then
// "确定要退出吗？".

#include "OtherPayFixture.h"
#include "PayrollFixture.h"
#include "PayrollWindowFixture.h"

#include "base/FileDialogs.h"

#include "payroll/WageSheetModel.h"
#include "payroll/ui/WageSheetWindow.h"
#include "shell/Session.h"
#include "shell/ui/MainWindow.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>

namespace {

const QString kQuit = QStringLiteral("确定要退出吗？");

// A main window on the fixture's database, its shutdown work (compaction) left out.
struct Shell
{
    Shell(TestApp &app, MessageService &messages) : session(messages)
    {
        session.databasePath = app.dbPath();
        session.openDatabase();
        session.currentUser = QStringLiteral("admin");
        window = std::make_unique<MainWindow>(session, files);
        window->setShutdownEnabled(false);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    ~Shell() { window.reset(); }

    Session session;
    ScriptedFileDialogs files;
    std::unique_ptr<MainWindow> window;
};

int columnOf(const WageSheetModel &m, const QString &title)
{
    for (int c = 0; c < m.columnCount(); ++c) {
        if (m.headerData(c, Qt::Horizontal).toString() == title) {
            return c;
        }
    }
    return -1;
}

// 张三's 基本工资 typed into the sheet of March 2005, left in the grid as the clerk leaves it.
QPointer<WageSheetWindow> typeIntoTheSheet(PayrollWindowFixture &f, Shell &shell, bool tabAway)
{
    auto *w =
        new WageSheetWindow(f.db(), f.rates, f.messages, f.opener, QStringLiteral("北方机械厂"));
    w->setObjectName(QStringLiteral("WageSheetWindow"));
    w->hooks.chooseSheetPeriod = [](QWidget *) {
        return std::optional<SheetRequest>(SheetRequest{2005, 3, {1, false}, false});
    };
    CountingProgress progress;
    w->hooks.progress = &progress;
    shell.window->openChild(w);
    w->generate();
    w->hooks.progress = nullptr;
    const WageSheetModel &m = *w->model();
    int row = -1;
    for (int r = 0; r < m.rowCount(); ++r) {
        if (m.index(r, WageSheetModel::EmpName).data().toString() == QStringLiteral("张三")) {
            row = r;
        }
    }
    const QModelIndex cell = m.index(row, columnOf(m, QStringLiteral("基本工资")));
    w->grid()->setCurrentIndex(cell);
    w->grid()->edit(cell);
    auto *editor = w->grid()->findChild<QLineEdit *>();
    if (!editor) {
        return nullptr;
    }
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("3000"));
    if (tabAway) {
        // The grid shows the amount; the row is still the one being typed into.
        QTest::keyClick(editor, Qt::Key_Tab);
    }
    return w;
}

} // namespace

class ShutdownTest : public QObject
{
    Q_OBJECT

private slots:
    void theWageSheetSavesWhatWasTypedWhenTheProgramCloses()
    {
        for (bool tabAway : {false, true}) {
            PayrollWindowFixture f;
            Shell shell(f.app, f.messages);
            const QPointer<WageSheetWindow> w = typeIntoTheSheet(f, shell, tabAway);
            QVERIFY(w);
            QCOMPARE(PayrollFixture::wageAmount(f.db(), 2005, 3, QStringLiteral("E01"),
                                                QStringLiteral("基本工资")),
                     Money());
            f.messages.clear();
            f.messages.setNextAnswer(true);
            QVERIFY(shell.window->close());
            QVERIFY(shell.window->closing());
            QCOMPARE(f.messages.texts(), QStringList{kQuit});
            QCOMPARE(PayrollFixture::wageAmount(f.db(), 2005, 3, QStringLiteral("E01"),
                                                QStringLiteral("基本工资")),
                     M("3000"));
        }
    }

    void answeringNoToQuitKeepsTheProgramWithTheAmountSaved()
    {
        PayrollWindowFixture f;
        Shell shell(f.app, f.messages);
        QVERIFY(typeIntoTheSheet(f, shell, false));
        f.messages.setNextAnswer(false);
        QVERIFY(!shell.window->close());
        QVERIFY(shell.window->isVisible());
        QVERIFY(!shell.window->closing());
        QCOMPARE(PayrollFixture::wageAmount(f.db(), 2005, 3, QStringLiteral("E01"),
                                            QStringLiteral("基本工资")),
                 M("3000"));
    }

    void theOtherPaymentFormSavesOrRefusesTheShutdown()
    {
        OtherPayFixture f;
        Shell shell(f.app, f.messages);
        OtherPayWindow &w = f.openAdding("E1", "劳务报酬收入");
        OtherPayWindow *form = f.window.release(); // the main window owns it now
        form->setObjectName(QStringLiteral("OtherPayWindow"));
        shell.window->openChild(form);
        QVERIFY(form->hasUnsavedInput() == false); // an empty panel has nothing to lose
        w.incomeEdit()->setText(QStringLiteral("3000"));
        w.leaveIncome();
        QVERIFY(w.hasUnsavedInput());

        // A tax date after today cannot be saved: the form stays, and so does the program.
        w.dateEdit()->setDate(QDate(2005, 3, 16));
        f.messages.clear();
        f.messages.setNextAnswer(true); // "当前正在增加记录，是否保存?"
        QVERIFY(!shell.window->close());
        QVERIFY(!shell.window->closing());
        QCOMPARE(f.messages.texts(), (QStringList{QStringLiteral("当前正在增加记录，是否保存?"),
                                                  QStringLiteral("纳税日期不能大于系统日期！")}));
        QCOMPARE(shell.window->openWindowNames().count(QStringLiteral("OtherPayWindow")), 1);

        w.dateEdit()->setDate(QDate(2005, 3, 10));
        f.messages.clear();
        f.messages.setNextAnswer(true); // save
        f.messages.setNextAnswer(true); // quit
        QVERIFY(shell.window->close());
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("当前正在增加记录，是否保存?"), kQuit}));
        QCOMPARE(f.app
                     .scalar(QStringLiteral("select count(*) from TaxIncome where EmpId = 'E1' "
                                            "and TaxType = '劳务报酬收入' and Income = 30000000"))
                     .toInt(),
                 1);
    }
};

QTEST_MAIN(ShutdownTest)
#include "ShutdownTest.moc"
