#pragma once

#include "tax/AdditionalDeduction.h"

#include <QWidget>

class Database;
class MessageService;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The page "专项附加扣除" of the employee dialog: the employee's declared deductions (a grid;
// add, change, delete) and his years with 全年6万元减除. Each change is written at once, checked
// by the rules the command line uses; a refusal names the rule and changes nothing. A new
// employee has the page only once he is saved.
class AdditionalDeductionPage final : public QWidget
{
    Q_OBJECT
public:
    AdditionalDeductionPage(Database &db, MessageService &messages, QWidget *parent = nullptr);

    // The employee whose deductions are shown (his code as Employee holds it); empty: none yet.
    void setEmployee(const QString &empId, int year);

    QTableWidget *grid() const { return m_grid; }
    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *amountEdit() const { return m_amount; }
    QDateEdit *fromEdit() const { return m_from; }
    QCheckBox *hasEndBox() const { return m_hasEnd; }
    QDateEdit *toEdit() const { return m_to; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *changeButton() const { return m_change; }
    QPushButton *deleteButton() const { return m_delete; }
    QSpinBox *yearBox() const { return m_year; }
    QCheckBox *fullYearBox() const { return m_fullYear; }
    const QList<AdditionalDeductionEntry> &entries() const { return m_entries; }

    // "添加", "修改" (the selected entry), "删除" (the selected entry, after the question).
    bool addEntry();
    bool changeEntry();
    bool deleteEntry();

private:
    void build();
    void reload();
    void showSelected();
    void showFullYear();
    void fullYearToggled(bool on);
    // The editor's entry; nothing (and the refusal shown) when the amount is not one.
    std::optional<AdditionalDeductionEntry> edited() const;
    int selectedRow() const;

    Database &m_db;
    MessageService &m_messages;
    QString m_empId;
    QList<AdditionalDeductionEntry> m_entries;
    QLabel *m_hint = nullptr;
    QWidget *m_content = nullptr;
    QTableWidget *m_grid = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_amount = nullptr;
    QDateEdit *m_from = nullptr;
    QCheckBox *m_hasEnd = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_delete = nullptr;
    QSpinBox *m_year = nullptr;
    QCheckBox *m_fullYear = nullptr;
};
