#pragma once

#include "org/EmpRules.h"
#include "org/EmployeeStore.h"

#include "widgets/BaseWindows.h"

class Database;
class MessageService;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class AdditionalDeductionPage;

// The employee dialog: a new employee of a department, or every field of an existing one
// except its code and department, on the page "基本信息" (with 纳税人身份, which follows the
// employee type until chosen); his declared deductions on the page "专项附加扣除", written as
// they are entered (AdditionalDeductionPage). Accepted when the row was saved.
class EmployeeDialog final : public OkCancelDialog
{
    Q_OBJECT
public:
    EmployeeDialog(Database &db, MessageService &messages, QWidget *parent = nullptr);

    void openForAdd(const QString &deptId);
    // False (after telling the user) when the employee could not be loaded.
    bool openForModify(const QString &empId);

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *deptEdit() const { return m_dept; }
    QComboBox *sexCombo() const { return m_sex; }
    QComboBox *typeCombo() const { return m_type; }
    QLineEdit *idCardEdit() const { return m_idCard; }
    QLineEdit *nationalityEdit() const { return m_nationality; }
    QLineEdit *telEdit() const { return m_tel; }
    QLineEdit *bankEdit() const { return m_bank; }
    QLineEdit *cardEdit() const { return m_card; }
    QRadioButton *inServiceRadio() const { return m_inService; }
    QRadioButton *departedRadio() const { return m_departed; }
    QDateEdit *entryDateEdit() const { return m_entry; }
    QDateEdit *departureDateEdit() const { return m_departure; }
    QLineEdit *addressEdit() const { return m_address; }
    QLineEdit *remarkEdit() const { return m_remark; }
    QComboBox *statusCombo() const { return m_status; }
    QComboBox *idTypeCombo() const { return m_idType; }
    QTabWidget *pages() const { return m_pages; }
    AdditionalDeductionPage *deductionPage() const { return m_deductions; }

protected:
    bool onOk() override;

private:
    void build();
    void setCaption(const QString &text);
    void applyNationalityDefault();
    void stateClicked();
    EmpInput input() const;

    EmployeeStore m_store;
    MessageService &m_messages;
    EmpEditState m_state;
    EmployeeRecord m_loaded;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_dept = nullptr;
    QComboBox *m_sex = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_idCard = nullptr;
    QLineEdit *m_nationality = nullptr;
    QLineEdit *m_tel = nullptr;
    QLineEdit *m_bank = nullptr;
    QLineEdit *m_card = nullptr;
    QRadioButton *m_inService = nullptr;
    QRadioButton *m_departed = nullptr;
    QDateEdit *m_entry = nullptr;
    QDateEdit *m_departure = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_remark = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_idType = nullptr;
    QTabWidget *m_pages = nullptr;
    AdditionalDeductionPage *m_deductions = nullptr;
};

// Run the dialog; true when an employee was saved.
bool AddEmp(Database &db, MessageService &messages, const QString &deptId,
            QWidget *parent = nullptr);
bool ModifyEmp(Database &db, MessageService &messages, const QString &empId,
               QWidget *parent = nullptr);
