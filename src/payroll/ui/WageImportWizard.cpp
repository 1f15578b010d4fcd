/*
 * Drives the wage import wizard. Leaving the first page checks the chosen month and reads the
 * file, either as text split into lines or as a workbook whose sheet names fill the sheet page.
 * nextPage/previousPage route a workbook through the sheet page and a text file through the
 * start-line and separator pages. Both routes copy a source table into the import table through
 * ImportTableStore and then fill the pairing page from its columns. Leaving the pairing page
 * builds the rows, which onFinish writes for the month. A chosen configuration (m_useConfig,
 * m_config) pre-fills the start line, separators, sheet and pairs along the way, and saveConfig()
 * stores the current choices under a slot.
 */
#include "payroll/ui/WageImportWizard.h"

#include "base/AppEnv.h"
#include "base/FileDialogs.h"
#include "base/MessageService.h"
#include "base/Progress.h"
#include "payroll/ImportPreviewModel.h"
#include "payroll/ImportTableStore.h"
#include "payroll/ImportTextFile.h"
#include "payroll/ImportTexts.h"
#include "payroll/SourceText.h"
#include "payroll/SourceWorkbook.h"
#include "payroll/WageImport.h"
#include "payroll/ui/ImportFilePage.h"
#include "payroll/ui/ImportPairingPage.h"
#include "payroll/ui/ImportResultPage.h"
#include "payroll/ui/ImportSeparatorPage.h"
#include "payroll/ui/ImportSheetPage.h"
#include "payroll/ui/ImportStartLinePage.h"
#include "widgets/EditHelpers.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// Reading a large file takes a moment; the clerk sees the hourglass meanwhile.
class WaitCursor
{
public:
    // The cursor is restored when the object leaves its scope, early returns included; copying is
    // deleted so one override is never restored twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

const QString FileFilter = QStringLiteral("文本文件 (*.txt *.csv);;Excel文件 (*.xls *.xlsx)");

} // namespace

WageImportWizard::WageImportWizard(Database &db, const TaxRates &rates, MessageService &messages,
                                   FileDialogs &files, Progress &progress, QWidget *parent)
    : WizardDialog(parent), m_db(db), m_rates(rates), m_messages(messages), m_files(files),
      m_progress(progress)
{
    setObjectName(QStringLiteral("WageImportWizard"));
    setWindowTitle(ImportText::WizardTitle);
    // The slots offered are those ImportConfigs reports when the wizard is built.
    m_filePage = new ImportFilePage(Today(), ImportConfigs::available(), this);
    m_sheetPage = new ImportSheetPage(this);
    m_startLinePage = new ImportStartLinePage(this);
    m_separatorPage = new ImportSeparatorPage(this);
    m_pairingPage = new ImportPairingPage(this);
    m_resultPage = new ImportResultPage(this);
    // Pages are added in the order of the Page enum, because nextPage/previousPage return enum
    // values as page indices.
    addPage(m_filePage, QStringLiteral("选择数据文件和导入月份"));
    addPage(m_sheetPage, QStringLiteral("选择工作表"));
    addPage(m_startLinePage, QStringLiteral("文本导入：导入行起点"));
    addPage(m_separatorPage, QStringLiteral("文本导入：分隔符号"));
    addPage(m_pairingPage, QStringLiteral("匹配数据字段"));
    addPage(m_resultPage, QStringLiteral("显示结果"));
    EnterToNextControl(this);

    connect(m_filePage, &ImportFilePage::browseRequested, this, &WageImportWizard::browse);
    connect(m_filePage, &ImportFilePage::configChosen, this, &WageImportWizard::chooseConfig);
    connect(m_sheetPage, &ImportSheetPage::showRequested, this, [this] { showSheet(); });
    connect(m_resultPage, &ImportResultPage::saveRequested, this, [this] { saveConfig(); });
}

WageImportWizard::~WageImportWizard() = default;

void WageImportWizard::browse()
{
    const QString current = m_filePage->path();
    // The dialog opens in the folder of the file already chosen, or in the program's folder when
    // none is.
    const QString dir = current.isEmpty() ? GetAppDir() : QFileInfo(current).absolutePath();
    const QString path = m_files.openFile(QStringLiteral("打开"), FileFilter, dir);
    if (path.isEmpty()) {
        return;
    }
    m_filePage->setPath(path);
    // What the file holds decides how it is read, whichever filter showed it.
    m_fileType = IsWorkbookFile(path) ? ImportFileType::Excel : ImportFileType::Text;
    // A browsed file drops any chosen configuration, so its settings are not applied to a
    // different file.
    m_filePage->clearConfigSlot();
    m_useConfig = false;
}

