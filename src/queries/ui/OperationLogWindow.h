#pragma once

#include "queries/OperationLogQuery.h"
#include "queries/ui/GridQueryWindow.h"

class QComboBox;
class QDateEdit;

// "操作日志": who did what, newest first, narrowed by a date range, a user and a kind; the
// export writes what is shown.
class OperationLogWindow final : public GridQueryWindow
{
    Q_OBJECT
public:
    OperationLogWindow(Database &db, MessageService &messages, FileOpener &opener,
                       QWidget *parent = nullptr);

    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QComboBox *userBox() const { return m_user; }
    QComboBox *kindBox() const { return m_kind; }
    LogFilter filter() const;

protected:
    QueryRun fetch() override;

private:
    void fillUsers();

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_user = nullptr;
    QComboBox *m_kind = nullptr;
};
