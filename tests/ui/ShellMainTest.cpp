/*
 * Checks the main window's menus, toolbar and quick-launch links, which functions are enabled or
 * disabled, and the rules that keep functions from running together, each test on its own
 * ShellFixture with a session, scripted file dialogs and a scripted message service. Functions are
 * plugged in with wire(), which the tests show enabling the matching action, tool button and link
 * at once; runFunction is the common route all three take. The helpers flatten menus into text
 * lists and make placeholder windows that carry only an object name, which is what openWindowNames
 * lists. Backup, exit, the external calculator, the about dialog and the progress window are
 * checked on their own.
 */
#include "ShellFixture.h"

#include "base/Settings.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/QuickLaunchWindow.h"
#include "widgets/ProgressWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// The visible entries of a menu, submenus as "name ▸ entry".
QStringList entries(const QMenu *menu, const QString &prefix = {})
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        // Separators and hidden actions are dropped, which keeps hidden-but-present entries out of
        // the expected lists.
        if (a->isSeparator() || !a->isVisible()) {
            continue;
        }
        if (a->menu()) {
            // Recurses with the submenu title added to the prefix, so nested levels read as 'A ▸ B
            // ▸ entry'.
            out << entries(a->menu(), prefix + a->text() + QStringLiteral(" ▸ "));
        } else {
            out << prefix + a->text();
        }
    }
    return out;
}

QMenu *topMenu(MainWindow &w, const QString &title)
{
    for (QAction *a : w.menuBar()->actions()) {
        // Matches the exact text, mnemonic marker included, e.g. 工具(&T).
        if (a->text() == title) {
            return a->menu();
        }
    }
    return nullptr;
}

