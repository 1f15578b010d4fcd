#include "shell/ui/DatabaseSettingsDialog.h"

#include "base/AppEnv.h"
#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "shell/Startup.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

DatabaseSettingsDialog::DatabaseSettingsDialog(const QString &databasePath, FileDialogs &files,
                                               MessageService &messages, QWidget *parent)
    : OkCancelDialog(Buttons::Vertical, QStringLiteral("数据库环境设置"), QStringLiteral("setup"),
                     parent),
      m_files(files), m_messages(messages)
{
    setObjectName(QStringLiteral("DatabaseSettingsDialog"));
    setWindowTitle(QStringLiteral("数据库设置"));
    m_database = new QLineEdit(databasePath, body());
    m_database->setObjectName(QStringLiteral("databaseEdit"));
    m_database->setMinimumWidth(300);
    auto *browseButton = new QToolButton(body());
    browseButton->setText(QStringLiteral("..."));
    m_user = new QLineEdit(body());
    m_user->setObjectName(QStringLiteral("userEdit"));
    m_password = new QLineEdit(body());
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);

    m_create = new QPushButton(QStringLiteral("新建数据库"), body());
    m_create->setObjectName(QStringLiteral("createButton"));
    m_create->setAutoDefault(false);
    m_create->setToolTip(QStringLiteral("在上面的路径新建一个空的数据库"));
    // The two boxes are the connection's, kept as typed; the file needs neither.
    auto *hint =
        new QLabel(QStringLiteral("用户帐号和用户口令只作记录，打开数据库不需要填写。"), body());
    hint->setObjectName(QStringLiteral("credentialsHint"));
    hint->setStyleSheet(QStringLiteral("color: #555555"));

    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("数据库："), body()), 0, 0);
    grid->addWidget(m_database, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(m_create, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("用户帐号："), body()), 2, 0);
    grid->addWidget(m_user, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("用户口令："), body()), 3, 0);
    grid->addWidget(m_password, 3, 1, 1, 2);
    grid->addWidget(hint, 4, 0, 1, 3);
    cancelButton()->setShortcut(Qt::Key_Escape);
    connect(browseButton, &QToolButton::clicked, this, &DatabaseSettingsDialog::browse);
    connect(m_create, &QPushButton::clicked, this, &DatabaseSettingsDialog::createDatabase);
}

bool DatabaseSettingsDialog::createDatabase()
{
    const QString path = m_database->text().trimmed();
    const QString refusal = CreateNewDatabase(path);
    if (!refusal.isEmpty()) {
        m_messages.showError(refusal);
        m_database->setFocus();
        return false;
    }
    m_database->setText(path);
    m_messages.showInfo(QStringLiteral("已新建数据库：") + u'\n' + QDir::toNativeSeparators(path));
    // As OK: the setting names the new file, and the connection is tried with it.
    if (onOk()) {
        accept();
    }
    return true;
}

void DatabaseSettingsDialog::browse()
{
    const QString chosen = m_files.openFile(QStringLiteral("请选择数据库文件(*.mdb)"),
                                            QStringLiteral("数据库文件 (*.mdb)"), GetAppDir());
    if (!chosen.isEmpty()) {
        m_database->setText(chosen);
    }
}

bool DatabaseSettingsDialog::onOk()
{
    // The connection is retried with what Corvane.ini holds: a path that could not be
    // written would be tried as the old one and reported as a missing database.
    if (!SaveDatabaseSetting(m_database->text(), m_user->text(), m_password->text())) {
        m_messages.showError(QStringLiteral("保存失败！"));
        return false;
    }
    return true;
}
