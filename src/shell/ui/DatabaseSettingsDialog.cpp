#include "shell/ui/DatabaseSettingsDialog.h"

#include "base/AppEnv.h"
#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "db/Sql.h"
#include "shell/Startup.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

DatabaseSettingsDialog::DatabaseSettingsDialog(const QString &databasePath, FileDialogs &files,
                                               MessageService &messages, QWidget *parent)
    : OkCancelDialog(Buttons::Vertical, QStringLiteral("数据库环境设置"), QStringLiteral("setup"),
                     parent),
      m_files(files), m_messages(messages)
{
    setObjectName(QStringLiteral("DatabaseSettingsDialog"));
    setWindowTitle(QStringLiteral("数据库设置"));
    m_fileChoice = new QRadioButton(QStringLiteral("本机数据库文件"), body());
    m_fileChoice->setObjectName(QStringLiteral("fileChoice"));
    m_serverChoice = new QRadioButton(QStringLiteral("PostgreSQL 服务器"), body());
    m_serverChoice->setObjectName(QStringLiteral("serverChoice"));
    m_fileBox = makeFileBox(databasePath);
    m_serverBox = makeServerBox(databasePath);

    auto *choices = new QHBoxLayout;
    choices->addWidget(m_fileChoice);
    choices->addWidget(m_serverChoice);
    choices->addStretch();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addWidget(m_fileBox);
    layout->addWidget(m_serverBox);
    (IsServerLocation(databasePath) ? m_serverChoice : m_fileChoice)->setChecked(true);
    showChoice();
    cancelButton()->setShortcut(Qt::Key_Escape);
    // Only the file button's toggled signal is connected. Since the buttons are exclusive, every
    // switch toggles it, and showChoice reads both states.
    connect(m_fileChoice, &QRadioButton::toggled, this, &DatabaseSettingsDialog::showChoice);
}

QWidget *DatabaseSettingsDialog::makeFileBox(const QString &databasePath)
{
    auto *box = new QWidget(body());
    box->setObjectName(QStringLiteral("fileBox"));
    // A server URL does not belong in the file field, so the field then starts empty.
    m_database = new QLineEdit(IsServerLocation(databasePath) ? QString() : databasePath, box);
    m_database->setObjectName(QStringLiteral("databaseEdit"));
    m_database->setMinimumWidth(300);
    auto *browseButton = new QToolButton(box);
    browseButton->setText(QStringLiteral("..."));
    m_user = new QLineEdit(box);
    m_user->setObjectName(QStringLiteral("userEdit"));
    m_password = new QLineEdit(box);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);

    m_create = new QPushButton(QStringLiteral("新建数据库"), box);
    m_create->setObjectName(QStringLiteral("createButton"));
    // With autoDefault off, the button does not become the default when it has focus, so Enter in
    // a field never creates a database.
    m_create->setAutoDefault(false);
    m_create->setToolTip(QStringLiteral("在上面的路径新建一个空的数据库"));
    // The two boxes are the connection's, kept as typed; the file needs neither.
    auto *hint =
        new QLabel(QStringLiteral("用户帐号和用户口令只作记录，打开数据库不需要填写。"), box);
    hint->setObjectName(QStringLiteral("credentialsHint"));
    hint->setStyleSheet(QStringLiteral("color: #555555"));

    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("数据库："), box), 0, 0);
    grid->addWidget(m_database, 0, 1);
    grid->addWidget(browseButton, 0, 2);
    grid->addWidget(m_create, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("用户帐号："), box), 2, 0);
    grid->addWidget(m_user, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("用户口令："), box), 3, 0);
    grid->addWidget(m_password, 3, 1, 1, 2);
    grid->addWidget(hint, 4, 0, 1, 3);
    connect(browseButton, &QToolButton::clicked, this, &DatabaseSettingsDialog::browse);
    connect(m_create, &QPushButton::clicked, this, &DatabaseSettingsDialog::createDatabase);
    return box;
}

