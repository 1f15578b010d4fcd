// Qt's own dialogs speak the clerk's language: the program loads Qt's Chinese catalogue at
// start, so the message boxes' buttons, the file dialogs and the print preview read 确定, 取消,
// 是, 否 rather than OK and Cancel.

#include "widgets/QtFileDialogs.h"
#include "widgets/QtMessageService.h"
#include "widgets/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// The texts of the buttons of the message box up now; the box is closed with its first one.
QStringList takeBoxButtons()
{
    QStringList texts;
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        for (QAbstractButton *b : box->buttons()) {
            texts << b->text();
        }
        if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOTS")) {
            box->grab().save(qEnvironmentVariable("CORVANE_SCREENSHOTS") +
                             QStringLiteral("/message-box-%1.png").arg(box->windowTitle()));
        }
        box->buttons().first()->click();
    }
    return texts;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString loaded = InstallQtTranslations();
        QVERIFY2(loaded.endsWith(QStringLiteral("qtbase_zh_CN.qm")),
                 "Qt's Chinese catalogue (Debian: qt6-translations-l10n) must be installed");
        // Installed once: asking again changes nothing.
        QCOMPARE(InstallQtTranslations(), loaded);
    }

    void messageBoxesSayQueding()
    {
        QtMessageService messages;
        QStringList seen;
        QTimer::singleShot(0, [&seen] { seen = takeBoxButtons(); });
        messages.showError(QStringLiteral("保存失败！"));
        QCOMPARE(seen, QStringList{QStringLiteral("确定")});
        QTimer::singleShot(0, [&seen] { seen = takeBoxButtons(); });
        messages.showInfo(QStringLiteral("请输入金额！"));
        QCOMPARE(seen, QStringList{QStringLiteral("确定")});
        // Qt's standard buttons, as any stock box shows them.
        QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    }

    void theFileDialogSpeaksChinese()
    {
        QFileDialog dialog(nullptr, QStringLiteral("导出PDF"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(),
                 QStringLiteral("查找范围："));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
                 QStringLiteral("文件名称(&N)："));
        QStringList buttons;
        for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>()->buttons()) {
            buttons << b->text();
        }
        QCOMPARE(buttons, (QStringList{QStringLiteral("保存(&S)"), QStringLiteral("取消")}));
        if (qEnvironmentVariableIsSet("CORVANE_SCREENSHOTS")) {
            dialog.resize(640, 420);
            dialog.show();
            QTest::qWait(200);
            dialog.grab().save(qEnvironmentVariable("CORVANE_SCREENSHOTS") +
                               QStringLiteral("/file-dialog.png"));
        }
    }

    void thePrintPreviewsToolTipsAreChinese()
    {
        QPrintPreviewDialog preview;
        QStringList tips;
        for (QAction *a : preview.findChild<QToolBar *>()->actions()) {
            if (!a->isSeparator() && !a->toolTip().isEmpty()) {
                tips << a->toolTip();
            }
        }
        QVERIFY(!tips.isEmpty());
        for (const QString &tip : tips) {
            // Not one of Qt's English tips ("Print", "Zoom in", "Next page", …).
            QVERIFY2(tip.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]"))),
                     qPrintable(tip));
        }
    }
};

QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
