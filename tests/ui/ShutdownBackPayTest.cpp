// Closing the program with the back-pay window open: the window asks about its sheet first
// ("您确认保存当前数据吗?"), as its own close does; then "确定要退出吗？".

#include "BackPayUiFixture.h"

#include "base/FileDialogs.h"
#include "shell/Session.h"
#include "shell/ui/MainWindow.h"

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
    }
    ~Shell() { window.reset(); }

    Session session;
    ScriptedFileDialogs files;
    std::unique_ptr<MainWindow> window;
};

} // namespace

class ShutdownBackPayTest : public QObject
{
    Q_OBJECT

private slots:
    void theBackPayWindowAsksAboutItsSheet()
    {
        for (bool keep : {true, false}) {
            BackPayUiFixture f;
            f.startSheet();
            Shell shell(f.app, f.messages);
            BackPayWindow *w = f.window().release();
            w->setObjectName(QStringLiteral("BackPayWindow"));
            shell.window->openChild(w);
            QVERIFY(w->openSheet(false)); // amounts typed since it was saved
            f.messages.clear();
            f.messages.setNextAnswer(keep); // "您确认保存当前数据吗?"
            f.messages.setNextAnswer(true); // quit
            QVERIFY(shell.window->close());
            QCOMPARE(f.messages.texts(),
                     (QStringList{QStringLiteral("您确认保存当前数据吗?"), kQuit}));
            QCOMPARE(f.rows(QStringLiteral("select count(*) from ReissueTemp")), keep ? 2 : 0);
        }
    }
};

QTEST_MAIN(ShutdownBackPayTest)
#include "ShutdownBackPayTest.moc"
