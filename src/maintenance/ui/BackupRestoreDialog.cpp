/*
 * Builds the backup and restore dialog and runs the chosen operation. A pair of radio buttons
 * picks the mode, and updateGroups enables only the matching group; each group holds a path box, a
 * browse button and an action button. Browsing fills the path box through FileDialogs, using a
 * filter chosen by whether the database path is a server location. Each action button checks that
 * its box is not blank, sets the wait cursor and hands both paths to BackupDatabase or
 * RestoreDatabase together with the message service. Apart from its widgets, the dialog keeps only
 * the database path and the two services it was given.
 */
#include "maintenance/ui/BackupRestoreDialog.h"

#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "db/Sql.h"
#include "maintenance/BackupRestore.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one group box and hands its line edit, browse button and action button back through the
// reference parameters, so the caller can keep them as members or locals. Every widget is parented
// to the group, and the caller places the group in its own layout.
QGroupBox *fileGroup(QWidget *parent, const QString &label, QLineEdit *&edit,
                     QToolButton *&browse, QPushButton *&action, const QString &actionText)
{
    auto *group = new QGroupBox(parent);
    auto *h = new QHBoxLayout(group);
    h->addWidget(new QLabel(label, group));
    edit = new QLineEdit(group);
    edit->setMinimumWidth(260);
    h->addWidget(edit, 1);
    browse = new QToolButton(group);
    browse->setText(QStringLiteral("..."));
    h->addWidget(browse);
    action = new QPushButton(actionText, group);
    // With autoDefault off, the button does not become the dialog's default when focused, so Enter
    // in the path box does not press it.
    action->setAutoDefault(false);
    h->addWidget(action);
    return group;
}

} // namespace

BackupRestoreDialog::BackupRestoreDialog(const QString &databasePath, MessageService &messages,
                                     FileDialogs &files, QWidget *parent)
    : BaseDialog(parent), m_databasePath(databasePath), m_messages(messages), m_files(files)
{
    setObjectName(QStringLiteral("BackupRestoreDialog"));
    setWindowTitle(QStringLiteral("备份恢复数据库"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new Banner(QStringLiteral("备份恢复数据库"), QStringLiteral("backup"), this));
    auto *v = new QVBoxLayout;
    v->setContentsMargins(14, 10, 14, 12);
    outer->addLayout(v);

    // fileGroup fills these. They stay local because they are needed only for the connections made
    // at the end of the constructor.
    QToolButton *browseBackupButton = nullptr;
    QToolButton *browseRestoreButton = nullptr;
    m_backupRadio = new QRadioButton(QStringLiteral("数据库备份"), this);
    m_backupGroup = fileGroup(this, QStringLiteral("备份数据库名"), m_backupEdit,
                              browseBackupButton, m_backupButton, QStringLiteral("备份(&B)"));
    m_restoreRadio = new QRadioButton(QStringLiteral("数据库恢复"), this);
    m_restoreGroup = fileGroup(this, QStringLiteral("恢复数据库名"), m_restoreEdit,
                               browseRestoreButton, m_restoreButton, QStringLiteral("恢复(&R)"));
    v->addWidget(m_backupRadio);
    v->addWidget(m_backupGroup);
    v->addWidget(m_restoreRadio);
    v->addWidget(m_restoreGroup);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    // Escape presses Close, which rejects the dialog.
    close->setShortcut(Qt::Key_Escape);
    close->setAutoDefault(false);
    closeRow->addWidget(close);
    v->addLayout(closeRow);

    // Backup is the starting mode. updateGroups is called by hand because the toggled connection
    // does not exist yet, so setChecked sends it no signal.
    m_backupRadio->setChecked(true);
    updateGroups();
    // Only the backup radio is watched. Both radios have the same parent and are auto-exclusive,
    // so every switch between them toggles this one too.
    connect(m_backupRadio, &QRadioButton::toggled, this, &BackupRestoreDialog::updateGroups);
    connect(browseBackupButton, &QToolButton::clicked, this, &BackupRestoreDialog::browseBackup);
    connect(browseRestoreButton, &QToolButton::clicked, this, &BackupRestoreDialog::browseRestore);
    connect(m_backupButton, &QPushButton::clicked, this, &BackupRestoreDialog::backup);
    connect(m_restoreButton, &QPushButton::clicked, this, &BackupRestoreDialog::restore);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Exactly one group is enabled at a time, the one for the checked mode, so only one action button
// can be pressed.
void BackupRestoreDialog::updateGroups()
{
    m_backupGroup->setEnabled(m_backupRadio->isChecked());
    m_restoreGroup->setEnabled(!m_backupRadio->isChecked());
}

// A server's database is backed up as a pg_dump file (.dump), the file as a copy (.mdb).
QString BackupRestoreDialog::fileFilter() const
{
    return IsServerLocation(m_databasePath) ? QStringLiteral("*.dump (*.dump)")
                                            : QStringLiteral("*.mdb (*.mdb)");
}

void BackupRestoreDialog::browseBackup()
{
    // An empty name means the file dialog was cancelled, and the box keeps its earlier text.
    const QString name = m_files.saveFile(QStringLiteral("备份数据库"), fileFilter(), {});
    if (!name.isEmpty()) {
        m_backupEdit->setText(name);
    }
}

void BackupRestoreDialog::browseRestore()
{
    const QString name = m_files.openFile(QStringLiteral("恢复数据库"), fileFilter(), {});
    if (!name.isEmpty()) {
        m_restoreEdit->setText(name);
    }
}

void BackupRestoreDialog::backup()
{
    // Only blank input is refused here. Whether the path can be written is left to BackupDatabase,
    // which is given the message service.
    if (m_backupEdit->text().trimmed().isEmpty()) {
        m_messages.showInfo(QStringLiteral("备份数据库名不能为空！"));
        m_backupEdit->setFocus();
        return;
    }
    // Constructed before the call, so the wait cursor covers the whole backup.
    WaitCursor wait;
    BackupDatabase(m_databasePath, m_backupEdit->text(), m_messages);
}

void BackupRestoreDialog::restore()
{
    // Same blank check as backup; the path is passed on untrimmed, exactly as typed.
    if (m_restoreEdit->text().trimmed().isEmpty()) {
        m_messages.showInfo(QStringLiteral("请选择要恢复的数据库！"));
        m_restoreEdit->setFocus();
        return;
    }
    // The clerk waits in front of the hourglass: another program that keeps the file open is
    // waited for a few seconds, then he is told that the file is in use.
    constexpr int kDialogWaitMs = 10000;
    WaitCursor wait;
    RestoreDatabase(m_databasePath, m_restoreEdit->text(), m_messages, kDialogWaitMs);
}