QWidget *DatabaseSettingsDialog::makeServerBox(const QString &databasePath)
{
    auto *box = new QWidget(body());
    box->setObjectName(QStringLiteral("serverBox"));
    const auto edit = [box](const char *name) {
        auto *e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    m_host = edit("hostEdit");
    m_port = edit("portEdit");
    // The validator allows only 1 to 65535. The field can still be emptied, and serverLocation
    // then leaves the port out of the URL.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_serverDatabase = edit("serverDatabaseEdit");
    m_serverUser = edit("serverUserEdit");
    m_serverPassword = edit("serverPasswordEdit");
    m_serverPassword->setEchoMode(QLineEdit::Password);
    // 5432 is set first and is replaced only when the stored URL carries a port of its own.
    m_port->setText(QStringLiteral("5432"));
    if (IsServerLocation(databasePath)) {
        const QUrl url(databasePath.trimmed());
        // A host query parameter (a socket folder) takes priority over the URL's host part. This
        // reads back what serverLocation writes for sockets.
        const QString socketFolder =
            QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        m_host->setText(socketFolder.isEmpty() ? url.host() : socketFolder);
        if (url.port() > 0) {
            m_port->setText(QString::number(url.port()));
        }
        // The leading slash of the path is dropped, so "/payroll" shows as "payroll".
        m_serverDatabase->setText(url.path(QUrl::FullyDecoded).mid(1));
        m_serverUser->setText(url.userName(QUrl::FullyDecoded));
    }
    auto *hint =
        new QLabel(QStringLiteral("口令可不填，改用 ~/.pgpass 或环境变量 PGPASSWORD。"), box);
    hint->setStyleSheet(QStringLiteral("color: #555555"));

    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<const char *, QLineEdit *>> rows{{"服务器：", m_host},
                                                           {"端口：", m_port},
                                                           {"数据库名：", m_serverDatabase},
                                                           {"用户帐号：", m_serverUser},
                                                           {"用户口令：", m_serverPassword}};
    for (int r = 0; r < rows.size(); ++r) {
        // The labels are UTF-8 literals, which is why they go through fromUtf8.
        grid->addWidget(new QLabel(QString::fromUtf8(rows.at(r).first), box), r, 0);
        grid->addWidget(rows.at(r).second, r, 1);
    }
    // The hint spans both columns on the row after the last field.
    grid->addWidget(hint, int(rows.size()), 0, 1, 2);
    return box;
}

void DatabaseSettingsDialog::showChoice()
{
    m_fileBox->setVisible(m_fileChoice->isChecked());
    m_serverBox->setVisible(m_serverChoice->isChecked());
}

QString DatabaseSettingsDialog::serverLocation() const
{
    const QString host = m_host->text().trimmed();
    const QString user = m_serverUser->text().trimmed();
    const QString port = m_port->text().trimmed();
    // A folder is the Unix socket's, which libpq takes as the "host" parameter.
    const bool socket = host.startsWith(u'/');
    QString url = QStringLiteral("postgresql://");
    if (!user.isEmpty()) {
        // The user name is percent-encoded so that an '@' or ':' in it cannot split the URL.
        url += QString::fromLatin1(QUrl::toPercentEncoding(user)) + u'@';
    }
    if (!socket) {
        // ':', '[' and ']' are left unencoded, so a bracketed IPv6 address such as [::1] passes
        // through as typed.
        url += QString::fromLatin1(QUrl::toPercentEncoding(host, ":[]"));
    }
    if (!port.isEmpty()) {
        url += u':' + port;
    }
    // The database name is always added after a slash, even when empty. onOk refuses an empty name
    // before this is called.
    url += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(m_serverDatabase->text().trimmed()));
    if (socket) {
        url += QStringLiteral("?host=") + QString::fromLatin1(QUrl::toPercentEncoding(host, "/"));
    }
    return url;
}

bool DatabaseSettingsDialog::createDatabase()
{
    const QString path = m_database->text().trimmed();
    // CreateNewDatabase refuses an empty name or an existing file and makes the folder. A
    // non-empty result is the message to show.
    const QString refusal = CreateNewDatabase(path);
    if (!refusal.isEmpty()) {
        m_messages.showError(refusal);
        m_database->setFocus();
        return false;
    }
    // The trimmed path is written back, so onOk saves exactly the file just made.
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
    // A cancelled choice returns empty and leaves the field as it was.
    const QString chosen = m_files.openFile(QStringLiteral("请选择数据库文件(*.mdb)"),
                                            QStringLiteral("数据库文件 (*.mdb)"), GetAppDir());
    if (!chosen.isEmpty()) {
        m_database->setText(chosen);
    }
}

bool DatabaseSettingsDialog::onOk()
{
    if (m_serverChoice->isChecked()) {
        // Of the server fields, only the database name is required here; the host, port and user
        // may stay empty.
        if (m_serverDatabase->text().trimmed().isEmpty()) {
            m_messages.showError(QStringLiteral("请输入数据库名！"));
            m_serverDatabase->setFocus();
            return false;
        }
        // The server password is saved untrimmed, while the user name is trimmed.
        if (!SaveDatabaseSetting(serverLocation(), m_serverUser->text().trimmed(),
                                 m_serverPassword->text())) {
            m_messages.showError(QStringLiteral("保存失败！"));
            return false;
        }
        return true;
    }
    // The connection is retried with what Corvane.ini holds: a path that could not be
    // written would be tried as the old one and reported as a missing database.
    if (!SaveDatabaseSetting(m_database->text(), m_user->text(), m_password->text())) {
        m_messages.showError(QStringLiteral("保存失败！"));
        return false;
    }
    return true;
}
