#pragma once

#include "widgets/BaseWindows.h"

class FileDialogs;
class MessageService;
class QLineEdit;
class QPushButton;

// "数据库设置": where the database file lies. OK saves the three boxes into Corvane.ini.
// "新建数据库" makes the delivered database at the path shown, saves the setting and closes as
// OK does, so the program goes on with the new file.
class DatabaseSettingsDialog final : public OkCancelDialog
{
    Q_OBJECT
public:
    DatabaseSettingsDialog(const QString &databasePath, FileDialogs &files,
                           MessageService &messages, QWidget *parent = nullptr);

    QLineEdit *databaseEdit() const { return m_database; }
    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *createButton() const { return m_create; }
    // The "..." button.
    void browse();
    // The "新建数据库" button; true when the file was made.
    bool createDatabase();

protected:
    bool onOk() override;

private:
    FileDialogs &m_files;
    MessageService &m_messages;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_create;
};
