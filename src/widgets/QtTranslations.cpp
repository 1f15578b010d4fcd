/*
 * Loads Qt's own Chinese catalogue once per process, trying the program's folder, the installed
 * share folder and Qt's folder in that order.
 */
#include "widgets/QtTranslations.h"

#include "base/AppEnv.h"
#include "base/AppFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString InstallQtTranslations()
{
    // The static pointer is set only on success, so later calls return the loaded file at once,
    // while a failed search is tried again on the next call.
    static QTranslator *installed = nullptr;
    if (installed) {
        return installed->filePath();
    }
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    if (const QString share = InstalledShareDir(); !share.isEmpty()) {
        folders << share + QStringLiteral("translations");
    }
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Parented to the application object so it outlives every window; deleted below when no folder
    // has the catalogue.
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
            return translator->filePath();
        }
    }
    delete translator;
    return {};
}
