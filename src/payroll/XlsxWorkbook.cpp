#include "payroll/XlsxWorkbook.h"

#include "payroll/ImportTexts.h"
#include "payroll/SheetGrid.h"
#include "payroll/WorkbookLimits.h"
#include "payroll/XmlPartScanner.h"
#include "payroll/ZipEntryDevice.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// One part of the archive, read whole (nothing when it is missing or broken).
std::optional<QByteArray> readPart(const QString &archive, const QString &part)
{
    ZipEntryDevice file(archive, part);
    if (file.status() != ZipEntryDevice::Status::Open) {
        return std::nullopt;
    }
    file.setLimits(WorkbookLimit::kOtherPartBytes, WorkbookLimit::kTextRun);
    QByteArray bytes = file.readAll();
    if (file.failed()) {
        return std::nullopt;
    }
    return bytes;
}

// The relationship id of a <sheet>: the attribute "id" of the relationships namespace, which
// the transitional and the strict format spell differently.
QString relationshipId(const QXmlStreamAttributes &attributes)
{
    for (const QXmlStreamAttribute &a : attributes) {
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) {
            return a.value().toString();
        }
    }
    return {};
}

// "worksheets/sheet1.xml" next to the workbook, or "/xl/worksheets/sheet1.xml" from the root.
QString partPath(const QString &target)
{
    return target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
}

// "AB12" → column 27 (from 0); -1 when the reference holds no letters. A column beyond the
// last a sheet may have reads as that last one plus one, however many letters follow.
qint64 columnOf(QStringView reference)
{
    qint64 column = 0;
    int letters = 0;
    for (QChar c : reference) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z') {
            column = column * 26 + (u - u'A' + 1);
        } else if (u >= u'a' && u <= u'z') {
            column = column * 26 + (u - u'a' + 1);
        } else {
            break;
        }
        column = std::min<qint64>(column, WorkbookLimit::kColumns + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// Why a part could not be read to its end.
QString partProblem(const ZipEntryDevice &part)
{
    switch (part.failure()) {
    case ZipEntryDevice::Failure::TooLarge:
        return ImportText::PartTooLarge;
    case ZipEntryDevice::Failure::TextTooLong:
        return ImportText::CellTooLong;
    case ZipEntryDevice::Failure::Damaged:
    case ZipEntryDevice::Failure::None:
        break;
    }
    return ImportText::WorkbookDamaged;
}

// The text of a string item (<si> or <is>): its <t> elements, those of the rich-text runs
// included, those of the phonetic guide (<rPh>) left out. The reader stands on the start tag.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("t")) {
                const QString t = xml.readElementText(); // ends on </t>
                if (phonetic == 0) {
                    text += t;
                }
            } else {
                ++depth;
                if (xml.name() == QLatin1String("rPh")) {
                    ++phonetic;
                }
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    return text;
}

// A number cell's value as the sheet shows it. A wage sheet repeats the same amounts in row
// after row, and converting one takes far longer than finding it again.
class NumberTexts
{
public:
    QString text(const QString &value)
    {
        const auto known = m_texts.constFind(value);
        if (known != m_texts.cend()) {
            return *known;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        const QString text = ok ? SheetNumberText(number) : value;
        if (m_texts.size() < kKept) {
            m_texts.insert(value, text);
        }
        return text;
    }

private:
    static constexpr qsizetype kKept = 100000;
    QHash<QString, QString> m_texts;
};

// The same for the quick reader, which has the value as UTF-8: found again without making a
// QString of it.
class NumberBytes
{
public:
    QString text(const QByteArray &value)
    {
        const std::string_view key(value.constData(), std::size_t(value.size()));
        const auto known = m_texts.find(key);
        if (known != m_texts.end()) {
            return known->second;
        }
        const QString digits = QString::fromUtf8(value);
        bool ok = false;
        const double number = digits.toDouble(&ok);
        const QString text = ok ? SheetNumberText(number) : digits;
        if (m_texts.size() < kKept) {
            m_texts.emplace(key, text);
        }
        return text;
    }

private:
    static constexpr std::size_t kKept = 100000;
    // Looked up by the bytes in place (a transparent hash): no key made for a lookup.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

// A whole number as QString::toLongLong() reads it; the digits alone without a QString.
qint64 wholeNumber(QByteArrayView text, bool *ok)
{
    if (text.isEmpty() || text.size() > 18) {
        return QString::fromUtf8(text).toLongLong(ok);
    }
    qint64 n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return QString::fromUtf8(text).toLongLong(ok);
        }
        n = n * 10 + (c - '0');
    }
    *ok = true;
    return n;
}

