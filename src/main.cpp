// corvane: the desktop program.

#include "base/AppEnv.h"
#include "base/AppFolder.h"
#include "base/BuildInfo.h"
#include "db/OperationLog.h"
#include "shell/Session.h"
#include "shell/SingleInstance.h"
#include "shell/ui/DesktopStartup.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SubsystemFunctions.h"
#include "tax/TaxRates.h"
#include "widgets/BaseWindows.h"
#include "widgets/Icons.h"
#include "widgets/QtFileDialogs.h"
#include "widgets/QtMessageService.h"
#include "widgets/QtTranslations.h"

#include <QApplication>

#include <cstdio>

namespace {

// Answered before any window exists, so that they work without a display.
bool printHelpOrVersion(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h") {
            std::fputs(
                "用法: corvane [--home 目录]\n"
                "\n"
                "  --home 目录   以该目录为程序目录（数据库 "
                "Halvek.mdb、Corvane.ini、导出和备份所在）；\n"
                "                也可用环境变量 CORVANE_HOME 指定。默认为程序所在目录；\n"
                "                安装的程序为 ~/.local/share/Corvane（$XDG_DATA_HOME/Corvane）。\n"
                "  --version     显示版本。\n"
                "  --help        显示本说明。\n",
                stdout);
            return true;
        }
        if (arg == "--version") {
            std::printf("corvane %s\n", qPrintable(ProgramVersion()));
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (printHelpOrVersion(argc, argv)) {
        return 0;
    }
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title, so that a maximised function
    // window read "Corvane - [工资计算] — Corvane".
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolbeck"));
    InstallQtTranslations(); // 确定, 取消, 是, 否 in Qt's own dialogs
    SetAppDir(ChooseAppDir(app.arguments(), QCoreApplication::applicationDirPath()));
    SetLogActor({QString(), LogOrigin::Desktop}); // the login names the user

    // A second copy only brings the first one forward.
    SingleInstance instance;
    if (instance.anotherIsRunning()) {
        return 0;
    }
    QApplication::setFont(ProgramFont());
    QApplication::setWindowIcon(ProgramIcon(QStringLiteral("app")));

    QtMessageService messages;
    QtFileDialogs files;
    Session session(messages);

    // Until the main window is up, a second start brings the splash or the dialog forward.
    auto earlyRaise = QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        if (QWidget *front = QApplication::activeModalWidget()) {
            front->showMinimized();
            front->showNormal();
            front->raise();
            front->activateWindow();
        }
    });

    DesktopStartup startup(session, files);
    // The tax rate sets load between the connection and the company record.
    startup.hooks().loadRateSets = [&session] {
        return LoadEveryTaxRateSet(session.db(), session.taxRates(), session.messages());
    };
    if (!startup.run()) {
        return 0;
    }

    MainWindow window(session, files);
    WireSubsystemFunctions(window, session);
    QObject::disconnect(earlyRaise);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     &MainWindow::bringForward);
    window.showMaximized();
    startup.finish();
    return app.exec();
}
