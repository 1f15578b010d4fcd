// The operations log from the windows: the login dialog's lines, the wage window's posting
// (one line, none when it fails), and the window "操作日志" that shows them newest first,
// narrows them and exports what it shows.

#include "PayrollWindowFixture.h"
#include "ShellFixture.h"

#include "db/OperationLog.h"
#include "payroll/ui/WageGenerationDialog.h"
#include "payroll/ui/WageSheetWindow.h"
#include "queries/ResultGridModel.h"
#include "queries/ui/OperationLogWindow.h"
#include "shell/ui/LoginDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>

namespace {

// (user, origin, kind, detail) of every line, oldest first.
QList<QStringList> logLines(Database &db)
{
    // The rows come out in LogID order, so the list reads oldest first, and each line holds four
    // texts.
    QList<QStringList> lines;
    const auto r = db.query(
        QStringLiteral("select UserName, Origin, Kind, Detail from OperationLog order by LogID"));
    // A failed query leaves r empty, and the test then compares against an empty list.
    for (int i = 0; r && i < r->rowCount(); ++i) {
        lines << QStringList{r->text(i, 0), r->text(i, 1), r->text(i, 2), r->text(i, 3)};
    }
    return lines;
}

// Replaces the wage window's prompts with fixed answers: always March 2005 for the sheet and
// 2005-03-31 for posting. Progress goes to the counter instead of the screen. With these hooks,
// generate and post run without any modal dialog.
void openSheetHooks(WageSheetWindow &w, CountingProgress &progress)
{
    w.hooks.progress = &progress;
    w.hooks.chooseSheetPeriod = [](QWidget *) {
        return std::optional<SheetRequest>(SheetRequest{2005, 3, {1, false}, false});
    };
    w.hooks.choosePostingDate = [](const QString &, int, int, QWidget *) {
        return std::optional<QString>(QStringLiteral("2005-03-31"));
    };
}

} // namespace

class OperationLogWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The log actor is set by a free function rather than held by a fixture. Resetting it around
    // every case stops one case's user or origin from reaching the next.
    void init() { SetLogActor({QString(), LogOrigin::Desktop}); }
    void cleanup() { SetLogActor({}); }

    void theLoginDialogLogsRefusalsUnderTheNameTriedAndTheLogin()
    {
        ShellFixture f{QString()};
        LoginDialog dialog(f.session);
        dialog.userEdit()->setText(QStringLiteral("nobody"));
        QVERIFY(!dialog.pressOk());
        dialog.userEdit()->setText(QStringLiteral("admin"));
        dialog.passwordEdit()->setText(QStringLiteral("1111"));
        QVERIFY(!dialog.pressOk());
        dialog.passwordEdit()->setText(QStringLiteral("2468"));
        QVERIFY(dialog.pressOk());
        // Refusals are logged under the name that was typed, with the refusal text as detail. The
        // successful login has an empty detail. Every line takes the desktop origin from init's
        // actor.
        QCOMPARE(logLines(f.session.db()),
                 (QList<QStringList>{{"nobody", "桌面程序", "登录失败", "用户名不存在！"},
                                     {"admin", "桌面程序", "登录失败", "密码错误，请重新输入！"},
                                     {"admin", "桌面程序", "登录", ""}}));
        // What the clerk does next is written under the name that logged in.
        QCOMPARE(CurrentLogActor().user, QStringLiteral("admin"));
    }

    void postingFromTheWageWindowWritesOneLine()
    {
        PayrollWindowFixture f;
        // The actor is set before the window is built, so both the generation line and the posting
        // line carry this user.
        SetLogActor({QStringLiteral("会计甲"), LogOrigin::Desktop});
        WageSheetWindow w(f.db(), f.rates, f.messages, f.opener, QStringLiteral("北方机械厂"));
        CountingProgress progress;
        openSheetHooks(w, progress);
        w.generate();
        w.action(QStringLiteral("过账(&Z)"))->trigger();
        QCOMPARE(f.count(QStringLiteral("select count(*) from Wage where WageState = '已完成'")),
                 3);
        // Generation logs the month and headcount. Posting adds the posting date chosen by the
        // hook.
        QCOMPARE(logLines(f.db()),
                 (QList<QStringList>{
                     {"会计甲", "桌面程序", "工资生成", "2005年3月，3人"},
                     {"会计甲", "桌面程序", "工资过账", "2005年3月，3人，过账日期2005-03-31"}}));
    }

    void aFailedPostingFromTheWindowLeavesNoLine()
    {
        PayrollWindowFixture f;
        WageSheetWindow w(f.db(), f.rates, f.messages, f.opener, QStringLiteral("北方机械厂"));
        CountingProgress progress;
        openSheetHooks(w, progress);
        w.generate();
        // The trigger is created after generation, so only the posting's inserts into TaxIncome
        // are aborted.
        f.app.exec(QStringLiteral("create trigger refuse before insert on TaxIncome "
                                  "begin select raise(abort, '磁盘已满'); end"));
        w.post();
        QVERIFY(f.messages.lastText().startsWith(QStringLiteral("过账失败！")));
        QCOMPARE(
            f.count(QStringLiteral("select count(*) from OperationLog where Kind = '工资过账'")),
            0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from OperationLog")), 1); // the generation
    }

    void theLogWindowShowsNewestFirstNarrowsAndExports()
    {
        // A fixed clock makes both the log times and the window's date defaults predictable. The
        // last set, March 15 10:00, is the "today" the window opens on.
        TestApp app(QDateTime(QDate(2005, 3, 1), QTime(8, 0)));
        SetLogActor({QStringLiteral("admin"), LogOrigin::Desktop});
        QVERIFY(LogOperation(app.db(), LogKind::Login, QString()));
        app.clock().set(QDateTime(QDate(2005, 3, 10), QTime(9, 30)));
        QVERIFY(LogOperation(app.db(), LogKind::DeptAdded, QStringLiteral("0001 财务部")));
        // Switching the actor mid-way gives the third line another user and the command-line
        // origin, so the user box gets a second name.
        SetLogActor({QStringLiteral("会计甲"), LogOrigin::CommandLine});
        app.clock().set(QDateTime(QDate(2005, 3, 14), QTime(17, 45)));
        QVERIFY(LogOperation(app.db(), LogKind::MonthPosted, QStringLiteral("2005年2月，3人")));
        app.clock().set(QDateTime(QDate(2005, 3, 15), QTime(10, 0)));

        ScriptedMessageService messages;
        RecordingFileOpener opener;
        OperationLogWindow w(app.db(), messages, opener);
        w.resize(900, 400);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("操作日志"));
        // This window filters by a date range, so the year box is hidden.
        QVERIFY(!w.yearBox()->isVisible());
        QCOMPARE(w.fromEdit()->date(), QDate(2005, 2, 15)); // the last month by default
        // The end date defaults to the clock's date.
        QCOMPARE(w.toEdit()->date(), QDate(2005, 3, 15));
        QCOMPARE(w.userBox()->count(), 3); // all, admin, 会计甲

        w.queryButton()->click();
        const ResultGridModel *grid = w.view()->gridModel();
        QCOMPARE(grid->rowCount(), 3);
        // Reads the display text of every column in row r, in the same order as the export's
        // heading.
        const auto row = [&](int r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c) {
                cells << grid->index(r, c).data().toString();
            }
            return cells;
        };
        // Row 0 is the newest line, from March 14. Row 2 is the March 1 login, whose empty detail
        // is shown as an empty cell.
        QCOMPARE(row(0), (QStringList{"2005-03-14 17:45:00", "会计甲", "命令行", "工资过账",
                                      "2005年2月，3人"}));
        QCOMPARE(row(2), (QStringList{"2005-03-01 08:00:00", "admin", "桌面程序", "登录", ""}));

        // The range takes whole days at both ends.
        w.fromEdit()->setDate(QDate(2005, 3, 10));
        w.toEdit()->setDate(QDate(2005, 3, 10));
        // With both ends on March 10, the 09:30 line is still found, so the end date counts
        // through the end of that day.
        w.queryButton()->click();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(row(0).value(3), QStringLiteral("添加部门"));

        w.fromEdit()->setDate(QDate(2005, 1, 1));
        w.toEdit()->setDate(QDate(2005, 3, 31));
        w.userBox()->setCurrentText(QStringLiteral("admin"));
        w.kindBox()->setCurrentText(QStringLiteral("登录"));
        // The user and kind filters narrow the same date range together, leaving only admin's
        // login.
        w.queryButton()->click();
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(row(0).value(0), QStringLiteral("2005-03-01 08:00:00"));

        // The export goes through the recording opener, which keeps the path. The file name ends
        // in 0 under model/.
        w.exportButton()->click();
        QCOMPARE(opener.opened.size(), 1);
        QVERIFY(opener.opened.first().endsWith(QStringLiteral("model/操作日志0.xlsx")));
        // What the grid showed, read back with an independent reader.
        QProcess reader;
        // The workbook is read with the external xlsx2csv tool. It gets ten seconds before the
        // check fails with the given hint.
        reader.start(QStringLiteral("xlsx2csv"), {opener.opened.first()});
        QVERIFY2(reader.waitForFinished(10000), "xlsx2csv is needed to read the workbook back");
        // The file holds the heading and just the one filtered row. The empty detail leaves a
        // trailing comma.
        QCOMPARE(
            QString::fromUtf8(reader.readAllStandardOutput())
                .split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts),
            (QStringList{"时间,用户,来源,类别,内容", "2005-03-01 08:00:00,admin,桌面程序,登录,"}));
        QVERIFY(messages.boxes().isEmpty());

        // A reversed range is refused, not shown empty.
        w.fromEdit()->setDate(QDate(2005, 3, 31));
        w.toEdit()->setDate(QDate(2005, 3, 1));
        // After the refusal the grid holds no rows, rather than the previous result.
        w.queryButton()->click();
        QCOMPARE(messages.lastText(), QStringLiteral("开始日期不能晚于结束日期！"));
        QCOMPARE(grid->rowCount(), 0);
        // Only when CORVANE_SCREENSHOTS is set: the range is widened, both boxes go back to index
        // 0, and the window is saved as a PNG in that directory.
        if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOTS")) {
            w.fromEdit()->setDate(QDate(2005, 1, 1));
            w.toEdit()->setDate(QDate(2005, 3, 31));
            w.kindBox()->setCurrentIndex(0);
            w.userBox()->setCurrentIndex(0);
            w.queryButton()->click();
            w.grab().save(qEnvironmentVariable("CORVANE_SCREENSHOTS") +
                          QStringLiteral("/操作日志.png"));
        }
    }
};

QTEST_MAIN(OperationLogWindowTest)
#include "OperationLogWindowTest.moc"
