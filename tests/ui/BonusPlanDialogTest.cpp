// "年终奖筹划" from the wage window over a draft January withheld the cumulative way: the two
// ways of each resident's bonus, the warning on a bonus where more leaves less, the cheaper way
// taken for the rows ticked and the sheet shown again with the tax it now withholds.
//
// January 2026, nothing before it, no funds or declarations; the wages of each are taxed the
// same either way, so only the bonus's extra tax is compared:
//   E1 张三 10,000 and 36,000: wages 5,000 × 3% = 150. On its own 36,000 ÷ 12 = 3,000 at 3%:
//      1,080. Merged 46,000 − 5,000 = 41,000 × 10% − 2,520 = 1,580, 1,430 more than 150. On
//      its own is 350 cheaper; 36,000 is the bound itself, no warning.
//   E2 李四 3,000 and 20,000: on its own 20,000 ÷ 12 = 1,666.67 at 3%: 600; merged 23,000 −
//      5,000 = 18,000 × 3% = 540. Merging is 60 cheaper.
//   E5 赵六 10,000 and 38,000: on its own 38,000 ÷ 12 = 3,166.67 at 10% − 210: 3,590; merged
//      48,000 − 5,000 = 43,000 × 10% − 2,520 = 1,780, 1,630 more than 150: merging is 1,960
//      cheaper. On its own it lies in 36,000.01 to 38,566.67: lowered to 36,000 it nets
//      36,000 − 1,080 = 34,920 against 38,000 − 3,590 = 34,410, 510 more.
//   E3 John, a non-resident with a bonus, is not listed.

#include "CumulativeFixture.h"
#include "WindowLook.h"

#include "base/AppEnv.h"
#include "payroll/BonusPlanModel.h"
#include "payroll/WageSheetModel.h"
#include "payroll/ui/BonusPlanDialog.h"
#include "payroll/ui/WageSheetWindow.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

class BonusPlanDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CumulativeFixture> f;
    RecordingFileOpener opener;

    static QString cell(const QAbstractItemModel &m, int row, const QString &title)
    {
        for (int c = 0; c < m.columnCount(); ++c) {
            if (m.headerData(c, Qt::Horizontal).toString() == title) {
                return m.index(row, c).data().toString();
            }
        }
        return QStringLiteral("(no column %1)").arg(title);
    }
    std::unique_ptr<WageSheetWindow> wageWindow()
    {
        auto w = std::make_unique<WageSheetWindow>(f->db(), f->rates(), f->messages(), opener,
                                                   QStringLiteral("北方机械厂"));
        w->hooks.selectPeriod = [](const QString &, QWidget *) {
            return std::optional<YearMonth>(YearMonth{2026, 1});
        };
        w->browse();
        return w;
    }
    QString sheetCell(WageSheetWindow &w, const char *emp, const QString &title)
    {
        const WageSheetModel &m = *w.model();
        const int row =
            m.rowOfWageId(w.sheet().row(w.sheet().findEmployee(QString::fromLatin1(emp))).wageId);
        return cell(m, row, title);
    }

    // Every figure on one line in its cell; the warning on the lines its row gives it.
    static void seeEveryTextWhole(BonusPlanDialog &d)
    {
        const QAbstractItemModel &m = *d.model();
        const QFontMetrics metrics = d.grid()->fontMetrics();
        for (int r = 0; r < m.rowCount(); ++r) {
            for (int c = 0; c < m.columnCount(); ++c) {
                const QString text = m.index(r, c).data().toString();
                const QRect cell = d.grid()->visualRect(m.index(r, c));
                const QRect needed = metrics.boundingRect(
                    QRect(0, 0, cell.width() - 6, 10000),
                    c == BonusPlanModel::kWarningColumn ? int(Qt::TextWordWrap) : 0, text);
                QVERIFY2(needed.width() <= cell.width() && needed.height() <= cell.height(),
                         qPrintable(text));
            }
        }
        QVERIFY(d.grid()->horizontalHeader()->length() <= d.grid()->viewport()->width());
    }