// columnOf() of a reference as UTF-8: a byte of a character beyond ASCII is no letter either.
qint64 columnOfBytes(QByteArrayView reference)
{
    qint64 column = 0;
    int letters = 0;
    for (char c : reference) {
        if (c >= 'A' && c <= 'Z') {
            column = column * 26 + (c - 'A' + 1);
        } else if (c >= 'a' && c <= 'z') {
            column = column * 26 + (c - 'a' + 1);
        } else {
            break;
        }
        column = std::min<qint64>(column, WorkbookLimit::kColumns + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

QByteArrayView attributeValue(const XmlPartScanner::Attribute *attributes, int count,
                              QByteArrayView name)
{
    for (int i = 0; i < count; ++i) {
        if (attributes[i].name == name) {
            return attributes[i].value;
        }
    }
    return {};
}

// stringItem() over the quick reader's events: from the item's start tag (begin()) to its
// end tag (end() answers true there).
class StringItemEvents
{
public:
    void begin()
    {
        m_depth = 1;
        m_phonetic = 0;
        m_inText = false;
        m_text.resize(0);
    }
    // False where readElementText() fails: an element inside <t>.
    bool start(QByteArrayView name)
    {
        if (m_inText) {
            return false;
        }
        if (name == "t") {
            m_inText = true;
        } else {
            ++m_depth;
            if (name == "rPh") {
                ++m_phonetic;
            }
        }
        return true;
    }
    bool end(QByteArrayView name)
    {
        if (m_inText) {
            m_inText = false; // </t>
            return false;
        }
        --m_depth;
        if (name == "rPh") {
            --m_phonetic;
        }
        return m_depth == 0;
    }
    void text(QByteArrayView t)
    {
        if (m_inText && m_phonetic == 0) {
            m_text.append(t);
        }
    }
    const QByteArray &utf8() const { return m_text; }

private:
    int m_depth = 0;
    int m_phonetic = 0;
    bool m_inText = false;
    QByteArray m_text;
};

// The shared strings as readSharedStrings() reads them with QXmlStreamReader. Any refusal
// declines: the general reader then finds it and says which.
class SharedStringEvents final : public XmlPartScanner::Handler
{
public:
    bool start(QByteArrayView name, const XmlPartScanner::Attribute *, int) override
    {
        if (m_inItem) {
            return m_item.start(name);
        }
        if (name == "si") {
            if (strings.size() >= WorkbookLimit::kSharedStrings) {
                return false;
            }
            m_item.begin();
            m_inItem = true;
        }
        return true;
    }
    bool end(QByteArrayView name) override
    {
        if (m_inItem && m_item.end(name)) {
            m_inItem = false;
            strings << QString::fromUtf8(m_item.utf8());
            return strings.constLast().size() <= WorkbookLimit::kCellText;
        }
        return true;
    }
    bool text(QByteArrayView t) override
    {
        if (m_inItem) {
            m_item.text(t);
        }
        return true;
    }

    QStringList strings;

private:
    StringItemEvents m_item;
    bool m_inItem = false;
};

// A worksheet's cells as readSheet() reads them with QXmlStreamReader, into `grid`. Any
// refusal (a shared string that is not there, a cell the grid refuses) declines: the general
// reader then finds it and says which.
class SheetEvents final : public XmlPartScanner::Handler
{
public:
    SheetEvents(const QStringList &sharedStrings, SheetGrid &grid)
        : m_sharedStrings(sharedStrings), m_grid(grid)
    {
    }

    bool start(QByteArrayView name, const XmlPartScanner::Attribute *attributes,
               int count) override
    {
        switch (m_state) {
        case State::Outside:
            if (name == "row") {
                bool ok = false;
                const qint64 number = wholeNumber(attributeValue(attributes, count, "r"), &ok);
                m_row = ok ? number - 1 : m_row + 1;
                m_column = -1;
            } else if (name == "c") {
                const qint64 at = columnOfBytes(attributeValue(attributes, count, "r"));
                m_column = at >= 0 ? at : m_column + 1;
                const QByteArrayView type = attributeValue(attributes, count, "t");
                m_type = type == "s"                     ? Type::Shared
                         : type.isEmpty() || type == "n" ? Type::Number
                                                         : Type::Other;
                m_hasValue = false;
                m_state = State::Cell;
            }
            return true;
        case State::Cell:
            if (name == "v") {
                m_value.resize(0);
                m_hasValue = true;
                m_state = State::Value;
            } else if (name == "is") {
                m_item.begin();
                m_hasValue = true;
                m_state = State::Item;
            } else {
                m_skipped = 1;
                m_state = State::Skip;
            }
            return true;
        case State::Value:
            return false; // readElementText() fails on an element inside <v>
        case State::Item:
            return m_item.start(name);
        case State::Skip:
            ++m_skipped;
            return true;
        }
        return false;
    }

    bool end(QByteArrayView name) override
    {
        switch (m_state) {
        case State::Outside:
            return true;
        case State::Cell:
            m_state = State::Outside;
            return !m_hasValue || setCell();
        case State::Value:
            m_state = State::Cell;
            return true;
        case State::Item:
            if (m_item.end(name)) {
                m_value = m_item.utf8();
                m_state = State::Cell;
            }
            return true;
        case State::Skip:
            if (--m_skipped == 0) {
                m_state = State::Cell;
            }
            return true;
        }
        return false;
    }

    bool text(QByteArrayView t) override
    {
        if (m_state == State::Value) {
            m_value.append(t);
        } else if (m_state == State::Item) {
            m_item.text(t);
        }
        return true;
    }

private:
    bool setCell()
    {
        QString text;
        switch (m_type) {
        case Type::Shared: {
            bool ok = false;
            const qint64 index = wholeNumber(m_value, &ok);
            if (!ok || index < 0 || index >= m_sharedStrings.size() || index > INT_MAX) {
                return false;
            }
            text = m_sharedStrings.at(index);
            break;
        }
        case Type::Number:
            text = m_numbers.text(m_value);
            break;
        case Type::Other:
            text = QString::fromUtf8(m_value);
            break;
        }
        return m_grid.set(m_row, m_column, text);
    }

    enum class State { Outside, Cell, Value, Item, Skip };
    enum class Type { Shared, Number, Other };
    const QStringList &m_sharedStrings;
    SheetGrid &m_grid;
    NumberBytes m_numbers;
    StringItemEvents m_item;
    State m_state = State::Outside;
    Type m_type = Type::Number;
    bool m_hasValue = false;
    int m_skipped = 0;
    qint64 m_row = -1;
    qint64 m_column = -1;
    QByteArray m_value;
};

} // namespace

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const QString &path)
{
    const auto workbook = readPart(path, QStringLiteral("xl/workbook.xml"));
    const auto rels = readPart(path, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels) {
        return nullptr;
    }
    QHash<QString, QString> targets; // worksheets only: chart sheets hold no cells
    QXmlStreamReader relXml(*rels);
    while (!relXml.atEnd()) {
        relXml.readNext();
        if (relXml.isStartElement() && relXml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = relXml.attributes();
            if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/worksheet"))) {
                targets.insert(a.value(QLatin1String("Id")).toString(),
                               a.value(QLatin1String("Target")).toString());
            }
        }
    }
    if (relXml.hasError()) {
        return nullptr;
    }

    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook);
    book->m_path = path;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            const QString target = targets.value(relationshipId(xml.attributes()));
            if (!target.isEmpty()) {
                book->m_sheets.append(
                    {xml.attributes().value(QLatin1String("name")).toString(), partPath(target)});
            }
        }
    }
    if (xml.hasError()) {
        return nullptr;
    }
    return book;
}

