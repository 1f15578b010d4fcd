#pragma once

#include "payroll/SheetWithholding.h"
#include "payroll/WageRow.h"
#include "payroll/WageSheetLayout.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Database;
class MessageService;
class Progress;
class TaxRates;
class WageRowWriter;
struct RdEmployee;

// Which sheet is shown: a month and its run number (0 for a posted month shown with every run).
struct SheetPeriod
{
    int year = 0;
    int month = 0;
    int run = 0;
    bool posted = false;
    bool isOpen() const { return year > 0; }
};

// One month's wage sheet in memory: its columns, its employee rows in the order shown, and the
// operations on them. Every change is written at once, so the rows in memory are always the
// rows in the table. There is no totals row here: the sheet's model computes it.
//
// Editing one amount recomputes and writes that row only; its cost does not depend on the
// number of rows.
class WageSheet
{
public:
    WageSheet(Database &db, const TaxRates &rates);
    ~WageSheet();
    WageSheet(const WageSheet &) = delete;
    WageSheet &operator=(const WageSheet &) = delete;

    Database &database() { return m_db; }
    const TaxRates &rates() const { return m_rates; }
    bool isOpen() const { return m_period.isOpen(); }
    const SheetPeriod &period() const { return m_period; }
    const WageSheetLayout &layout() const { return m_layout; }
    int rowCount() const { return int(m_rows.size()); }
    const WageRow &row(int index) const { return m_rows.at(std::size_t(index)); }
    const std::vector<WageRow> &rows() const { return m_rows; }
    // What the last failed operation had to say (a message fit for the user).
    QString lastError() const { return m_lastError; }
    // The last failure was a refusal (the row is posted now), not a fault.
    bool lastErrorWasRefusal() const { return m_refused; }

    // The method the sheet was generated with. A sheet withheld the cumulative way also has,
    // for each row, the further figures of its withholding (read from the ledger for a posted
    // month, computed for a draft).
    TaxMethod method() const { return m_withholding.method(); }
    bool isCumulative() const { return m_withholding.isCumulative(); }
    const WithholdingFigures *withholdingOf(int index) const;
    bool isBonusMerged(int index) const;
    // What the row's withholding is computed from besides its amounts (its year so far, the
    // employee's profile, the way its bonus is taxed).
    WageTaxContext taxContextOf(int index) const { return m_withholding.contextOf(row(index)); }
    // "奖金并入工资": the row's bonus taxed with the month's income (true) or on its own; the
    // row is computed again and saved. Refusals as the window shows them.
    bool setBonusMerged(MessageService &messages, int index, bool merged);

    // LoadSheet: a sheet with the columns of the catalogue in force. False when it cannot be
    // read (the sheet is then closed).
    bool load(int year, int month, int run);
    // LoadPostedSheet: every run of a posted month, with the columns of the month's snapshot.
    bool loadPosted(int year, int month);
    // "工资浏览": shows the month as it is, posted or draft; says so when it has no rows.
    bool browse(MessageService &messages, int year, int month);
    void close();

    // Whether the row may be typed into: a sheet that is open and not posted, a row that is not
    // posted, an item or the bonus column.
    bool isEditable(int index, int column) const;
    // Computes the edited row, writes it and takes it in. `before` receives the row as it was.
    // False (nothing changed; lastError() says why) when the row cannot be computed or written.
    //
    // When another program has changed the sheet's rows since they were read, the sheet is
    // read again after the save, so that its rows and totals are what is stored. When the
    // sheet was even made again elsewhere (cleared and generated anew, perhaps with other
    // items), the save does not fail on the row that is gone: the sheet is read again with the
    // columns in force and what the clerk typed goes onto the employee's row there. Either
    // way wasReloaded() says so afterwards.
    bool saveRow(int index, WageRow edited, WageRow *before = nullptr);
    // The last save read the sheet again (rows, totals, perhaps columns): views must be
    // rebuilt. Asking clears it.
    bool takeReloaded() { return std::exchange(m_reloaded, false); }
    // One typed amount: the row with that amount, saved.
    bool setAmount(int index, int column, Money value, WageRow *before = nullptr);

    // The row of an employee code, compared ignoring case; -1 when none.
    int findEmployee(const QString &empId) const;

    // "添加临时人员" after the picker: refusals as the window shows them; the new row goes last.
    bool addTempEmployee(MessageService &messages, const RdEmployee &emp);
    // "删除临时人员" on a row: refusals and the question; `removed` receives the row.
    bool removeTempEmployee(MessageService &messages, int index, WageRow *removed = nullptr);
    // ComputeWageSheet: every row computed and written in one transaction, one progress step
    // per row. Refuses an empty or posted sheet.
    bool computeAll(MessageService &messages, Progress &progress);
    // "清除草稿数据": the draft rows of every month go (unless the sheet shown is posted, when
    // nothing happens), after the question; the sheet closes.
    bool clearDrafts(MessageService &messages);

private:
    bool read(const WageSheetLayout &layout, const SheetPeriod &period);
    bool fail(const QString &message);
    bool refuse(const QString &message);
    // A draft withheld the cumulative way: every row computed afresh from the earlier months as
    // they are now; the rows whose figures moved (a declaration entered, back pay paid since)
    // are written, in one transaction.
    bool refreshDraft(const std::optional<QString> &readMark);
    bool readPostedWithholding();
    // The mark of the sheet's rows now (Database::rowsMark).
    std::optional<QString> sheetMark();
    // After a write of this program's own in one transaction: the mark taken before it and
    // the one with it in; the second becomes the sheet's when nothing else moved the first.
    void keepOwnMark(const std::optional<QString> &before, const std::optional<QString> &after);
    // The items in force are no longer the sheet's columns (made again elsewhere).
    bool columnsChangedElsewhere();
    // The save of a row whose sheet was made again elsewhere: read again, the typed amounts
    // (those that differ from `stored`) put onto the employee's row as it is now and saved.
    bool saveIntoSheetReadAgain(const WageRow &stored, const WageRow &edited, WageRow *before);
    // Computes a row under the sheet's method; its further figures go to `figures`.
    bool compute(WageRow &row, WithholdingFigures *figures);

    Database &m_db;
    const TaxRates &m_rates;
    SheetPeriod m_period;
    WageSheetLayout m_layout;
    std::vector<WageRow> m_rows;
    SheetWithholding m_withholding;
    std::vector<WithholdingFigures> m_figures; // by row, for a sheet withheld cumulatively
    std::unique_ptr<WageRowWriter> m_writer;
    QString m_lastError;
    bool m_refused = false;
    // The rows' mark as this program last read or wrote them.
    std::optional<QString> m_mark;
    // The file's mark (Database::fileMark) when the rows and the year in memory were last read
    // from it or written to it here, so that they are what it stores while the mark stands:
    // computing then needs to read neither again. Dropped by every change made here.
    std::optional<QString> m_fileMark;
    bool m_reloaded = false;
    bool m_savingAgain = false;
};
