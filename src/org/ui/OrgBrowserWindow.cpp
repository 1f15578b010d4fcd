/*
 * A department-and-employee browser: a department tree on the left and the employee list of the
 * current node on the right. It runs in one of three modes: maintain, pick any employee, or pick a
 * temporary employee. Each tree item carries its department's fields in the NodeRole data roles.
 * loadList lists the node's subtree by its level id and records m_loadedDeptId, so selecting the
 * node already shown does not read again. m_buildingTree silences nodeChanged while code fills the
 * tree or selects a node. Department and employee commands reload the tree or list only when their
 * dialog or rule reports success. choose() emits employeeChosen, which runBrowser connects to
 * accept so the chosen row is returned.
 */
#include "org/ui/OrgBrowserWindow.h"

#include "base/MessageService.h"
#include "org/DeptRules.h"
#include "org/DeptTree.h"
#include "org/EmpRules.h"
#include "org/ui/DepartmentDialog.h"
#include "org/ui/DeptTreeWidget.h"
#include "org/ui/EmployeeDialog.h"
#include "org/ui/EmployeeTransferDialog.h"
#include "widgets/ColumnWidths.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Messages shown by this window; the texts are shown as they stand.
const QString kQueryFailed = QStringLiteral("查询数据库失败！");
const QString kNobodyFound = QStringLiteral("没查到该员工信息！");
const QString kChooseDept = QStringLiteral("请选择部门！");
const QString kChooseEmp = QStringLiteral("请先选择员工！");

// Item data roles from Qt::UserRole up: department code, father code, level, and level id.
enum NodeRole { DeptIdRole = Qt::UserRole, FatherIdRole, LevelRole, LevelIdRole };

// The root and the temporary department are neither modified nor deleted from here.
bool isFixedDept(const QString &deptId)
{
    return deptId == kRootDeptId || deptId == kTempDeptId;
}

} // namespace

OrgBrowserWindow::OrgBrowserWindow(Database &db, MessageService &messages, const QString &corpName,
                         QWidget *parent, Mode mode)
    : BaseDialog(parent), m_db(db), m_messages(messages), m_depts(db), m_emps(db),
      m_corpName(corpName), m_mode(mode)
{
    // The title follows the mode: two select modes and maintenance.
    setWindowTitle(mode == Mode::SelectEmp       ? QStringLiteral("选择员工")
                   : mode == Mode::SelectTempEmp ? QStringLiteral("选择临时员工")
                                                 : QStringLiteral("部门员工维护"));
    buildUi();
    loadTree();
    loadList();
}

