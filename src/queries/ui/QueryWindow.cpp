/*
 * Base window for the query functions. It lays out a banner, an optional hint line, an input row
 * with an optional year and month, and query, export and close buttons above an empty results
 * area. Subclasses append their own fields to the same input row through addInput, after the
 * period. The query button runs the virtual query() under a wait cursor, export calls
 * exportResult, and close and Escape share the same handler.
 */
#include "queries/ui/QueryWindow.h"

#include "base/AppEnv.h"
#include "widgets/EditHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The database-wait cursor, restored whatever happens.
class WaitCursor
{
public:
    // The destructor restores the cursor, so it is put back even when query() leaves early or
    // throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

QueryWindow::QueryWindow(Database &db, MessageService &messages, FileOpener &opener,
                         const Frame &frame, QWidget *parent)
    : FunctionWindow(parent), m_db(db), m_messages(messages), m_opener(opener)
{
    setWindowTitle(frame.caption);

    m_banner = new Banner(frame.heading, frame.icon, this);

    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("edtYear"));
    // The year box is always created, even when it is hidden, so yearText still gives the current
    // year for windows without a period.
    m_year->setRange(1900, 2500);
    m_year->setValue(Today().year());
    m_year->setVisible(frame.withPeriod);
    // The month box exists only when both flags are set; otherwise m_month stays null and
    // monthText gives an empty string.
    if (frame.withMonth && frame.withPeriod) {
        m_month = new QComboBox(this);
        m_month->setObjectName(QStringLiteral("cbxMonth"));
        for (int m = 1; m <= 12; ++m) {
            m_month->addItem(QString::number(m));
        }
        // Items hold 1 to 12, so in March index 2 shows "3".
        m_month->setCurrentIndex(Today().month() - 1);
    }

    m_query = new QPushButton(QStringLiteral("查询(&Q)"), this);
    m_export = new QPushButton(QStringLiteral("输出&Excel"), this);
    m_close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    m_query->setObjectName(QStringLiteral("btnQuery"));
    m_export->setObjectName(QStringLiteral("btnExport"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    connect(m_query, &QPushButton::clicked, this, &QueryWindow::runQuery);
    connect(m_export, &QPushButton::clicked, this, &QueryWindow::exportResult);
    connect(m_close, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around us is what closes.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            frame->close();
        } else {
            close();
        }
    });
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape pressed anywhere in this window or its children clicks the close button and takes the
    // same path as a mouse click.
    connect(esc, &QShortcut::activated, m_close, &QPushButton::click);

    // The period widgets are added first, so fields that subclasses later add through addInput
    // come after them.
    m_inputs = new QHBoxLayout;
    if (frame.withPeriod) {
        auto *period = new QLabel(QStringLiteral("时期"), this);
        HighlightLabel(period);
        period->setBuddy(m_year);
        m_inputs->addWidget(period);
        m_inputs->addWidget(m_year);
        m_inputs->addWidget(new QLabel(QStringLiteral("年"), this));
    }
    if (m_month) {
        m_inputs->addWidget(m_month);
        m_inputs->addWidget(new QLabel(QStringLiteral("月"), this));
    }

    auto *buttons = new QHBoxLayout;
    // The inputs sit on the left, and the stretch pushes the three buttons to the right edge.
    buttons->addLayout(m_inputs);
    buttons->addStretch(1);
    buttons->addWidget(m_query);
    buttons->addWidget(m_export);
    buttons->addWidget(m_close);

    auto *top = new QVBoxLayout;
    top->setContentsMargins(8, 6, 8, 0);
    if (!frame.hint.isEmpty()) {
        auto *hint = new QLabel(frame.hint, this);
        hint->setObjectName(QStringLiteral("lblHint"));
        hint->setStyleSheet(QStringLiteral("color: #505050"));
        top->addWidget(hint);
    }
    top->addLayout(buttons);

    m_results = new QVBoxLayout;
    m_results->setContentsMargins(8, 0, 8, 8);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_banner);
    layout->addLayout(top);
    // The stretch factor of 1 gives the results area all the remaining height.
    layout->addLayout(m_results, 1);

    if (frame.enterMovesOn) {
        EnterToNextControl(this);
    }
    resize(760, 480);
}

QLabel *QueryWindow::addInput(const QString &label, QWidget *field, bool highlighted)
{
    auto *title = new QLabel(label, this);
    title->setBuddy(field);
    if (highlighted) {
        HighlightLabel(title);
    }
    // Each added field is separated from what precedes it by 12 pixels, and its label is set as
    // the field's buddy.
    m_inputs->addSpacing(12);
    m_inputs->addWidget(title);
    m_inputs->addWidget(field);
    return title;
}

QString QueryWindow::yearText() const
{
    // cleanText gives the digits without any prefix or suffix.
    return m_year->cleanText();
}

QString QueryWindow::monthText() const
{
    return m_month ? m_month->currentText() : QString();
}

void QueryWindow::runQuery()
{
    // The cursor stays on the wait cursor until query() returns.
    WaitCursor wait;
    query();
}
