/*
 * Checks the widget helpers and the help window. The key filters are installed on a QLineEdit and
 * fed keystrokes to see which characters survive. Focus movement checks EnterToNextControl, and
 * the palette helpers are checked by reading colours back. The help tests point SetAppDir at a
 * temporary folder, call ShowHelp or ShowHelpFrom, and read OpenHelpPage to see which file is
 * shown. SetAppDir and the help window outlive a single test, so each help test sets its own
 * folder, and those that open a page close it with CloseHelp.
 */
#include "base/AppEnv.h"
#include "base/MessageService.h"
#include "widgets/EditHelpers.h"
#include "widgets/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

class HelpAndEditTest : public QObject
{
    Q_OBJECT

private slots:
    void digitsOnlyTakesDigits()
    {
        QLineEdit edit;
        DigitsOnlyKeyPress(&edit);
        // Letters, the point, the minus and the space are dropped, leaving the three digits;
        // Backspace still works.
        QTest::keyClicks(&edit, QStringLiteral("1a2.-3 "));
        QCOMPARE(edit.text(), QStringLiteral("123"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12"));
    }

    void moneyTakesOnePoint()
    {
        QLineEdit edit;
        MoneyKeyPress(&edit);
        // The second point, the minus and the letter are dropped while later digits still go in,
        // giving 12.345.
        QTest::keyClicks(&edit, QStringLiteral("12.3.4-x5"));
        QCOMPARE(edit.text(), QStringLiteral("12.345"));
    }

    void enterMovesToTheNextControl()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        EnterToNextControl(&window);
        window.show();
        // The key click reaches the focused edit only once the window is active, hence the wait
        // below.
        QApplication::setActiveWindow(&window);
        first->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(second->hasFocus());
    }

    void looks()
    {
        QLabel label(QStringLiteral("项目名称:"));
        HighlightLabel(&label);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
        QLineEdit edit;
        GreyEdit(&edit);
        QCOMPARE(edit.palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    }

    void helpOpensTheTopicAndReplacesAnEarlierWindow()
    {
        QTemporaryDir dir;
        SetAppDir(dir.path() + u'/');
        QDir().mkpath(dir.path() + QStringLiteral("/help"));
        for (const QString &page : {QStringLiteral("index.htm"), QStringLiteral("工资过帐.htm")}) {
            QFile f(dir.path() + QStringLiteral("/help/") + page);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each page holds its own name, so the two files differ.
            f.write("<html><body>" + page.toUtf8() + "</body></html>");
        }
        ScriptedMessageService messages;
        ShowHelp(QStringLiteral("工资过帐"), messages);
        QCOMPARE(OpenHelpPage(), dir.path() + QStringLiteral("/help/工资过帐.htm"));
        // An empty topic falls back to index.htm.
        ShowHelp(QString(), messages);
        QCOMPARE(OpenHelpPage(), dir.path() + QStringLiteral("/help/index.htm"));
        // After two ShowHelp calls exactly one visible help window is left, so the second call did
        // not add another.
        int helpWindows = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == QStringLiteral("Corvane帮助") && w->isVisible()) {
                ++helpWindows;
            }
        }
        QCOMPARE(helpWindows, 1);
        QVERIFY(messages.boxes().isEmpty());
        CloseHelp();
        // After CloseHelp no page is reported open.
        QCOMPARE(OpenHelpPage(), QString());
    }

    void withHomeElsewhereTheProgramsOwnPagesOpen()
    {
        // corvane --home DIR: the data folder has no pages; those beside the executable open.
        QTemporaryDir dir;
        SetAppDir(dir.path() + u'/');
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
        QVERIFY2(QFileInfo::exists(beside + QStringLiteral("index.htm")),
                 "the build copies the help pages beside the programs");
        ScriptedMessageService messages;
        ShowHelp(QString(), messages);
        QVERIFY(messages.boxes().isEmpty());
        // canonicalFilePath makes the two paths comparable whatever form each is written in.
        QCOMPARE(QFileInfo(OpenHelpPage()).canonicalFilePath(),
                 QFileInfo(beside + QStringLiteral("index.htm")).canonicalFilePath());
        CloseHelp();
    }

    void missingHelpFolderIsReported()
    {
        QTemporaryDir dir;
        SetAppDir(dir.path() + u'/');
        ScriptedMessageService messages;
        // The help folder under dir was never created, so ShowHelpFrom gives one error box and
        // opens nothing.
        ShowHelpFrom(dir.path() + QStringLiteral("/help/"), QStringLiteral("补发工资"), messages);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("帮助文件\"help\"不存在!")});
        QCOMPARE(messages.boxes().first().kind, ScriptedMessageService::Kind::Error);
        QCOMPARE(OpenHelpPage(), QString());
    }
};

QTEST_MAIN(HelpAndEditTest)
#include "HelpAndEditTest.moc"