void OrgBrowserWindow::buildUi()
{
    auto *layout = new QVBoxLayout(this);

    auto *deptMenu = new QMenu(this);
    QAction *addDeptAct = deptMenu->addAction(QStringLiteral("添加部门"), this, &OrgBrowserWindow::addDept);
    QAction *modDeptAct =
        deptMenu->addAction(QStringLiteral("修改部门信息"), this, &OrgBrowserWindow::modifyDept);
    QAction *delDeptAct = deptMenu->addAction(QStringLiteral("删除部门"), this, &OrgBrowserWindow::deleteDept);

    auto *empMenu = new QMenu(this);
    QAction *addEmpAct = empMenu->addAction(QStringLiteral("添加员工"), this, &OrgBrowserWindow::addEmp);
    QAction *modEmpAct = empMenu->addAction(QStringLiteral("修改员工信息"), this, &OrgBrowserWindow::modifyEmp);
    QAction *delEmpAct = empMenu->addAction(QStringLiteral("删除员工"), this, &OrgBrowserWindow::deleteEmp);
    QAction *sep = empMenu->addSeparator();
    QAction *moveEmpAct = empMenu->addAction(QStringLiteral("员工调动"), this, &OrgBrowserWindow::moveEmp);

    auto *bar = new QHBoxLayout;
    // A text-only tool button whose menu opens at once on a click.
    auto menuButton = [this](const QString &text, QMenu *menu) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Room for the drop-down arrow beside the Chinese caption.
        b->setMinimumWidth(b->sizeHint().width() + 14);
        return b;
    };
    bar->addWidget(menuButton(QStringLiteral("部门维护"), deptMenu));
    bar->addWidget(menuButton(QStringLiteral("员工维护"), empMenu));
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("请输入姓名或编号:"), this));
    m_search = new QLineEdit(this);
    m_search->setMinimumWidth(140);
    bar->addWidget(m_search);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    bar->addWidget(find);
    m_choose = new QPushButton(QStringLiteral("选择员工"), this);
    // The choose button is enabled only in the select modes. choose() also returns in Maintain
    // mode, which covers double-clicks.
    m_choose->setEnabled(m_mode != Mode::Maintain);
    bar->addWidget(m_choose);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    bar->addWidget(m_close);
    bar->addStretch();
    // None of these becomes the default button, so Enter in the search field runs only the
    // returnPressed search.
    for (QPushButton *b : {find, m_choose, m_close}) {
        b->setAutoDefault(false);
    }
    layout->addLayout(bar);

    auto *splitter = new QSplitter(this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *leftTop = new QHBoxLayout;
    leftTop->addWidget(new QLabel(QStringLiteral("部门:"), left));
    leftTop->addStretch();
    m_showDeparted = new QCheckBox(QStringLiteral("显示离职员工"), left);
    leftTop->addWidget(m_showDeparted);
    leftLayout->addLayout(leftTop);
    m_tree = new QTreeWidget(left);
    m_tree->setHeaderHidden(true);
    // Right-clicking the tree offers the department actions; the list gets the employee actions
    // the same way.
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tree->addActions({addDeptAct, modDeptAct, delDeptAct});
    leftLayout->addWidget(m_tree);

    m_model = new EmployeeListModel(this);
    m_list = new QTableView(splitter);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->setDefaultSectionSize(22);
    m_list->verticalHeader()->setVisible(false);
    m_list->horizontalHeader()->setDefaultSectionSize(90);
    m_list->setColumnWidth(EmployeeListModel::IdCardNo, 150);
    m_list->setColumnWidth(EmployeeListModel::Address, 160);
    // A western name and the dates show whole.
    for (int c : {int(EmployeeListModel::EmpName), int(EmployeeListModel::StartDate),
                  int(EmployeeListModel::EndDate)}) {
        m_list->setColumnWidth(
            c, ColumnWidthFor(*m_list, m_model->headerData(c, Qt::Horizontal).toString(),
                              c == EmployeeListModel::EmpName ? NameSamples() : DateSamples(),
                              90));
    }
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_list->addActions({addEmpAct, modEmpAct, delEmpAct, sep, moveEmpAct});
    splitter->addWidget(left);
    splitter->addWidget(m_list);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 640});
    // A dialog of its own keeps the size its layout asks for: room for the tree and for the
    // first columns of the list.
    splitter->setMinimumSize(840, 460);
    layout->addWidget(splitter, 1);

    connect(find, &QPushButton::clicked, this, &OrgBrowserWindow::search);
    connect(m_search, &QLineEdit::returnPressed, this, &OrgBrowserWindow::search);
    connect(m_choose, &QPushButton::clicked, this, &OrgBrowserWindow::choose);
    connect(m_close, &QPushButton::clicked, this, &OrgBrowserWindow::closeWindow);
    connect(m_list, &QTableView::doubleClicked, this, &OrgBrowserWindow::choose);
    // Toggling the departed box reloads the current node with or without departed employees.
    connect(m_showDeparted, &QCheckBox::toggled, this, &OrgBrowserWindow::loadList);
    // Only the new item is passed on; the previous one is not used.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { nodeChanged(current); });
}

void OrgBrowserWindow::loadTree()
{
    const auto rows = m_depts.treeRows();
    if (!rows) {
        m_messages.showError(kQueryFailed);
        return;
    }
    const DeptTree tree = BuildDeptTree(m_corpName, *rows);
    // currentItemChanged during the fill must not load the list; callers call loadList themselves
    // afterwards.
    m_buildingTree = true;
    // Called for each item with its node index n in tree.nodes, to store that node's fields in the
    // item's roles.
    FillDeptTreeWidget(m_tree, tree, [&tree](QTreeWidgetItem *item, int n) {
        const DeptTree::Node &node = tree.nodes.at(n);
        item->setData(0, DeptIdRole, node.data.deptId);
        item->setData(0, FatherIdRole, node.data.fatherId);
        item->setData(0, LevelRole, node.data.deptLevel);
        item->setData(0, LevelIdRole, node.data.deptLevelId);
    });
    m_buildingTree = false;
}

