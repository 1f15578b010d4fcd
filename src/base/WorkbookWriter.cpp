#include "base/WorkbookWriter.h"

#include "base/AppEnv.h"
#include "base/Money.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct WorkbookWriter::Impl
{
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *moneyFormat = nullptr;
    QList<bool> isMoney;
    lxw_row_t nextRow = 0;
};

namespace {

// The library opens the file by its name when the workbook is closed and truncates it: made
// (or cut to nothing) here with the owner's rights only, it keeps them. An existing file of
// someone else, or one that cannot be made, fails the workbook.
bool prepareOwnerOnly(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

WorkbookWriter::WorkbookWriter(const QString &path, const QString &sheetName)
    : WorkbookWriter(path, sheetName, Options{})
{
}

WorkbookWriter::WorkbookWriter(const QString &path, const QString &sheetName, Options options)
    : m(new Impl)
{
    const QByteArray file = QFile::encodeName(path);
    if (!prepareOwnerOnly(file)) {
        return;
    }
    lxw_workbook_options lxw{};
    lxw.constant_memory = options.streaming ? LXW_TRUE : LXW_FALSE;
    lxw.use_zip64 = LXW_TRUE;
    m->workbook = workbook_new_opt(file.constData(), &lxw);
    if (!m->workbook) {
        return;
    }
    m->moneyFormat = workbook_add_format(m->workbook);
    format_set_num_format(m->moneyFormat, "0.00");
    addSheet(sheetName);
}

bool WorkbookWriter::addSheet(const QString &sheetName)
{
    if (!m->workbook) {
        return false;
    }
    const QByteArray sheetUtf8 = sheetNameFor(sheetName).toUtf8();
    if (workbook_get_worksheet_by_name(m->workbook, sheetUtf8.constData())) {
        return false; // the sheet written so far stays the current one
    }
    lxw_worksheet *sheet = workbook_add_worksheet(m->workbook, sheetUtf8.constData());
    if (!sheet) {
        return false;
    }
    m->sheet = sheet;
    m->isMoney.clear();
    m->nextRow = 0;
    return true;
}

void WorkbookWriter::setColumnWidths(const QList<double> &widths)
{
    if (!isOpen()) {
        return;
    }
    for (int c = 0; c < widths.size(); ++c) {
        worksheet_set_column(m->sheet, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
    }
}

WorkbookWriter::~WorkbookWriter()
{
    if (m->workbook) {
        workbook_close(m->workbook);
    }
}

bool WorkbookWriter::isOpen() const
{
    return m->workbook && m->sheet;
}

QString WorkbookWriter::sheetNameFor(const QString &name)
{
    QString s = name;
    for (QChar c : QStringLiteral("[]:*?/\\")) {
        s.replace(c, u'_');
    }
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Sheet1") : s;
}

void WorkbookWriter::writeHeader(const QStringList &titles, const QStringList &moneyColumns)
{
    if (!isOpen()) {
        return;
    }
    m->isMoney.clear();
    for (int c = 0; c < titles.size(); ++c) {
        worksheet_write_string(m->sheet, m->nextRow, lxw_col_t(c), titles.at(c).toUtf8().constData(),
                               nullptr);
        m->isMoney << moneyColumns.contains(titles.at(c), Qt::CaseInsensitive);
    }
    ++m->nextRow;
}

void WorkbookWriter::writeRow(const QVariantList &values)
{
    if (!isOpen()) {
        return;
    }
    const lxw_row_t row = m->nextRow++;
    for (int c = 0; c < values.size(); ++c) {
        const QVariant &v = values.at(c);
        const lxw_col_t col = lxw_col_t(c);
        if (v.isNull() || !v.isValid()) {
            continue;
        }
        const bool moneyColumn = c < m->isMoney.size() && m->isMoney.at(c);
        if (v.metaType() == QMetaType::fromType<Money>() || moneyColumn) {
            const Money amount = v.metaType() == QMetaType::fromType<Money>()
                                     ? v.value<Money>()
                                     : Money::fromRaw(v.toLongLong());
            // A spreadsheet cell is a binary double; this is the one place an amount leaves the
            // exact type, on its way out of the program.
            worksheet_write_number(m->sheet, row, col, amount.toDoubleForDisplay(), m->moneyFormat);
        } else if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int) {
            worksheet_write_number(m->sheet, row, col, double(v.toLongLong()), nullptr);
        } else if (v.metaType().id() == QMetaType::Double) {
            worksheet_write_number(m->sheet, row, col, v.toDouble(), nullptr);
        } else {
            worksheet_write_string(m->sheet, row, col, v.toString().toUtf8().constData(), nullptr);
        }
    }
}

bool WorkbookWriter::close()
{
    if (!m->workbook) {
        return false;
    }
    const bool ok = m->sheet && workbook_close(m->workbook) == LXW_NO_ERROR;
    m->workbook = nullptr;
    m->sheet = nullptr;
    return ok;
}

QString NextExportPath(const QString &name)
{
    const QString folder = GetAppDir() + QStringLiteral("model/");
    QDir().mkpath(folder);
    for (int n = 0;; ++n) {
        const QString path = folder + name + QString::number(n) + QStringLiteral(".xlsx");
        if (!QFile::exists(path) || QFile::remove(path)) {
            return path;
        }
    }
}
