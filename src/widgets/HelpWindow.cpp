/*
 * Keeps one help browser at a time, held through a function-local QPointer that becomes null once
 * the browser is destroyed. ShowHelpFrom replaces any open browser, CloseHelp removes it, and
 * OpenHelpPage reads its current page.
 */
#include "widgets/HelpWindow.h"

#include "base/Help.h"
#include "base/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser> &helpWindow()
{
    // The QPointer clears itself when the browser is deleted, including through WA_DeleteOnClose,
    // so it never points to a destroyed window.
    static QPointer<QTextBrowser> window;
    return window;
}

} // namespace

void CloseHelp()
{
    if (helpWindow()) {
        helpWindow()->close();
        // Deletes at once instead of waiting for the deferred deletion that close schedules, so
        // the old window is gone before a new one opens.
        delete helpWindow().data();
    }
}

void ShowHelp(const QString &topic, MessageService &messages)
{
    ShowHelpFrom(HelpFolder(), topic, messages);
}

void ShowHelpFrom(const QString &folder, const QString &topic, MessageService &messages)
{
    // A missing folder is reported before CloseHelp runs, so an already open help window stays
    // open.
    if (!QFileInfo(folder).isDir()) {
        messages.showError(MissingHelpMessage());
        return;
    }
    CloseHelp();
    QString page = HelpPageIn(folder, topic);
    // An unknown topic falls back to the page HelpPageIn gives for an empty topic.
    if (!QFileInfo::exists(page)) {
        page = HelpPageIn(folder, QString());
    }
    auto *browser = new QTextBrowser;
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setWindowTitle(QStringLiteral("Corvane帮助"));
    browser->setOpenLinks(true);
    // Relative links in the pages resolve inside the help folder.
    browser->setSearchPaths({folder});
    browser->setSource(QUrl::fromLocalFile(page));
    browser->resize(720, 560);
    browser->show();
    browser->raise();
    helpWindow() = browser;
}

QString OpenHelpPage()
{
    return helpWindow() ? helpWindow()->source().toLocalFile() : QString();
}
