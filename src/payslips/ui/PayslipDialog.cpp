/*
 * Lets the user pick a month and a scope, then builds the payslips afresh on each press for a
 * preview, a printer, a PDF or a workbook. load() turns the fields into a request, refuses an
 * empty employee code and reports LoadPayslips' refusal; preview, print and PDF wrap the set in a
 * PayslipForm, while the workbook takes the set itself. Preview and print go through the public
 * hooks, which the constructor fills before build() creates the widgets.
 */
#include "payslips/ui/PayslipDialog.h"

#include "base/AppEnv.h"
#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "org/DepartmentStore.h"
#include "org/OrgTypes.h"
#include "payslips/PayslipForm.h"
#include "payslips/PayslipWorkbook.h"
#include "returns/FormOutput.h"
#include "returns/ui/ReturnPreviewDialog.h"
#include "widgets/ProgressWindow.h"
#include "widgets/QtFileDialogs.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kPdfFailed = QStringLiteral("PDF文件保存失败！");
const QString kExcelFailed = QStringLiteral("工资条保存失败！");
const QString kNoEmployeeCode = QStringLiteral("请输入员工编号！");

} // namespace

PayslipDialog::PayslipDialog(Database &db, const TaxRates &rates, MessageService &messages,
                             FileDialogs &files, const QString &company, YearMonth month,
                             QWidget *parent)
    : BaseDialog(parent), m_db(db), m_rates(rates), m_messages(messages), m_files(files),
      m_company(company)
{
    setObjectName(QStringLiteral("PayslipDialog"));
    setWindowTitle(QStringLiteral("打印工资条"));
    // The preview hook captures this for the file and message services, so it can only run while
    // the dialog exists.
    hooks.preview = [this](const ReturnForm &form, QWidget *parent) {
        ReturnPreviewDialog dialog(form, m_files, m_messages, parent);
        dialog.exec();
    };
    // Prints on a printer set to the form's name and page layout; a cancelled print dialog returns
    // false before anything is drawn, and the wait cursor covers only PrintForm.
    hooks.print = [](const ReturnForm &form, QWidget *parent) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(form.jobTitle());
        printer.setPageLayout(form.pageLayout());
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        const WaitCursor wait;
        return PrintForm(form, printer);
    };
    // build() creates the year, month, department and option widgets, so it must run before the
    // lines below touch them.
    build();
    m_year->setValue(month.year);
    m_month->setCurrentIndex(month.month - 1);
    loadDepartments();
    scopeChanged();
}

PayslipDialog::~PayslipDialog() = default;

void PayslipDialog::build()
{
    auto *banner = new Banner(windowTitle(), QStringLiteral("slip"), this);

    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("yearBox"));
    m_year->setRange(1900, 2500);
    m_year->setMinimumWidth(90);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("monthBox"));
    for (int m = 1; m <= 12; ++m) {
        // Each item carries its month number, which request() and suggestedPath() read instead of
        // the index.
        m_month->addItem(QString::number(m), m);
    }
    m_month->setMinimumWidth(90);
    auto *period = new QFormLayout;
    AddLabelledRow(period, QStringLiteral("年份(&Y)："), m_year);
    AddLabelledRow(period, QStringLiteral("月份(&M)："), m_month);

    auto *scope = new QGroupBox(QStringLiteral("打印范围"), this);
    m_everyone = new QRadioButton(QStringLiteral("全部员工(&A)"), scope);
    m_everyone->setObjectName(QStringLiteral("optEveryone"));
    m_byDept = new QRadioButton(QStringLiteral("部门(&D)："), scope);
    m_byDept->setObjectName(QStringLiteral("optDept"));
    m_byEmployee = new QRadioButton(QStringLiteral("员工编号(&E)："), scope);
    m_byEmployee->setObjectName(QStringLiteral("optEmployee"));
    m_dept = new QComboBox(scope);
    m_dept->setObjectName(QStringLiteral("deptBox"));
    m_dept->setMinimumWidth(200);
    m_employee = new QLineEdit(scope);
    m_employee->setObjectName(QStringLiteral("employeeEdit"));
    // Checked before the toggled signals are connected, so no scopeChanged() fires here; the
    // constructor calls it once instead.
    m_everyone->setChecked(true);
    auto *grid = new QGridLayout(scope);
    grid->addWidget(m_everyone, 0, 0, 1, 2);
    grid->addWidget(m_byDept, 1, 0);
    grid->addWidget(m_dept, 1, 1);
    grid->addWidget(m_byEmployee, 2, 0);
    grid->addWidget(m_employee, 2, 1);
    for (QRadioButton *b : {m_everyone, m_byDept, m_byEmployee}) {
        // A switch fires toggled on the button turned off and on the one turned on; scopeChanged()
        // reads only the current state, so both calls end alike.
        connect(b, &QRadioButton::toggled, this, [this] { scopeChanged(); });
    }

    auto *buttons = new QVBoxLayout;
    // Each button has auto-default off, so Enter goes to the one button set as default; every
    // button goes into m_buttons in the order added, which button() searches.
    const auto add = [&](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        m_buttons << b;
        return b;
    };
    add(QStringLiteral("预览(&V)"), [this] { preview(); })->setDefault(true);
    add(QStringLiteral("打印(&P)"), [this] { print(); });
    add(QStringLiteral("保存PDF"), [this] { savePdf(); });
    add(QStringLiteral("保存Excel"), [this] { saveExcel(); });
    buttons->addStretch();
    // Added after the stretch, so Close sits at the bottom, apart from the four output buttons.
    add(QStringLiteral("关闭(&C)"), [this] { reject(); });

    auto *fields = new QVBoxLayout;
    fields->addLayout(period);
    fields->addWidget(scope);
    fields->addStretch();
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 8, 12, 12);
    row->setSpacing(16);
    row->addLayout(fields, 1);
    row->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    layout->addLayout(row);
}

