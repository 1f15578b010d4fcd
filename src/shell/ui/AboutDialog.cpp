/*
 * Builds the About box. At the top are the program icon, name and version. Below them a group
 * names the system login user and the company passed in, and an OK button accepts the dialog.
 * Nothing in it changes after construction.
 */
#include "shell/ui/AboutDialog.h"

#include "base/AppFolder.h"
#include "base/BuildInfo.h"
#include "widgets/Icons.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The name shown comes from SystemUserName, not from the Session's logged-in user.
QString AboutDialog::LoginName()
{
    return SystemUserName();
}

AboutDialog::AboutDialog(const QString &corpName, QWidget *parent) : BaseDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("关于"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(18, 16, 18, 14);
    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    // The icon is drawn as a 48 by 48 pixmap, sized to sit beside the two title lines.
    picture->setPixmap(ProgramIcon(QStringLiteral("app")).pixmap(48, 48));
    top->addWidget(picture);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(QStringLiteral("Corvane"), this);
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);
    // Only the program name is coloured and enlarged to 16 points in bold; the version line keeps
    // the default font.
    title->setStyleSheet(QStringLiteral("color: #800000"));
    titles->addWidget(title);
    titles->addWidget(new QLabel(QStringLiteral("版本：") + ProgramVersion(), this));
    top->addLayout(titles);
    top->addStretch();
    v->addLayout(top);

    auto *group = new QGroupBox(QStringLiteral("本软件使用权属于："), this);
    auto *form = new QFormLayout(group);
    auto *user = new QLabel(LoginName(), group);
    // The object names on the two value labels let them be found by name, for example with
    // findChild.
    user->setObjectName(QStringLiteral("userLabel"));
    auto *corp = new QLabel(corpName, group);
    corp->setObjectName(QStringLiteral("corpLabel"));
    corp->setMinimumWidth(240);
    form->addRow(QStringLiteral("用户："), user);
    form->addRow(QStringLiteral("组织："), corp);
    v->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    // OK is the default button, so Enter closes the dialog.
    ok->setDefault(true);
    buttons->addWidget(ok);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