void WageImportWizard::chooseConfig(int slot)
{
    // Cleared first, so a choice that fails leaves no configuration in force.
    m_useConfig = false;
    if (!ImportConfigs::exists(slot)) {
        m_messages.showInfo(ImportText::ConfigMissing);
        // With the path emptied, leaving the first page then stops at ImportText::ChooseFile.
        m_fileType = ImportFileType::None;
        m_filePage->setPath(QString());
        return;
    }
    const auto config = ImportConfigs::read(slot);
    // A read failure keeps the page's earlier path and type, with no configuration in use.
    if (!config) {
        m_messages.showError(ImportText::ConfigReadFailed);
        return;
    }
    m_config = *config;
    m_useConfig = true;
    // The configuration's own file and type replace what the page held.
    m_filePage->setPath(m_config.fileName);
    m_fileType = m_config.fileType;
}

int WageImportWizard::nextPage(int index) const
{
    switch (index) {
    case FilePage:
        // An Excel file goes to SheetPage (1); a text file, or no type, goes to StartLinePage (2).
        return m_fileType == ImportFileType::Excel ? SheetPage : StartLinePage;
    case SheetPage:
    // Both routes meet at the pairing page; StartLinePage and PairingPage step forward by one
    // through the default case.
    case SeparatorPage:
        return PairingPage;
    default:
        return index + 1;
    }
}

int WageImportWizard::previousPage(int index) const
{
    // This mirrors nextPage(), so Back retraces whichever route the file type chose.
    switch (index) {
    case SheetPage:
    case StartLinePage:
        return FilePage;
    case PairingPage:
        return m_fileType == ImportFileType::Excel ? SheetPage : SeparatorPage;
    default:
        return index - 1;
    }
}

bool WageImportWizard::leavePage(int index)
{
    switch (index) {
    case FilePage:
        return leaveFilePage();
    case SheetPage:
        return leaveSheetPage();
    case StartLinePage:
        // The separator page previews the lines; the start line itself is read only when the
        // separator page is left.
        m_separatorPage->showLines(m_lines);
        return true;
    case SeparatorPage:
        return leaveSeparatorPage();
    case PairingPage:
        return leavePairingPage();
    default:
        return true;
    }
}

bool WageImportWizard::leaveFilePage()
{
    // A year or month of 0 means none was chosen.
    if (m_filePage->year() == 0 || m_filePage->month() == 0) {
        m_messages.showInfo(ImportText::ChooseMonth);
        return false;
    }
    if (m_filePage->path().isEmpty()) {
        m_messages.showInfo(ImportText::ChooseFile);
        return false;
    }
    WageImportStore store(m_db);
    const ImportMonthCheck check =
        CheckImportMonth(store, m_messages, m_filePage->year(), m_filePage->month());
    // Any other result of the month check is kept for onFinish, which passes it to
    // ImportWageMonth.
    if (check == ImportMonthCheck::Refused || check == ImportMonthCheck::Failed) {
        return false;
    }
    m_monthCheck = check;
    m_year = m_filePage->year();
    m_month = m_filePage->month();
    switch (m_fileType) {
    case ImportFileType::Text:
        return openTextFile();
    case ImportFileType::Excel:
        return openWorkbook();
    case ImportFileType::None:
        break;
    }
    return false;
}

bool WageImportWizard::openTextFile()
{
    std::optional<SourceText> text;
    bool tooLarge = false;
    {
        WaitCursor wait;
        text = ReadSourceText(m_filePage->path(), &tooLarge);
    }
    if (!text) {
        // tooLarge tells a file over the size bound apart from one that could not be opened.
        m_messages.showError(tooLarge ? ImportText::TextTooLarge : ImportText::TextOpenFailed);
        return false;
    }
    m_text = text->text;
    // The lines are split once and kept both for the separator page's preview and for
    // ImportTextFile.
    m_lines = SplitTextLines(m_text);
    m_startLinePage->setStartLine(m_useConfig ? m_config.startLineValue() : 1);
    // Separator settings come from the configuration only when it names one; otherwise the page
    // keeps what it showed. The other-text box is filled only for ImportSeparator::Other.
    if (m_useConfig && m_config.separate != ImportSeparator::None) {
        m_separatorPage->setSeparator(m_config.separate);
        m_separatorPage->setOtherText(
            m_config.separate == ImportSeparator::Other ? m_config.separateTxt : QString());
        m_separatorPage->setQualifier(m_config.txtIdentify);
        m_separatorPage->setSingle(m_config.isSingle);
    }
    return true;
}

