/*
 * Adds two date edits, a user box and a kind box to the query window's input row for the
 * operations log. filter turns their current values into a LogFilter, and fetch runs
 * RunOperationLog with that filter. fetch then refills the user box, keeping the current choice
 * where it still exists.
 */
#include "queries/ui/OperationLogWindow.h"

#include "base/AppEnv.h"
#include "db/OperationLog.h"

#include <QComboBox>
#include <QDateEdit>

namespace {

// kAll is always item 0 in both boxes, and filter reads index 0 as no narrowing.
const QString kAll = QStringLiteral("（全部）");

QDateEdit *dateEdit(QWidget *parent, const QString &objectName, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    edit->setMinimumWidth(120);
    return edit;
}

} // namespace

OperationLogWindow::OperationLogWindow(Database &db, MessageService &messages, FileOpener &opener,
                                       QWidget *parent)
    : GridQueryWindow(db, messages, opener,
                      {QStringLiteral("操作日志"), QStringLiteral("操作日志"),
                       QStringLiteral("记录登录和每一项改动数据的操作，最新的在前"), false, true,
                       QStringLiteral("query"), false},
                      QStringLiteral("操作日志"), {}, parent)
{
    setObjectName(QStringLiteral("OperationLogWindow"));
    // The last month by default: what a clerk looks back on first.
    m_from = dateEdit(this, QStringLiteral("edtFrom"), Today().addMonths(-1));
    m_to = dateEdit(this, QStringLiteral("edtTo"), Today());
    addInput(QStringLiteral("日期"), m_from, true);
    addInput(QStringLiteral("至"), m_to);

    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("cbxUser"));
    m_user->setMinimumWidth(100);
    addInput(QStringLiteral("用户"), m_user);
    fillUsers();

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cbxKind"));
    m_kind->addItem(kAll);
    m_kind->addItems(LogKinds());
    addInput(QStringLiteral("类别"), m_kind);
    resize(900, 520);
}

void OperationLogWindow::fillUsers()
{
    // The current text is remembered so the choice survives the refill. If that user is no longer
    // listed, the box falls back to kAll.
    const QString current = m_user->currentText();
    m_user->clear();
    m_user->addItem(kAll);
    // If LogUsers fails, only kAll is offered.
    m_user->addItems(LogUsers(m_db).value_or(QStringList()));
    const int i = m_user->findText(current);
    m_user->setCurrentIndex(i < 0 ? 0 : i);
}

LogFilter OperationLogWindow::filter() const
{
    const auto chosen = [](const QComboBox *box) {
        // Index 0 (kAll) and index −1 (an empty box) both give an empty string, meaning any user
        // or any kind.
        return box->currentIndex() <= 0 ? QString() : box->currentText();
    };
    return {m_from->date(), m_to->date(), chosen(m_user), chosen(m_kind)};
}

QueryRun OperationLogWindow::fetch()
{
    const LogFilter wanted = filter();
    // The filter is read before fillUsers rebuilds the user box, so the query uses the choice as
    // it was when asked.
    QueryRun run = RunOperationLog(m_db, wanted);
    // Users that wrote their first lines since the window opened become choices.
    fillUsers();
    return run;
}