QStringList XlsxWorkbook::sheetNames() const
{
    QStringList names;
    for (const Sheet &s : m_sheets) {
        names << s.name;
    }
    return names;
}

std::nullopt_t XlsxWorkbook::fail(const QString &problem)
{
    m_problem = problem;
    return std::nullopt;
}

bool XlsxWorkbook::readSharedStrings()
{
    if (m_sharedStringsRead) {
        return true;
    }
    ZipEntryDevice file(m_path, QStringLiteral("xl/sharedStrings.xml"));
    // A workbook without any text has no shared strings at all.
    if (file.status() == ZipEntryDevice::Status::NoEntry) {
        m_sharedStringsRead = true;
        return true;
    }
    if (file.status() != ZipEntryDevice::Status::Open) {
        fail(ImportText::WorkbookDamaged);
        return false;
    }
    file.setLimits(WorkbookLimit::kStringsPartBytes, WorkbookLimit::kTextRun);
    {
        SharedStringEvents quick;
        if (XmlPartScanner::scan(file, quick) && !file.failed()) {
            m_sharedStrings = std::move(quick.strings);
            m_sharedStringsRead = true;
            return true;
        }
    }
    // The general reader, from the start again, for all the rest of XML and to say what is
    // wrong with a part that is.
    return readSharedStringsSlowly();
}