private slots:
    void init()
    {
        f = std::make_unique<CumulativeFixture>(QDate(2026, 1, 25));
        f->addEmployee(QStringLiteral("E1"), QStringLiteral("张三"));
        f->addEmployee(QStringLiteral("E2"), QStringLiteral("李四"));
        f->addEmployee(QStringLiteral("E3"), QStringLiteral("John"), QStringLiteral("外方"));
        f->addEmployee(QStringLiteral("E5"), QStringLiteral("赵六"));
        f->generate(1);
        const char *amounts[][3] = {{"E1", "10000", "36000"},
                                    {"E2", "3000", "20000"},
                                    {"E3", "30000", "60000"},
                                    {"E5", "10000", "38000"}};
        for (const auto &[emp, pay, bonus] : amounts) {
            QVERIFY(f->set(1, QString::fromLatin1(emp), QStringLiteral("基本工资"), pay));
            QVERIFY(f->set(1, QString::fromLatin1(emp), QStringLiteral("一次性奖金"), bonus));
        }
        f->messages().clear();
    }
    void cleanup() { f.reset(); }

    void thePlanListsBothWaysAndTakesTheCheaperOneForTheRowsTicked()
    {
        auto w = wageWindow();
        w->resize(1280, 500);
        LookAt(w.get(), QStringLiteral("wage-window-today"));
        QCOMPARE(sheetCell(*w, "E5", QStringLiteral("纳税额")), QStringLiteral("3740.00"));
        QStringList rows;
        QString warning;
        QString summaryBefore;
        QString summaryAfter;
        bool applyEnabledAfter = true;
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<BonusPlanDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Closed whatever fails below, so that a failure cannot leave the test waiting.
            const auto close = qScopeGuard([d] { d->reject(); });
            QCOMPARE(d->windowTitle(), QStringLiteral("年终奖筹划"));
            const BonusPlanModel &m = *d->model();
            for (int r = 0; r < m.rowCount(); ++r) {
                rows << QStringList{cell(m, r, QStringLiteral("员工编号")),
                                    cell(m, r, QStringLiteral("单独计税税额")),
                                    cell(m, r, QStringLiteral("并入综合所得税额")),
                                    cell(m, r, QStringLiteral("较优方式")),
                                    cell(m, r, QStringLiteral("节税金额")),
                                    m.index(r, BonusPlanModel::kCheckColumn)
                                                .data(Qt::CheckStateRole)
                                                .toInt() == Qt::Checked
                                        ? QStringLiteral("勾选")
                                        : QStringLiteral("-")}
                            .join(u' ');
            }
            warning = cell(m, 2, QStringLiteral("提示"));
            summaryBefore = d->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text();
            QVERIFY(d->applyButton()->isEnabled());
            LookAt(d, QStringLiteral("bonus-plan"));
            seeEveryTextWhole(*d);
            d->applyButton()->click();
            summaryAfter = d->findChild<QLabel *>(QStringLiteral("summaryLabel"))->text();
            applyEnabledAfter = d->applyButton()->isEnabled();
            d->reject();
        });
        QVERIFY(w->action(QStringLiteral("年终奖筹划"))->isVisible()); // a cumulative sheet
        w->action(QStringLiteral("年终奖筹划"))->trigger();
        QCOMPARE(rows, (QStringList{"E1 1080.00 1430.00 单独计税 350.00 -",
                                    "E2 600.00 540.00 并入综合所得 60.00 勾选",
                                    "E5 3590.00 1630.00 并入综合所得 1960.00 勾选"}));
        QCOMPARE(warning, QStringLiteral("奖金在36000.01至38566.67元之间，多发反而少得；降至"
                                         "36000.00元，税后可多得510.00元"));
        QCOMPARE(summaryBefore, QStringLiteral("2026年1月，3位居民个人发放一次性奖金。2人改按较优"
                                               "方式计税，共可少扣税款2020.00元。"));
        QCOMPARE(summaryAfter,
                 QStringLiteral("2026年1月，3位居民个人发放一次性奖金。每人都已按较优方式计税。"));
        QVERIFY(!applyEnabledAfter);
        // The sheet shows the tax the merged bonuses withhold: E2 540 in all, E5 150 + 1,630;
        // E1 keeps 150 + 1,080.
        QCOMPARE(sheetCell(*w, "E2", QStringLiteral("纳税额")), QStringLiteral("540.00"));
        QCOMPARE(sheetCell(*w, "E5", QStringLiteral("纳税额")), QStringLiteral("1780.00"));
        QCOMPARE(sheetCell(*w, "E1", QStringLiteral("纳税额")), QStringLiteral("1230.00"));
        QCOMPARE(f->wage(1, QStringLiteral("E5"), QStringLiteral("纳税额")), Y("1780"));
        QVERIFY(f->messages().boxes().isEmpty());
    }

    void aRowUntickedKeepsItsWay()
    {
        auto w = wageWindow();
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<BonusPlanDialog *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // Closed whatever fails below, so that a failure cannot leave the test waiting.
            const auto close = qScopeGuard([d] { d->reject(); });
            BonusPlanModel &m = *d->model();
            // The clerk unticks 赵六 and takes the cheaper way for 李四 alone.
            QVERIFY(m.setData(m.index(2, BonusPlanModel::kCheckColumn), Qt::Unchecked,
                              Qt::CheckStateRole));
            d->applyButton()->click();
            d->reject();
        });
        w->action(QStringLiteral("年终奖筹划"))->trigger();
        QCOMPARE(sheetCell(*w, "E2", QStringLiteral("纳税额")), QStringLiteral("540.00"));
        QCOMPARE(sheetCell(*w, "E5", QStringLiteral("纳税额")), QStringLiteral("3740.00"));
    }

    void aPostedMonthHasNoPlan()
    {
        QVERIFY(f->post(1));
        f->messages().clear();
        auto w = wageWindow();
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *d = QApplication::activeModalWidget()) {
                shown = true;
                d->close();
            }
        });
        w->action(QStringLiteral("年终奖筹划"))->trigger();
        QCoreApplication::processEvents(); // the look runs now, not in a later test
        QVERIFY(!shown);
        QCOMPARE(f->messages().lastText(),
                 QStringLiteral("只有按累计预扣法计税的草稿工资表才能进行年终奖筹划！"));
    }
};

QTEST_MAIN(BonusPlanDialogTest)
#include "BonusPlanDialogTest.moc"
