#pragma once

#include "widgets/BaseWindows.h"

class FileDialogs;
class MessageService;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// "数据库设置": where the database lies. "本机数据库文件": the file's path, OK saves the three
// boxes into Corvane.ini; "新建数据库" makes the delivered database at the path shown, saves the
// setting and closes as OK does, so the program goes on with the new file. "PostgreSQL 服务器":
// host, port, database, user and password; OK saves the server's URL
// (postgresql://user@host:port/database) as the database, with the user and password.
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
    QRadioButton *fileChoice() const { return m_fileChoice; }
    QRadioButton *serverChoice() const { return m_serverChoice; }
    QLineEdit *hostEdit() const { return m_host; }
    QLineEdit *portEdit() const { return m_port; }
    QLineEdit *serverDatabaseEdit() const { return m_serverDatabase; }
    QLineEdit *serverUserEdit() const { return m_serverUser; }
    QLineEdit *serverPasswordEdit() const { return m_serverPassword; }
    // The server's URL as the boxes give it.
    QString serverLocation() const;
    // The "..." button.
    void browse();
    // The "新建数据库" button; true when the file was made.
    bool createDatabase();

protected:
    bool onOk() override;

private:
    QWidget *makeFileBox(const QString &databasePath);
    QWidget *makeServerBox(const QString &databasePath);
    void showChoice();

    FileDialogs &m_files;
    MessageService &m_messages;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_create;
    QRadioButton *m_fileChoice;
    QRadioButton *m_serverChoice;
    QWidget *m_fileBox;
    QWidget *m_serverBox;
    QLineEdit *m_host;
    QLineEdit *m_port;
    QLineEdit *m_serverDatabase;
    QLineEdit *m_serverUser;
    QLineEdit *m_serverPassword;
};
