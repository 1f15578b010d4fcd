#pragma once

#include "payslips/PayslipData.h"
#include "widgets/BaseWindows.h"
#include "widgets/PeriodDialog.h"

#include <functional>
#include <memory>

class Database;
class FileDialogs;
class MessageService;
class PayslipForm;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class ReturnForm;
class TaxRates;

// "打印工资条": a month (posted or draft) and whose payslips (everyone, one department, one
// employee by his code), then the print preview, the printer, a PDF file or a workbook. Each
// press reads the month afresh, so a row saved in the wage window meanwhile is on the slips.
class PayslipDialog final : public BaseDialog
{
    Q_OBJECT
public:
    // What the dialog shows and asks beyond itself (replaced in tests).
    struct Hooks
    {
        std::function<void(const ReturnForm &form, QWidget *parent)> preview;
        // Asks for a printer and prints; false when the print dialog was cancelled.
        std::function<bool(const ReturnForm &form, QWidget *parent)> print;
    };

    PayslipDialog(Database &db, const TaxRates &rates, MessageService &messages, FileDialogs &files,
                  const QString &company, YearMonth month, QWidget *parent = nullptr);
    ~PayslipDialog() override;

    Hooks hooks;

    // The buttons, top to bottom.
    bool preview();   // "预览(&V)"
    bool print();     // "打印(&P)"
    bool savePdf();   // "保存PDF"
    bool saveExcel(); // "保存Excel"

    // The request as the fields say.
    PayslipRequest request() const;
    QSpinBox *yearBox() const { return m_year; }
    QComboBox *monthBox() const { return m_month; }
    QRadioButton *everyoneButton() const { return m_everyone; }
    QRadioButton *deptButton() const { return m_byDept; }
    QRadioButton *employeeButton() const { return m_byEmployee; }
    QComboBox *deptBox() const { return m_dept; }
    QLineEdit *employeeEdit() const { return m_employee; }
    QPushButton *button(const QString &caption) const;

private:
    void build();
    void loadDepartments();
    void scopeChanged();
    // The slips of the request, or nothing (the refusal told).
    std::optional<PayslipSet> load();
    std::unique_ptr<PayslipForm> makeForm();
    QString suggestedPath(const QString &suffix) const;

    Database &m_db;
    const TaxRates &m_rates;
    MessageService &m_messages;
    FileDialogs &m_files;
    QString m_company;
    QSpinBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QRadioButton *m_everyone = nullptr;
    QRadioButton *m_byDept = nullptr;
    QRadioButton *m_byEmployee = nullptr;
    QComboBox *m_dept = nullptr;
    QLineEdit *m_employee = nullptr;
    QList<QPushButton *> m_buttons;
};

// Shows the dialog for the month given (the wage window's, or today's).
void ShowPayslips(Database &db, const TaxRates &rates, MessageService &messages,
                  const QString &company, YearMonth month, QWidget *parent);
