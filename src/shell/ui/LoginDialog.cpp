/*
 * Builds the login dialog and checks the typed user and password against the users read at
 * construction. A fixed counter object, LoginAttempts, judges each OK press. Before every check,
 * OK runs the database upgrade and loads the tables it brought. Each attempt is logged. Only a
 * successful login records the user, both in the session and as "LastUser" in Corvane.ini, which
 * the next dialog offers.
 */
#include "shell/ui/LoginDialog.h"

#include "base/MessageService.h"
#include "shell/Session.h"
#include "base/Settings.h"
#include "db/DeliveredData.h"
#include "maintenance/CorpInfoStore.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kIni = QStringLiteral("Corvane.ini");
}

LoginDialog::LoginDialog(Session &session, QWidget *parent)
    : OkCancelDialog(Buttons::Horizontal, QStringLiteral("Corvane"), QStringLiteral("login"),
                       parent),
      m_session(session)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(QStringLiteral("系统登录"));
    m_user = new QLineEdit(body());
    m_user->setObjectName(QStringLiteral("userEdit"));
    m_user->setMaxLength(10);
    m_password = new QLineEdit(body());
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setMaxLength(10);
    m_password->setEchoMode(QLineEdit::Password);
    m_hint = new QLabel(QStringLiteral("初次使用本系统用户名为admin，密码为")
                            + QString::fromLatin1(Delivered::kAdminPassword),
                        body());
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    m_hint->setStyleSheet(QStringLiteral("color: #505050"));

    auto *v = new QVBoxLayout(body());
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_hint);
    v->addSpacing(8);
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    auto *userLabel = new QLabel(QStringLiteral("用户名(&U):"), body());
    userLabel->setBuddy(m_user);
    auto *pwdLabel = new QLabel(QStringLiteral("密码(&P):"), body());
    pwdLabel->setBuddy(m_password);
    form->addRow(userLabel, m_user);
    form->addRow(pwdLabel, m_password);
    v->addLayout(form);
    // The password box comes first in tab order and takes the focus, since the user name is
    // usually prefilled.
    setTabOrder(m_password, m_user);
    m_password->setFocus();

    // The box offers the system user even when the users cannot be read.
    m_user->setText(QStringLiteral("admin"));
    const auto users = UserStore(session.db()).loadAll();
    // When the users cannot be read, the counter gets an empty list and the constructor stops
    // here, so the last user and the company name are not read.
    if (!users) {
        session.messages().showError(QStringLiteral("查询数据库失败！"));
        m_attempts = std::make_unique<LoginAttempts>(QList<UserRow>());
        return;
    }
    m_attempts = std::make_unique<LoginAttempts>(*users);
    const QString last = ReadIniValue(kIni, QStringLiteral("LastUser"), QStringLiteral("UserName"));
    if (!last.isEmpty()) {
        m_user->setText(last);
    }
    const auto corp = CorpInfoStore(session.db()).load();
    // The outer test is a failed query. The inner value is empty when the company record does not
    // exist, and corpName is then left as it was.
    if (!corp) {
        session.messages().showError(QStringLiteral("查询数据库失败！"));
    } else if (*corp) {
        session.corpName = (*corp)->corpName;
    }
}

bool LoginDialog::onOk()
{
    // The upgrade runs on every OK press, before the password is checked. A failure only shows its
    // message, and the login goes on.
    if (!UpgradeAtLogin(m_session.db())) {
        m_session.messages().showError(UpgradeFailedMessage(m_session.db()));
    }
    LoadTablesTheUpgradeBrought(m_session);
    m_last = m_attempts->press(m_user->text(), m_password->text());
    // The attempt is logged whatever the result, before the result is acted on.
    LogLoginAttempt(m_session.db(), m_last, m_user->text());
    switch (m_last) {
    case LoginAttempts::Result::GiveUp:
        // GiveUp rejects the whole dialog instead of letting the clerk try again.
        reject();
        return false;
    case LoginAttempts::Result::UnknownUser:
        m_session.messages().showWarning(LoginMessage(m_last));
        m_user->setFocus();
        return false;
    case LoginAttempts::Result::WrongPassword:
        m_session.messages().showWarning(LoginMessage(m_last));
        m_password->setFocus();
        return false;
    case LoginAttempts::Result::LoggedIn:
        break;
    }
    // Only a successful login reaches here, so a rejected name is never stored as the last user.
    m_session.currentUser = m_user->text();
    WriteIniString(kIni, QStringLiteral("LastUser"), QStringLiteral("UserName"), m_user->text());
    if (const QString twice = KeyConflictWarning(m_session.db()); !twice.isEmpty()) {
        m_session.messages().showWarning(twice);
    }
    return true;
}
