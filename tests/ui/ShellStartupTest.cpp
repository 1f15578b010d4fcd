/*
 * Drives the desktop start-up and its database settings dialog through their modal dialogs, then
 * checks what ends up in Corvane.ini, the database file and the session. DialogDriver answers each
 * dialog that runs its own event loop: its timer keeps firing inside that loop and hands each new
 * modal dialog to a lambda set by the test. The order of object names it saw is then compared.
 * ShellFixture supplies the session, the scripted file and message services and the application
 * folder. Several tests close the fixture's database first so that the start-up has to open it
 * itself, and one test runs the built program as a separate process.
 */
#include "ShellFixture.h"

#include "base/Settings.h"
#include "shell/ui/DesktopStartup.h"
#include "shell/ui/DatabaseSettingsDialog.h"
#include "shell/ui/LoginDialog.h"
#include "maintenance/ui/CompanyInfoDialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the modal dialogs of the start-up as they come up, recording their names.
class DialogDriver : public QObject
{
public:
    // Called once for each new modal dialog, from the timer; it must be set before the first
    // dialog appears, since calling an empty std::function throws.
    std::function<void(QDialog *)> answer;
    // Object names of the answered dialogs, in the order they came up.
    QStringList seen;

    DialogDriver()
    {
        // Polls every 20 ms; a modal dialog's exec loop still delivers timer events, so the driver
        // runs while the code under test is blocked inside that dialog.
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Skips the dialog already answered, which can stay the active modal widget for a few
            // ticks after its answer; m_last is a QPointer and turns null once that dialog is
            // deleted, so a later dialog is still taken as new.
            if (dialog && dialog != m_last) {
                m_last = dialog;
                seen << dialog->objectName();
                answer(dialog);
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
    QPointer<QDialog> m_last;
};

// The DATABASE key of the LOCAL_DB section; the tests read an empty result as nothing written.
QString iniDatabase()
{
    return ReadIniValue(QStringLiteral("Corvane.ini"), QStringLiteral("LOCAL_DB"), QStringLiteral("DATABASE"));
}

} // namespace

class ShellStartupTest : public QObject
{
    Q_OBJECT
private slots:
    // The settings dialog shows the path it was given, browses through the file service and writes
    // Corvane.ini only when OK succeeds.
    void settingsDialogSavesOnlyOnOk()
    {
        ShellFixture f;
        DatabaseSettingsDialog dialog(QStringLiteral("/x/Halvek.mdb"), f.files, f.messages);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("数据库设置"));
        QCOMPARE(dialog.databaseEdit()->text(), QStringLiteral("/x/Halvek.mdb"));
        QVERIFY(dialog.userEdit()->text().isEmpty());
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        // Queues the name the scripted file service returns on its next question, so browse()
        // fills the edit without a real file dialog.
        f.files.setNextFileName(f.app.dir() + QStringLiteral("other.mdb"));
        dialog.browse();
        QCOMPARE(f.files.asked, QStringList{QStringLiteral("请选择数据库文件(*.mdb)")});
        QCOMPARE(dialog.databaseEdit()->text(), f.app.dir() + QStringLiteral("other.mdb"));
        // Rejecting after the browse leaves the ini untouched; the dialog object survives
        // reject(), so the same instance is then used for OK.
        dialog.reject();
        QVERIFY(iniDatabase().isEmpty());
        dialog.userEdit()->setText(QStringLiteral("sa"));
        // pressOk() reports whether the save worked, and the save writes both the path and the
        // user name.
        QVERIFY(dialog.pressOk());
        QCOMPARE(iniDatabase(), f.app.dir() + QStringLiteral("other.mdb"));
        QCOMPARE(ReadIniValue(QStringLiteral("Corvane.ini"), QStringLiteral("LOCAL_DB"), QStringLiteral("USER")),
                 QStringLiteral("sa"));
    }