bool WageImportWizard::openWorkbook()
{
    // The cached sheet is dropped because the cache is keyed by name alone; a same-named sheet of
    // the previous file would otherwise be served.
    m_sheet.reset();
    m_sheetName.clear();
    {
        WaitCursor wait;
        m_workbook = OpenSourceWorkbook(m_filePage->path());
    }
    if (!m_workbook) {
        m_messages.showError(ImportText::ExcelOpenFailed);
        return false;
    }
    const QStringList sheets = m_workbook->sheetNames();
    m_sheetPage->setSheets(sheets);
    if (m_useConfig) {
        // FindSheet matches the configuration's table name against this workbook's sheets.
        m_sheetPage->setSheet(FindSheet(sheets, m_config.tableName));
    }
    return true;
}

std::shared_ptr<const ImportSourceTable> WageImportWizard::readSheet(const QString &name)
{
    // showSheet() and leaveSheetPage() both come here, so previewing a sheet and then pressing
    // Next reads it only once.
    if (m_sheet && m_sheetName == name) {
        return m_sheet;
    }
    WaitCursor wait;
    // With no workbook open, the result is the same as a failed read.
    auto table = m_workbook ? m_workbook->readSheet(name) : std::nullopt;
    if (!table) {
        return nullptr;
    }
    m_sheetName = name;
    // The table is shared, so the preview and the cache hold the same copy.
    m_sheet = std::make_shared<const ImportSourceTable>(std::move(*table));
    return m_sheet;
}

bool WageImportWizard::showSheet()
{
    const QString name = m_sheetPage->sheet();
    if (name.isEmpty()) {
        m_messages.showInfo(ImportText::ChooseSheet);
        return false;
    }
    const auto sheet = readSheet(name);
    if (!sheet) {
        m_messages.showWarning(SheetReadFailure(m_workbook.get()));
        return false;
    }
    // The preview is cleared so it does not go on showing an earlier sheet.
    if (sheet->rows.empty()) {
        m_sheetPage->preview()->clear();
        m_messages.showInfo(ImportText::NoRows);
        return false;
    }
    m_sheetPage->preview()->showSheet(sheet);
    return true;
}

bool WageImportWizard::copyIntoImportTable(const ImportSourceTable &sheet)
{
    ImportTableStore store(m_db);
    // The progress range is the number of rows; finish() runs whether or not the fill succeeded.
    m_progress.begin(ImportText::CopyCaption, ImportText::CopyHint, int(sheet.rows.size()));
    const bool copied = store.fill(sheet, &m_progress);
    m_progress.finish();
    return copied;
}

bool WageImportWizard::leaveSheetPage()
{
    const QString name = m_sheetPage->sheet();
    if (name.isEmpty()) {
        m_messages.showInfo(ImportText::ChooseSheet);
        return false;
    }
    const auto sheet = readSheet(name);
    if (!sheet || !copyIntoImportTable(*sheet)) {
        // A failed copy is reported with the same message as a failed read.
        m_messages.showWarning(SheetReadFailure(m_workbook.get()));
        return false;
    }
    enterPairingPage();
    return true;
}

bool WageImportWizard::leaveSeparatorPage()
{
    // The separator settings come from this page and the start line from the page before it.
    const TextImportSettings settings{m_separatorPage->separatorText(),
                                      m_separatorPage->qualifier(),
                                      m_startLinePage->startLine()};
    std::optional<ImportSourceTable> table;
    {
        WaitCursor wait;
        // ImportTextFile reports its own failures, so nothing more is shown here when it returns
        // nothing.
        table = ImportTextFile(m_text, m_lines, settings, m_messages);
    }
    if (!table) {
        return false;
    }
    if (!copyIntoImportTable(*table)) {
        m_messages.showError(ImportText::CopyFailed);
        return false;
    }
    enterPairingPage();
    return true;
}