bool XlsxWorkbook::readSharedStringsSlowly()
{
    ZipEntryDevice file(m_path, QStringLiteral("xl/sharedStrings.xml"));
    if (file.status() != ZipEntryDevice::Status::Open) {
        fail(ImportText::WorkbookDamaged);
        return false;
    }
    file.setLimits(WorkbookLimit::kStringsPartBytes, WorkbookLimit::kTextRun);
    QXmlStreamReader xml(&file);
    QString problem;
    while (problem.isEmpty() && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            if (m_sharedStrings.size() >= WorkbookLimit::kSharedStrings) {
                problem = ImportText::TooManyStrings;
                break;
            }
            m_sharedStrings << stringItem(xml);
            if (m_sharedStrings.constLast().size() > WorkbookLimit::kCellText) {
                problem = ImportText::CellTooLong;
            }
        }
    }
    if (problem.isEmpty() && (xml.hasError() || file.failed())) {
        problem = file.failed() ? partProblem(file) : ImportText::WorkbookDamaged;
    }
    if (!problem.isEmpty()) {
        m_sharedStrings.clear();
        fail(problem);
        return false;
    }
    m_sharedStringsRead = true;
    return true;
}

std::optional<ImportSourceTable> XlsxWorkbook::readSheet(const QString &name)
{
    m_problem.clear();
    const auto sheet = std::find_if(m_sheets.cbegin(), m_sheets.cend(),
                                    [&](const Sheet &s) { return s.name == name; });
    if (sheet == m_sheets.cend() || !readSharedStrings()) {
        return std::nullopt;
    }
    ZipEntryDevice file(m_path, sheet->part);
    if (file.status() != ZipEntryDevice::Status::Open) {
        return std::nullopt;
    }
    file.setLimits(WorkbookLimit::kSheetPartBytes, WorkbookLimit::kTextRun,
                   WorkbookLimit::kSheetTags);
    {
        SheetGrid grid;
        SheetEvents quick(m_sharedStrings, grid);
        if (XmlPartScanner::scan(file, quick) && !file.failed()) {
            return grid.toTable();
        }
    }
    // The general reader, from the start again, for all the rest of XML and to say what is
    // wrong with a part that is.
    return readSheetSlowly(sheet->part);
}

std::optional<ImportSourceTable> XlsxWorkbook::readSheetSlowly(const QString &part)
{
    ZipEntryDevice file(m_path, part);
    if (file.status() != ZipEntryDevice::Status::Open) {
        return std::nullopt;
    }
    file.setLimits(WorkbookLimit::kSheetPartBytes, WorkbookLimit::kTextRun,
                   WorkbookLimit::kSheetTags);

    SheetGrid grid;
    NumberTexts numbers;
    QXmlStreamReader xml(&file);
    qint64 row = -1;
    qint64 column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const QStringView element = xml.name();
        if (element == QLatin1String("row")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 number = r.toLongLong(&ok);
            row = ok ? number - 1 : row + 1;
            column = -1;
        } else if (element == QLatin1String("c")) {
            const QXmlStreamAttributes a = xml.attributes();
            const qint64 at = columnOf(a.value(QLatin1String("r")));
            column = at >= 0 ? at : column + 1;
            const QStringView type = a.value(QLatin1String("t"));
            QString value;
            bool hasValue = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                    hasValue = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (!hasValue) {
                continue;
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (!ok || index < 0 || index >= m_sharedStrings.size()) {
                    return fail(ImportText::WorkbookDamaged);
                }
                text = m_sharedStrings.at(index);
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                text = numbers.text(value);
            } else {
                text = value; // inline strings, formula strings, booleans (1/0), errors
            }
            if (!grid.set(row, column, text)) {
                return fail(grid.problem());
            }
        }
    }
    if (file.failed()) {
        return fail(partProblem(file));
    }
    if (xml.hasError()) {
        return fail(ImportText::WorkbookDamaged);
    }
    return grid.toTable();
}