void PayslipDialog::loadDepartments()
{
    const auto rows = DepartmentStore(m_db).treeRows();
    if (!rows) {
        return; // the choice stays empty; everyone or one employee can still be printed
    }
    for (const DeptRecord &d : *rows) {
        if (d.deptId != kRootDeptId) {
            m_dept->addItem(d.deptId + u' ' + d.deptName, d.deptId);
        }
    }
    // With no department left once the root is skipped, the department option is disabled, so its
    // empty combo can never be chosen.
    m_byDept->setEnabled(m_dept->count() > 0);
}

void PayslipDialog::scopeChanged()
{
    m_dept->setEnabled(m_byDept->isChecked());
    m_employee->setEnabled(m_byEmployee->isChecked());
    if (m_byEmployee->isChecked()) {
        m_employee->setFocus();
    }
}

QPushButton *PayslipDialog::button(const QString &caption) const
{
    // Compares the whole caption, mnemonic included: "预览(&V)" matches, "预览" does not.
    for (QPushButton *b : m_buttons) {
        if (b->text() == caption) {
            return b;
        }
    }
    return nullptr;
}

PayslipRequest PayslipDialog::request() const
{
    // Both codes start empty and the checked option fills at most one, so "everyone" sends both
    // empty; the employee code is trimmed, so " 007 " becomes "007".
    PayslipRequest r{m_year->value(), m_month->currentData().toInt(), {}, {}};
    if (m_byDept->isChecked()) {
        r.deptCode = m_dept->currentData().toString();
    } else if (m_byEmployee->isChecked()) {
        r.empCode = m_employee->text().trimmed();
    }
    return r;
}

std::optional<PayslipSet> PayslipDialog::load()
{
    const PayslipRequest r = request();
    // Checked after trimming, so a code of spaces alone is refused here before the database is
    // read.
    if (m_byEmployee->isChecked() && r.empCode.isEmpty()) {
        m_messages.showInfo(kNoEmployeeCode);
        m_employee->setFocus();
        return std::nullopt;
    }
    PayslipLoad loaded;
    {
        // The wait cursor is scoped to the load, so it is gone before any message box appears.
        const WaitCursor wait;
        loaded = LoadPayslips(m_db, m_rates, m_company, r);
    }
    if (!loaded.set) {
        // With no set, failed picks an error box for the refusal, otherwise an information box.
        if (loaded.failed) {
            m_messages.showError(loaded.refusal);
        } else {
            m_messages.showInfo(loaded.refusal);
        }
    }
    return std::move(loaded.set);
}

std::unique_ptr<PayslipForm> PayslipDialog::makeForm()
{
    std::optional<PayslipSet> set = load();
    if (!set) {
        return nullptr;
    }
    const WaitCursor wait;
    return std::make_unique<PayslipForm>(std::move(*set));
}

bool PayslipDialog::preview()
{
    // The form lives only for this call, so the hook has to be done with it before returning.
    const auto form = makeForm();
    if (!form) {
        return false;
    }
    hooks.preview(*form, this);
    return true;
}

bool PayslipDialog::print()
{
    const auto form = makeForm();
    if (!form) {
        return false;
    }
    return hooks.print(*form, this);
}

QString PayslipDialog::suggestedPath(const QString &suffix) const
{
    // The application directory followed by the name: year 2024, month 3 and ".pdf" give
    // "工资条2024年3月.pdf" after it.
    return GetAppDir() +
           QStringLiteral("工资条%1年%2月")
               .arg(m_year->value())
               .arg(m_month->currentData().toInt()) +
           suffix;
}

bool PayslipDialog::savePdf()
{
    // The form is built before the path is asked for, so a refused load never shows the save
    // dialog.
    const auto form = makeForm();
    if (!form) {
        return false;
    }
    QString path = m_files.saveFile(QStringLiteral("保存PDF"), QStringLiteral("PDF文件 (*.pdf)"),
                                    suggestedPath(QStringLiteral(".pdf")));
    if (path.isEmpty()) {
        return false;
    }
    // The suffix is compared ignoring case, so "slips.PDF" is kept and "slips" becomes
    // "slips.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    ProgressWindow progress(m_messages);
    const WaitCursor wait;
    if (!WriteFormPdf(*form, path, &progress)) {
        m_messages.showError(kPdfFailed);
        return false;
    }
    return true;
}

bool PayslipDialog::saveExcel()
{
    // The workbook is written from the set itself, so no PayslipForm is built here.
    const std::optional<PayslipSet> set = load();
    if (!set) {
        return false;
    }
    QString path =
        m_files.saveFile(QStringLiteral("保存Excel"), QStringLiteral("Excel文件 (*.xlsx)"),
                         suggestedPath(QStringLiteral(".xlsx")));
    if (path.isEmpty()) {
        return false;
    }
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".xlsx");
    }
    const WaitCursor wait;
    if (!WritePayslipWorkbook(*set, path)) {
        m_messages.showError(kExcelFailed);
        return false;
    }
    return true;
}

void ShowPayslips(Database &db, const TaxRates &rates, MessageService &messages,
                  const QString &company, YearMonth month, QWidget *parent)
{
    QtFileDialogs files;
    PayslipDialog dialog(db, rates, messages, files, company, month, parent);
    dialog.exec();
}