void WageImportWizard::enterPairingPage()
{
    WageImportStore wage(m_db);
    const auto sources = ImportTableStore(m_db).columns();
    const auto targets = ImportTargets(wage);
    // A column list that could not be read is shown as an empty list.
    m_pairingPage->setNames(sources.value_or(QStringList()), targets.value_or(QStringList()));
    // Saved pairs apply to any text file, but to a workbook only when the sheet chosen is the one
    // the configuration names. A configuration made for Sheet1 therefore pre-fills nothing when
    // Sheet2 is chosen.
    const bool pairsApply =
        m_useConfig && (m_fileType == ImportFileType::Text
                        || (m_workbook
                            && FindSheet(m_workbook->sheetNames(), m_config.tableName)
                                   == m_sheetPage->sheet()));
    if (pairsApply) {
        for (const ImportPair &p : m_config.pairs) {
            m_pairingPage->pair(p.source, p.target);
        }
    }
}

bool WageImportWizard::leavePairingPage()
{
    if (m_pairingPage->targets().contains(ImportText::EmpIdTarget)) {
        m_messages.showInfo(ImportText::PairEmpId);
        return false;
    }
    std::optional<ImportRows> rows;
    {
        WaitCursor wait;
        // BuildImportRows shows its own messages; an empty result just keeps the page open.
        rows = BuildImportRows(m_db, m_messages, m_pairingPage->pairs());
    }
    if (!rows) {
        return false;
    }
    // The rows are shared with the result preview and kept for onFinish.
    m_rows = std::make_shared<const ImportRows>(std::move(*rows));
    m_resultPage->preview()->showResult(m_year, m_month, m_rows);
    return true;
}

ImportConfig WageImportWizard::configToSave() const
{
    ImportConfig c;
    c.fileName = m_filePage->path();
    c.fileType = m_fileType;
    // A text import stores its start line (as text) and separator settings; a workbook import
    // stores only its sheet name; both store the pairs.
    if (m_fileType == ImportFileType::Text) {
        c.startLine = QString::number(m_startLinePage->startLine());
        c.separate = m_separatorPage->separator();
        c.separateTxt = m_separatorPage->otherText();
        c.txtIdentify = m_separatorPage->qualifier();
        c.isSingle = m_separatorPage->single();
    } else {
        c.tableName = m_sheetPage->sheet();
    }
    c.pairs = m_pairingPage->pairs();
    return c;
}

bool WageImportWizard::saveConfig()
{
    const int slot = m_resultPage->slot();
    if (slot == 0) {
        // A pairing saved under no slot could never be chosen again.
        m_messages.showInfo(ImportText::ChooseConfig);
        return false;
    }
    // An existing slot is overwritten only after the clerk answers yes.
    if (ImportConfigs::exists(slot) && !m_messages.askYesNo(ImportText::ConfigExists)) {
        return false;
    }
    if (!ImportConfigs::write(slot, configToSave())) {
        m_messages.showError(ImportText::ConfigSaveFailed);
        return false;
    }
    m_messages.showInfo(ImportText::ConfigSaved);
    return true;
}

bool WageImportWizard::onFinish()
{
    // Answering no to saving goes on with the import without a saved configuration.
    if (m_resultPage->slot() == 0 && m_messages.askYesNo(ImportText::AskSaveConfig)) {
        return false; // the clerk saves first
    }
    // There are no rows unless the pairing page was left successfully.
    if (!m_rows) {
        return false;
    }
    switch (ImportWageMonth(m_db, m_rates, m_messages, m_year, m_month, m_monthCheck, *m_rows,
                            m_progress, m_filePage->path())) {
    case ImportWriteResult::Written:
        m_imported = ImportedMonth{m_year, m_month};
        return true;
    case ImportWriteResult::Duplicates:
        // Duplicates close the wizard as rejected, so ImportWageData returns nothing.
        reject();
        return false;
    case ImportWriteResult::Refused:
    // Refusal or failure leaves m_imported empty and returns false.
    case ImportWriteResult::Failed:
        break;
    }
    return false;
}

std::optional<ImportedMonth> ImportWageData(Database &db, const TaxRates &rates,
                                            MessageService &messages, FileDialogs &files,
                                            Progress &progress, QWidget *parent)
{
    WageImportWizard wizard(db, rates, messages, files, progress, parent);
    // Any result other than Accepted, including the reject after duplicates, means no month was
    // imported.
    if (wizard.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return wizard.importedMonth();
}
