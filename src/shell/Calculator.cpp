/*
 * Finds a calculator by trying the KnownCalculators names in order on the executable search path.
 * It starts the first one found as a detached process, which runs on its own apart from this
 * program.
 */
#include "shell/Calculator.h"

#include <QProcess>
#include <QStandardPaths>

QStringList KnownCalculators()
{
    return {QStringLiteral("gnome-calculator"),
            QStringLiteral("kcalc"),
            QStringLiteral("mate-calc"),
            QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"),
            QStringLiteral("qalculate-qt"),
            QStringLiteral("xcalc")};
}

QString FindCalculator()
{
    // The list order decides which calculator is used when several are installed: the earliest
    // name found wins.
    for (const QString &name : KnownCalculators()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

bool StartCalculator()
{
    const QString path = FindCalculator();
    return !path.isEmpty() && QProcess::startDetached(path, {});
}

QString CalculatorMissingMessage()
{
    return QStringLiteral("未找到计算器程序！");
}
