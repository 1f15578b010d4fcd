/*
 * Runs the poppler tools pdftotext and pdfinfo on a PDF and returns their text, page count or page
 * size. A tool that times out or exits non-zero fails the test. EnsureGuiApplication creates the
 * process's single QGuiApplication, on the offscreen platform unless a platform is already set.
 */
#include "PdfReadBack.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // Allows two minutes per tool. The exit code and stderr are checked, but stdout is returned
    // either way.
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString PdfText(const QString &path)
{
    EnsureGuiApplication();
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString PdfRawText(const QString &path, int page)
{
    QStringList args{QStringLiteral("-raw")};
    // A page of 0 or less reads every page; otherwise -f and -l both name the one page.
    if (page > 0) {
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    }
    return RunTool(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

int PdfPageCount(const QString &path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Returns -1 when pdfinfo printed no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageSize(const QString &path)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {path});
    const auto m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!m.hasMatch()) {
        return {};
    }
    const auto mm = [](const QString &pts) {
        // Converts points to whole millimetres: 1190.55 × 25.4 / 72 ≈ 420 and 841.89 ≈ 297, giving
        // "420 x 297".
        return QString::number(std::lround(pts.toDouble() * 25.4 / 72));
    };
    return mm(m.captured(1)) + QStringLiteral(" x ") + mm(m.captured(2));
}

void EnsureGuiApplication()
{
    if (QGuiApplication::instance()) {
        return;
    }
    // A platform chosen in the environment is kept; otherwise offscreen lets rendering run without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // argc and argv are static because the application object keeps using them for as long as it
    // exists.
    static int argc = 1;
    static char name[] = "corvane_test";
    static char *argv[] = {name, nullptr};
    // Left to the end of the process: fonts cached by the renderer outlive every test.
    new QGuiApplication(argc, argv);
}