    // When the save fails, pressOk() returns false, one error box is shown and the typed path
    // stays in the edit.
    void settingsThatCannotBeWrittenAreReportedAndTheDialogStays()
    {
        ShellFixture f;
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkpath(f.app.dir() + QStringLiteral("Corvane.ini")));
        DatabaseSettingsDialog dialog(QStringLiteral("/x/Halvek.mdb"), f.files, f.messages);
        dialog.databaseEdit()->setText(f.app.dir() + QStringLiteral("other.mdb"));
        QVERIFY(!dialog.pressOk());
        QCOMPARE(f.messages.boxes(), (QList<ScriptedMessageService::Box>{
                                         {ScriptedMessageService::Kind::Error, QStringLiteral("保存失败！")}}));
        QCOMPARE(dialog.databaseEdit()->text(), f.app.dir() + QStringLiteral("other.mdb"));
    }

    // With the database closed and the ini naming a file that does not exist, the start-up shows
    // two messages and then the settings dialog; the driver cancels it, and run() returns false
    // without loading rate sets or leaving an override cursor.
    void missingFileShowsTheTwoErrorsThenTheSettingsDialogAndCancelEnds()
    {
        ShellFixture f;
        // Closed so that run() must open the database named in the ini itself.
        f.session.closeDatabase();
        WriteIniString(QStringLiteral("Corvane.ini"), QStringLiteral("LOCAL_DB"), QStringLiteral("DATABASE"),
                       f.app.dir() + QStringLiteral("gone.mdb"));
        DialogDriver driver;
        driver.answer = [](QDialog *d) { d->reject(); };
        DesktopStartup startup(f.session, f.files);
        bool rates = false;
        // Records whether the start-up got as far as loading rate sets; the lambda sets the flag
        // and returns true.
        startup.hooks().loadRateSets = [&] { return rates = true; };
        QVERIFY(!startup.run());
        QCOMPARE(driver.seen, QStringList{QStringLiteral("DatabaseSettingsDialog")});
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("数据库不存在！"),
                              QStringLiteral("连接数据库失败，请重新选择数据库或者重新输入数据库用户名及口令!")}));
        QVERIFY(!rates);
        // No wait cursor may be left on the application after the failed start.
        QVERIFY(!QApplication::overrideCursor());
    }

    void aFirstStartOnAnEmptyFolderMakesTheDatabaseFromTheSettingsDialog()
    {
        ShellFixture f(QString(), false);
        f.session.closeDatabase();
        // An empty folder: no Corvane.ini, no database.
        QVERIFY(QFile::remove(f.app.dbPath()));
        DialogDriver driver;
        // Answers each dialog by its type. The settings dialog, prefilled with the fixture's
        // database path, gets its create button clicked; the company dialog gets all seven fields
        // filled; the login dialog gets a password.
        driver.answer = [&f](QDialog *d) {
            if (auto *settings = qobject_cast<DatabaseSettingsDialog *>(d)) {
                QCOMPARE(settings->databaseEdit()->text(), f.app.dbPath());
                QCOMPARE(settings->findChild<QLabel *>(QStringLiteral("credentialsHint"))->text(),
                         QStringLiteral("用户帐号和用户口令只作记录，打开数据库不需要填写。"));
                // A screenshot is saved only when CORVANE_SCREENSHOTS names a folder.
                if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOTS")) {
                    settings->grab().save(qEnvironmentVariable("CORVANE_SCREENSHOTS") +
                                          QStringLiteral("/first-start.png"));
                }
                QTest::mouseClick(settings->createButton(), Qt::LeftButton);
            } else if (auto *corp = qobject_cast<CompanyInfoDialog *>(d)) {
                for (CorpField field :
                     {CorpField::CorpName, CorpField::ObligorNo, CorpField::Address,
                      CorpField::TaxNo, CorpField::PostalCode, CorpField::Tel, CorpField::Fax}) {
                    corp->edit(field)->setText(QStringLiteral("新公司"));
                }
                corp->pressOk();
            } else if (auto *logon = qobject_cast<LoginDialog *>(d)) {
                logon->passwordEdit()->setText(QStringLiteral("2468"));
                logon->pressOk();
            }
        };
        DesktopStartup startup(f.session, f.files);
        // run() must succeed before finish() is called; the session's company name is checked
        // after both.
        QVERIFY(startup.run());
        startup.finish();
        QCOMPARE(driver.seen, (QStringList{QStringLiteral("DatabaseSettingsDialog"),
                                           QStringLiteral("CompanyInfoDialog"),
                                           QStringLiteral("LoginDialog")}));
        // The third message announces the new database, with the path in native separators, after
        // the two errors for the missing file.
        QCOMPARE(f.messages.texts(),
                 (QStringList{QStringLiteral("数据库不存在！"),
                              QStringLiteral("连接数据库失败，请重新选择数据库或者重新输入数据库用户名及口令!"),
                              QStringLiteral("已新建数据库：\n") + QDir::toNativeSeparators(f.app.dbPath())}));
        QVERIFY(QFile::exists(f.app.dbPath()));
        QCOMPARE(iniDatabase(), f.app.dbPath());
        QCOMPARE(f.session.corpName, QStringLiteral("新公司"));
    }

    // createDatabase() refuses a path that already holds a file, leaving its bytes and the ini as
    // they were, and also refuses a blank name; on a good path it makes the missing folders,
    // writes the ini and accepts the dialog.
    void anExistingFileIsNeverOverwrittenByANewDatabase()
    {
        ShellFixture f;
        const QString other = f.app.dir() + QStringLiteral("notes.mdb");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the clerk's own file");
        file.close();
        DatabaseSettingsDialog dialog(other, f.files, f.messages);
        QVERIFY(!dialog.createDatabase());
        QCOMPARE(f.messages.boxes().size(), 1);
        QCOMPARE(f.messages.boxes().first().kind, ScriptedMessageService::Kind::Error);
        QVERIFY(f.messages.texts().first().startsWith(QStringLiteral("文件已存在，不能在其上新建数据库")));
        QCOMPARE(ReadWholeFile(other), QByteArray("the clerk's own file"));
        QVERIFY(iniDatabase().isEmpty());
        // A name of spaces only counts as no name.
        dialog.databaseEdit()->setText(QStringLiteral("  "));
        QVERIFY(!dialog.createDatabase());
        QCOMPARE(f.messages.texts().last(), QStringLiteral("请输入新数据库的文件名！"));
        // A folder that does not exist yet is made.
        const QString nested = f.app.dir() + QStringLiteral("数据/2005/Halvek.mdb");
        dialog.databaseEdit()->setText(nested);
        QVERIFY(dialog.createDatabase());
        QVERIFY(QFile::exists(nested));
        QCOMPARE(iniDatabase(), nested);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // On the fixture's database with no company entered, the company dialog comes before the
    // login, and no message box is shown at all.
    void noCompanyAsksForItBeforeTheLogin()
    {
        ShellFixture f(QString(), false);
        f.session.closeDatabase();
        DialogDriver driver;
        driver.answer = [](QDialog *d) {
            if (auto *corp = qobject_cast<CompanyInfoDialog *>(d)) {
                for (CorpField field : {CorpField::CorpName, CorpField::ObligorNo, CorpField::Address,
                                        CorpField::TaxNo, CorpField::PostalCode, CorpField::Tel, CorpField::Fax}) {
                    corp->edit(field)->setText(QStringLiteral("新公司"));
                }
                corp->pressOk();
            } else if (auto *logon = qobject_cast<LoginDialog *>(d)) {
                logon->passwordEdit()->setText(QStringLiteral("2468"));
                logon->pressOk();
            }
        };
        DesktopStartup startup(f.session, f.files);
        QVERIFY(startup.run());
        startup.finish();
        QCOMPARE(driver.seen, (QStringList{QStringLiteral("CompanyInfoDialog"), QStringLiteral("LoginDialog")}));
        // The login ends with admin as the current user.
        QCOMPARE(f.session.currentUser, QStringLiteral("admin"));
        QCOMPARE(f.session.corpName, QStringLiteral("新公司"));
        QVERIFY(f.messages.boxes().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Runs the built corvane binary on a folder holding only a newly created database. It checks
    // that the program is still running after 2.5 s and has added no file beside the database.
    void theProgramStartsOnAFreshDatabaseAndWaitsForTheUser()
    {
        QTemporaryDir home;
        QVERIFY(CreateDeliveredDatabase(home.path() + QStringLiteral("/Halvek.mdb")));
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A key made different for each run from a UUID written without braces or hyphens.
        env.insert(QStringLiteral("CORVANE_INSTANCE_KEY"), QStringLiteral("corvane-start-") + QUuid::createUuid().toString(QUuid::Id128));
        // The offscreen platform lets the program show its windows without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/corvane"),
                      {QStringLiteral("--home"), home.path()});
        QVERIFY(program.waitForStarted(10000));
        // Still running after the splash: it waits at the company dialog, not ended.
        QVERIFY(!program.waitForFinished(2500));
        // kill() is followed by a wait of up to 5 s so that the folder is listed after the process
        // has gone.
        program.kill();
        program.waitForFinished(5000);
        // It ran on the file in its folder and wrote nothing else there.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("Halvek.mdb")});
    }

    // Cancelling the company dialog makes run() fail before any login dialog appears.
    void cancelledCompanyDialogEndsWithoutLogin()
    {
        ShellFixture f(QString(), false);
        f.session.closeDatabase();
        DialogDriver driver;
        driver.answer = [](QDialog *d) { d->reject(); };
        DesktopStartup startup(f.session, f.files);
        QVERIFY(!startup.run());
        QCOMPARE(driver.seen, QStringList{QStringLiteral("CompanyInfoDialog")});
    }
};

QTEST_MAIN(ShellStartupTest)
#include "ShellStartupTest.moc"