void OrgBrowserWindow::loadList()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node) {
        return;
    }
    // Listed by the node's level id, with or without departed employees as the check box says.
    auto rows =
        m_emps.listSubtree(node->data(0, LevelIdRole).toString(), m_showDeparted->isChecked());
    if (!rows) {
        m_messages.showError(kQueryFailed);
        return;
    }
    m_model->setRows(std::move(*rows));
    // Updated only after a successful read; a failure keeps the previous list and code.
    m_loadedDeptId = node->data(0, DeptIdRole).toString();
    // Makes the first row current; on an empty list nothing happens.
    setCurrentRow(0);
}

void OrgBrowserWindow::nodeChanged(QTreeWidgetItem *current)
{
    // Ignored while the flag is set, when there is no node, or when the node's code is the one
    // already listed, e.g. clicking the node already shown.
    if (m_buildingTree || !current || current->data(0, DeptIdRole).toString() == m_loadedDeptId) {
        return;
    }
    loadList();
}

QTreeWidgetItem *OrgBrowserWindow::findNode(const QString &deptId) const
{
    // Walks every item and returns the first one whose code matches.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, DeptIdRole).toString() == deptId) {
            return *it;
        }
    }
    return nullptr;
}

bool OrgBrowserWindow::selectDept(const QString &deptId)
{
    QTreeWidgetItem *node = findNode(deptId);
    if (!node) {
        return false;
    }
    // Selection without nodeChanged, then an explicit load, so the list reloads even when the
    // node's code equals m_loadedDeptId.
    m_buildingTree = true;
    m_tree->setCurrentItem(node);
    m_buildingTree = false;
    loadList();
    return true;
}

QString OrgBrowserWindow::currentDeptId() const
{
    const QTreeWidgetItem *node = m_tree->currentItem();
    return node ? node->data(0, DeptIdRole).toString() : QString();
}

int OrgBrowserWindow::currentRow() const
{
    // An empty list gives -1. Rows without a current index give row 0, so commands act on the
    // first employee.
    if (m_model->isEmpty()) {
        return -1;
    }
    const int row = m_list->currentIndex().row();
    return row >= 0 ? row : 0;
}

void OrgBrowserWindow::setCurrentRow(int row)
{
    // A negative or too-large row leaves the current index as it was.
    if (row >= 0 && row < m_model->rowCount()) {
        m_list->setCurrentIndex(m_model->index(row, 0));
    }
}

void OrgBrowserWindow::addDept()
{
    // A new department always goes under the top-level item, whatever node is selected. Making
    // that item current also loads its list through nodeChanged.
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (!root) {
        return;
    }
    m_tree->setCurrentItem(root);
    if (AddDept(m_db, m_messages, root->data(0, DeptIdRole).toString(),
                root->data(0, LevelRole).toInt(), this)) {
        loadTree();
        loadList();
    }
}

void OrgBrowserWindow::modifyDept()
{
    const QString code = currentDeptId();
    if (code.isEmpty() || isFixedDept(code)) {
        return;
    }
    if (ModifyDept(m_db, m_messages, code, this)) {
        loadTree();
        // The department is reselected by code after the tree is rebuilt; if it is not found, the
        // current node's list is loaded instead.
        if (!selectDept(code)) {
            loadList();
        }
    }
}

void OrgBrowserWindow::deleteDept()
{
    const QString code = currentDeptId();
    if (code.isEmpty() || isFixedDept(code)) {
        return;
    }
    if (!m_messages.askYesNo(DeptText::ConfirmDelete)) {
        return;
    }
    // The tree and list reload only when the rule reports Deleted; a refusal changes nothing.
    if (DeleteDept(m_depts, m_messages, code) == DeptDeleteResult::Deleted) {
        loadTree();
        loadList();
    }
}

void OrgBrowserWindow::addEmp()
{
    const QString code = currentDeptId();
    if (code.isEmpty()) {
        return;
    }
    // Employees cannot be added at the root; the temporary department is allowed.
    if (code == kRootDeptId) {
        m_messages.showInfo(kChooseDept);
        return;
    }
    if (AddEmp(m_db, m_messages, code, this)) {
        loadList();
    }
}