QWidget *functionWindow(const char *name)
{
    // Created without a parent for openChild to take; the object name is all that identifies it.
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

class ShellMainTest : public QObject
{
    Q_OBJECT
private slots:
    void menuTreeWithHiddenEntriesHidden()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        QCOMPARE(w.windowTitle(), QStringLiteral("Corvane"));
        QStringList titles;
        for (QAction *a : w.menuBar()->actions()) {
            titles << a->text();
        }
        // Top-level titles in order, including the exit entry placed on the bar itself.
        QCOMPARE(titles, (QStringList{QStringLiteral("基础设置"), QStringLiteral("工资管理"),
                                      QStringLiteral("税务管理"), QStringLiteral("系统维护"),
                                      QStringLiteral("工具(&T)"), QStringLiteral("帮助(&H)"),
                                      QStringLiteral("退出(&X)")}));
        QCOMPARE(entries(topMenu(w, QStringLiteral("基础设置"))),
                 (QStringList{QStringLiteral("企业基本信息"), QStringLiteral("部门人员维护"),
                              QStringLiteral("工资项目设定"), QStringLiteral("其他设置")}));
        QCOMPARE(entries(topMenu(w, QStringLiteral("工资管理"))),
                 (QStringList{QStringLiteral("工资计算"), QStringLiteral("工资过账"), QStringLiteral("补发工资"),
                              QStringLiteral("补发工资过账"), QStringLiteral("补发工资查询"),
                              QStringLiteral("工资查询 ▸ 个人工资"), QStringLiteral("工资查询 ▸ 三项基金"),
                              QStringLiteral("工资报表 ▸ 工资单"), QStringLiteral("工资报表 ▸ 部门工资汇总"),
                              QStringLiteral("工资报表 ▸ 银行代发工资")}));
        QCOMPARE(entries(topMenu(w, QStringLiteral("税务管理"))),
                 (QStringList{QStringLiteral("其他支付"),
                              QStringLiteral("纳税申报 ▸ 中方《扣缴个人所得税报告表》"),
                              QStringLiteral("纳税申报 ▸ 中方《支付个人收入明细表》"),
                              QStringLiteral("纳税申报 ▸ 外方《扣缴个人所得税报告表》"),
                              QStringLiteral("纳税申报 ▸ 外方《支付个人收入明细表》"),
                              QStringLiteral("空白报表 ▸ 《扣缴个人所得税报告表》"),
                              QStringLiteral("空白报表 ▸ 《支付个人收入明细表》"),
                              QStringLiteral("税务查询 ▸ 高收入查询"), QStringLiteral("税务查询 ▸ 个人支出明细"),
                              QStringLiteral("税务查询 ▸ 所得税个人查询")}));
        QCOMPARE(entries(topMenu(w, QStringLiteral("系统维护"))),
                 (QStringList{QStringLiteral("用户管理"), QStringLiteral("修改密码"),
                              QStringLiteral("数据备份恢复"), QStringLiteral("操作日志")}));
        QCOMPARE(entries(topMenu(w, QStringLiteral("工具(&T)"))),
                 (QStringList{QStringLiteral("计算器"), QStringLiteral("所得税计算器")}));
        QCOMPARE(entries(topMenu(w, QStringLiteral("帮助(&H)"))),
                 (QStringList{QStringLiteral("帮助(&H)"), QStringLiteral("关于(&A)")}));
        // The hidden entries exist, stay hidden and do nothing.
        for (const char *id : {"actEmpWageSet", "actThreeFundSet", "actYearEnd", "actDiskCN", "actDiskForeign",
                               "actWithholdAudit", "actTaxAudit", "actImport", "actExport", "actCompact"}) {
            QAction *a = w.action(QString::fromLatin1(id));
            // The id is the failure message, so a missing action, which yields a null, is named
            // too.
            QVERIFY2(a && !a->isVisible() && !a->isEnabled(), id);
        }
    }

    void functionsNotYetBuiltAreDisabledEverywhere()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        // These functions have no handler wired here and must be disabled; the second list works
        // without any wiring.
        for (const char *id : {"actWageCalc", "actDeptEmp", "actTaxCalculator", "actOtherSettings", "actReportCN"}) {
            QVERIFY2(!w.action(QString::fromLatin1(id))->isEnabled(), id);
        }
        for (const char *id : {"actCorpInfo", "actChangePassword", "actManageUsers", "actBackupRestore",
                               "actCalculator", "actHelp", "actAbout", "actExit"}) {
            QVERIFY2(w.action(QString::fromLatin1(id))->isEnabled(), id);
        }
        // The disabled state reaches the tool button and the quick-launch link as well, and
        // runFunction refuses the id.
        QVERIFY(!w.toolButton(QStringLiteral("工资计算"))->isEnabled());
        QVERIFY(!w.quickLaunch()->link(QStringLiteral("部门员工维护"))->isEnabled());
        QVERIFY(!w.runFunction(QStringLiteral("actWageCalc")));
    }

    void toolBarAndQuickLaunchInOrder()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        QStringList buttons;
        for (QAction *a : w.toolBar()->actions()) {
            // Separators are recorded as | so their position is checked too.
            buttons << (a->isSeparator() ? QStringLiteral("|") : a->text());
        }
        // The calculator's button text keeps its padding spaces.
        QCOMPARE(buttons, (QStringList{QStringLiteral("工资计算"), QStringLiteral("工资过账"), QStringLiteral("其他支付"),
                                       QStringLiteral("所得税报告表"), QStringLiteral(" 计 算 器 "),
                                       QStringLiteral("所得税计算器"), QStringLiteral("|"), QStringLiteral("退出(&X)")}));
        QStringList links;
        for (LaunchLink *l : w.quickLaunch()->links()) {
            links << l->text();
        }
        QCOMPARE(links, (QStringList{QStringLiteral("工资计算"), QStringLiteral("其它支付"), QStringLiteral("工资过账"),
                                     QStringLiteral("工资单"), QStringLiteral("银行代发工资"),
                                     QStringLiteral("个人所得税报告表"), QStringLiteral("支付个人收入明细表"),
                                     QStringLiteral("个人所得税计算器"), QStringLiteral("用户管理"),
                                     QStringLiteral("工资项目设置"), QStringLiteral("部门员工维护")}));
        // On start only the quick-launch window is open, placed at the top-left of the MDI area.
        QCOMPARE(w.openWindowNames(), QStringList{QStringLiteral("QuickLaunchWindow")});
        QCOMPARE(w.quickLaunchFrame()->pos(), QPoint(0, 0));
    }

    void wiredFunctionOpensFromMenuToolButtonAndLink()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        int opened = 0;
        // Wiring the handler enables the action, tool button and link; each of the three routes
        // runs it once, and each run opens another child rather than reusing one.
        w.wire(QStringLiteral("actTaxCalculator"), [&] {
            ++opened;
            w.openChild(functionWindow("TaxCalculatorWindow"));
        });
        QVERIFY(w.action(QStringLiteral("actTaxCalculator"))->isEnabled());
        QVERIFY(w.toolButton(QStringLiteral("所得税计算器"))->isEnabled());
        LaunchLink *link = w.quickLaunch()->link(QStringLiteral("个人所得税计算器"));
        QVERIFY(link->isEnabled());
        w.action(QStringLiteral("actTaxCalculator"))->trigger();
        w.toolButton(QStringLiteral("所得税计算器"))->click();
        link->click();
        QCOMPARE(opened, 3);
        QCOMPARE(w.openWindowNames().count(QStringLiteral("TaxCalculatorWindow")), 3);
        // Activating by name finds one of the three children.
        QVERIFY(w.activateChild(QStringLiteral("TaxCalculatorWindow")));
    }

    void wageAndBackPayExcludeEachOther()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        w.wire(QStringLiteral("actWageCalc"), [&] { w.openChild(functionWindow("WageSheetWindow")); });
        w.wire(QStringLiteral("actReissue"), [&] { w.openChild(functionWindow("BackPayWindow")); });
        // The back-pay query is wired with an empty handler yet is still refused below, so the
        // check runs before any handler.
        w.wire(QStringLiteral("actReissueQuery"), [] {});
        QVERIFY(w.runFunction(QStringLiteral("actWageCalc")));
        QVERIFY(!w.runFunction(QStringLiteral("actReissue")));
        QVERIFY(!w.runFunction(QStringLiteral("actReissueQuery")));
        // One refusal message per blocked call, naming the function that is open.
        QCOMPARE(f.messages.texts(), QStringList(2, QStringLiteral("请先关闭\"工资计算\"再进行此操作！")));
        // The subwindow opened last is the wage sheet; processing events lets its close take
        // effect before back pay is run.
        w.mdiArea()->subWindowList().last()->close();
        QApplication::processEvents();
        QVERIFY(w.runFunction(QStringLiteral("actReissue")));
        f.messages.clear();
        // The tool button takes the same route and is refused the other way round.
        w.toolButton(QStringLiteral("工资计算"))->click();
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("请先关闭\"补发工资\"再进行此操作！")});
    }

    void backupOnlyWithTheQuickLaunchWindowAlone()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        bool openDuringDialog = true;
        int dialogs = 0;
        // Replaces the dialog with a lambda that records whether the session's connection was open
        // during it and changes the file the way a restore would.
        w.runBackupDialog = [&] {
            ++dialogs;
            openDuringDialog = f.session.db().isOpen();
            // As a restore would: the file now holds another company.
            f.app.exec(QStringLiteral("update CorpInfo set CorpName = '南方机械厂', TaxNo = 'T-1'"));
            // ... and comes from before the ledger had its FactIncome column.
            QVERIFY(f.app.db().dropColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));
            f.app.db().setUserVersion(1);
        };
        w.quickLaunchFrame()->showMinimized(); // minimised still counts as open
        // Allowed because only the quick-launch window is open; the connection is closed while the
        // dialog runs and reopened after it, rereading the company and bringing the missing ledger
        // column back.
        QVERIFY(w.runFunction(QStringLiteral("actBackupRestore")));
        QCOMPARE(dialogs, 1);
        QVERIFY(!openDuringDialog);
        QVERIFY(f.session.db().isOpen());
        QCOMPARE(f.session.corpName, QStringLiteral("南方机械厂"));
        QCOMPARE(f.session.taxNo, QStringLiteral("T-1"));
        QVERIFY(f.session.db().hasColumn(QStringLiteral("TaxIncome"), QStringLiteral("FactIncome")));

        // Any other open function window blocks backup, so the dialog isn't run again.
        w.openChild(functionWindow("WageSumWindow"));
        QVERIFY(!w.runFunction(QStringLiteral("actBackupRestore")));
        QCOMPARE(dialogs, 1);
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("请先退出已打开的功能窗体(例如工资计算等)！")});
    }

    void closingTheQuickLaunchWindowMinimisesIt()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        w.show();
        // close() is refused and the frame minimised instead, so it stays in openWindowNames.
        QVERIFY(!w.quickLaunchFrame()->close());
        QVERIFY(w.quickLaunchFrame()->isMinimized());
        QCOMPARE(w.openWindowNames(), QStringList{QStringLiteral("QuickLaunchWindow")});
    }

    void exitAsksAndNoKeepsTheProgram()
    {
        ShellFixture f;
        // Clears the stored settings, so values from earlier runs don't change the exit path.
        QSettings(QStringLiteral("Tolbeck"), QStringLiteral("Corvane")).clear();
        MainWindow w(f.session, f.files);
        w.show();
        // Answering No to the exit question leaves the window visible and the database open.
        f.messages.setNextAnswer(false);
        w.action(QStringLiteral("actExit"))->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(f.messages.texts(), QStringList{QStringLiteral("确定要退出吗？")});
        QVERIFY(f.session.db().isOpen());

        // Yes on the seventh day: the file is compacted and the connection closed for good.
        // (The fixture's own connection stands for no other program: a file another program
        // keeps open is left for the next shutdown.)
        WriteRegValue(QStringLiteral("LastCompactDate"), QStringLiteral("2005-03-08"), 0);
        f.app.db().close();
        QVERIFY(w.close());
        QVERIFY(w.closing());
        QVERIFY(!f.session.db().isOpen());
        QCOMPARE(ReadRegString(QStringLiteral("LastCompactDate")), QStringLiteral("2005-03-15"));
    }

    void calculatorMissingIsReported()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        // PATH is pointed at the test folder, which holds no calculator, only for the trigger,
        // then restored; an error box is expected.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", f.app.dir().toUtf8());
        w.action(QStringLiteral("actCalculator"))->trigger();
        qputenv("PATH", path);
        QCOMPARE(f.messages.boxes(), (QList<ScriptedMessageService::Box>{
                                         {ScriptedMessageService::Kind::Error, QStringLiteral("未找到计算器程序！")}}));
    }

    void theDesktopsCalculatorIsStarted()
    {
        ShellFixture f;
        MainWindow w(f.session, f.files);
        // A calculator of the desktop, found on PATH: it leaves a mark when it starts.
        const QString bin = f.app.dir() + QStringLiteral("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString mark = f.app.dir() + QStringLiteral("started");
        // A shell script under the name the shell looks for; its one command writes the mark file.
        QFile script(bin + QStringLiteral("/galculator"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Only the shell's own words: PATH holds nothing else while it runs.
        script.write("#!/bin/sh\necho started > '" + mark.toUtf8() + "'\n");
        script.close();
        // Owner execute permission is needed for the script to be started from PATH.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8());
        w.action(QStringLiteral("actCalculator"))->trigger();
        qputenv("PATH", path);
        QVERIFY(f.messages.boxes().isEmpty());
        // Polls, since the process starts on its own and the mark appears some time after the
        // trigger returns.
        QTRY_VERIFY(QFile::exists(mark));
    }

    void aboutNamesTheCompanyAndTheUser()
    {
        // The dialog is expected to show this environment value as the user name.
        qputenv("USER", "clerk");
        AboutDialog about(QStringLiteral("北方机械厂"));
        QCOMPARE(about.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("corpLabel"))->text(), QStringLiteral("北方机械厂"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("userLabel"))->text(), QStringLiteral("clerk"));
    }

    void progressWindowAsksOnlyWhileRunning()
    {
        ScriptedMessageService messages;
        ProgressWindow progress(messages);
        // The cancel button stays hidden in this window.
        QVERIFY(progress.cancelButton()->isHidden());
        progress.begin(QStringLiteral("工资计算"), QStringLiteral("正在计算工资，请稍候……"), 3, 1);
        progress.advance();
        progress.advance();
        QCOMPARE(progress.bar()->value(), 2);
        messages.setNextAnswer(false);
        // While a run is going, losing focus asks whether to interrupt; No keeps the window shown.
        progress.focusLost();
        QVERIFY(progress.isVisible());
        progress.focusLost(); // Yes: hidden, the run goes on
        QVERIFY(!progress.isVisible());
        // Hiding doesn't stop the run: further advances still move the bar up to its maximum of 3.
        progress.advance();
        QCOMPARE(progress.bar()->value(), 3);
        QCOMPARE(messages.texts(), QStringList(2, QStringLiteral("是否中断当前的操作?")));
        progress.finish();
        // After finish, losing focus asks nothing, so the box count stays at two.
        progress.focusLost();
        QCOMPARE(messages.boxes().size(), 2);
    }
};

QTEST_MAIN(ShellMainTest)
#include "ShellMainTest.moc"