void OrgBrowserWindow::modifyEmp()
{
    const int row = currentRow();
    if (row < 0) {
        m_messages.showInfo(kChooseEmp);
        return;
    }
    const QString empId = m_model->rowAt(row).empId();
    if (ModifyEmp(m_db, m_messages, empId, this)) {
        // After a change the same employee stays selected, found by code in the reloaded list.
        reloadKeepingEmp(empId);
    }
}

void OrgBrowserWindow::deleteEmp()
{
    const int row = currentRow();
    if (row < 0) {
        m_messages.showInfo(kChooseEmp);
        return;
    }
    if (!m_messages.askYesNo(EmpText::ConfirmDelete)) {
        return;
    }
    if (DeleteEmp(m_emps, m_messages, m_model->rowAt(row).empId()) == EmpDeleteResult::Deleted) {
        // After a delete or a move the first row becomes current.
        reloadKeepingEmp(QString());
    }
}

void OrgBrowserWindow::moveEmp()
{
    const int row = currentRow();
    if (row < 0) {
        m_messages.showInfo(kChooseEmp);
        return;
    }
    const EmployeeListRow &e = m_model->rowAt(row);
    if (MoveEmp(m_db, m_messages, e.empId(), e.empName(), e.deptId(), this)) {
        reloadKeepingEmp(QString());
    }
}

void OrgBrowserWindow::reloadKeepingEmp(const QString &empId)
{
    loadList();
    if (!empId.isEmpty()) {
        setCurrentRow(m_model->findEmp(empId));
    }
}

void OrgBrowserWindow::search()
{
    const QString text = m_search->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    auto rows = m_emps.search(text);
    if (!rows) {
        m_messages.showError(kQueryFailed);
        return;
    }
    // Noted before the rows are moved into the model.
    const bool none = rows->empty();
    m_model->setRows(std::move(*rows));
    // The list no longer shows a node, so a click on any node loads it again.
    m_loadedDeptId.clear();
    setCurrentRow(0);
    if (none) {
        m_messages.showInfo(kNobodyFound);
    }
}

void OrgBrowserWindow::choose()
{
    if (m_mode == Mode::Maintain) {
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const RdEmployee employee = m_model->employeeAt(row);
    // In SelectTempEmp mode a row outside the temporary department is ignored.
    if (m_mode == Mode::SelectTempEmp && employee.deptId != kTempDeptId) {
        return;
    }
    // Stored before the emit, because the accept connected to the signal ends exec and runBrowser
    // then reads chosen().
    m_chosen = employee;
    emit employeeChosen(employee);
}

void OrgBrowserWindow::closeWindow()
{
    // Listeners are told first, then the window closes as a rejection.
    emit closeRequested();
    reject();
}

void OrgBrowserWindow::reject()
{
    // Outside an MDI frame this is a plain dialog rejection.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub) {
        BaseDialog::reject();
        return;
    }
    // Hidden first: the frame's close asks this widget to close, and QDialog refuses that
    // while it is visible (it would call back here).
    setResult(QDialog::Rejected);
    hide();
    sub->close();
}

namespace {

std::optional<RdEmployee> runBrowser(Database &db, MessageService &messages,
                                     const QString &corpName, QWidget *parent,
                                     OrgBrowserWindow::Mode mode)
{
    OrgBrowserWindow browser(db, messages, corpName, parent, mode);
    // Choosing an employee accepts the dialog and ends exec.
    QObject::connect(&browser, &OrgBrowserWindow::employeeChosen, &browser, &QDialog::accept);
    if (browser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return browser.chosen();
}

} // namespace

void ShowDeptEmp(Database &db, MessageService &messages, const QString &corpName, QWidget *parent)
{
    // The result is discarded; in Maintain mode choose() never emits.
    runBrowser(db, messages, corpName, parent, OrgBrowserWindow::Mode::Maintain);
}

std::optional<RdEmployee> SelectEmp(Database &db, MessageService &messages,
                                    const QString &corpName, QWidget *parent)
{
    return runBrowser(db, messages, corpName, parent, OrgBrowserWindow::Mode::SelectEmp);
}

std::optional<RdEmployee> SelectTempEmp(Database &db, MessageService &messages,
                                        const QString &corpName, QWidget *parent)
{
    return runBrowser(db, messages, corpName, parent, OrgBrowserWindow::Mode::SelectTempEmp);
}
