// Hostile files through both import commands (`wage import` and `emp import`), each run with
// a gigabyte of address space and 30 seconds of processor time (the kernel stops a run that
// passes either, and that counts as a failure; the clock only catches a run that waits for
// ever, since on a machine shared with others it says little about the work done): the
// small ones of tests/fixtures/hostile/ (byte-flipped workbooks, cells beyond a sheet's bounds,
// archives that are not quite archives, text no reader should trust; see its README), and the
// bombs this test makes (a few kilobytes that inflate to hundreds of megabytes). Every run must
// end by itself, inside the limits, with a clear refusal or an import: never a crash, a hang or
// memory without end.

#include "OneSheetWorkbookParts.h"
#include "OrgFixture.h"
#include "TestApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zip.h>

namespace {

constexpr rlim_t kMemory = rlim_t(1) << 30;
constexpr int kSeconds = 30;      // of processor time
constexpr int kHangSeconds = 180; // on the clock

struct LimitedRun
{
    bool ended = false;   // by itself, before the clock ran out
    bool crashed = false; // a signal (the memory or processor limit included)
    int code = -1;
    QString err;
};

LimitedRun runLimited(const QStringList &args)
{
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setChildProcessModifier([] {
        const rlimit memory{kMemory, kMemory};
        const rlimit cpu{kSeconds, kSeconds};
        ::setrlimit(RLIMIT_AS, &memory);
        ::setrlimit(RLIMIT_CPU, &cpu);
    });
    p.start(QStringLiteral(CORVANE_CLI), args);
    LimitedRun run;
    run.ended = p.waitForFinished(kHangSeconds * 1000);
    if (!run.ended) {
        p.kill();
        p.waitForFinished();
    }
    run.crashed = p.exitStatus() != QProcess::NormalExit;
    run.code = p.exitCode();
    run.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return run;
}

// An archive written entry by entry, each streamed through deflate: a bomb costs its maker
// little more than its inflated size in time and nothing in memory.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &path)
        : m_zip(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE))
    {
    }
    ~ZipWriter()
    {
        if (m_zip) {
            zipClose(m_zip, nullptr);
        }
    }
    bool entry(const char *name, const QByteArray &text)
    {
        return begin(name) && add(text) && end();
    }
    bool begin(const char *name)
    {
        const zip_fileinfo info{};
        return m_zip && zipOpenNewFileInZip64(m_zip, name, &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, 1, 1) == ZIP_OK;
    }
    bool add(const QByteArray &bytes)
    {
        return zipWriteInFileInZip(m_zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK;
    }
    // `chunk` `times` over.
    bool repeat(const QByteArray &chunk, qint64 times)
    {
        for (qint64 i = 0; i < times; ++i) {
            if (!add(chunk)) {
                return false;
            }
        }
        return true;
    }
    bool end() { return zipCloseFileInZip(m_zip) == ZIP_OK; }

private:
    zipFile m_zip;
};

const QByteArray kSheetStart = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v>"
                               "</c></row>";
const QByteArray kSheetEnd = "</sheetData></worksheet>";

// A workbook whose one sheet is kSheetStart, `rows` (a row writer) and kSheetEnd, with shared
// strings from `strings` (a string table writer).
bool writeBomb(const QString &path, const std::function<bool(ZipWriter &)> &strings,
               const std::function<bool(ZipWriter &)> &rows)
{
    ZipWriter zip(path);
    return zip.entry("xl/workbook.xml", kWorkbook) &&
           zip.entry("xl/_rels/workbook.xml.rels", kRels) && zip.begin("xl/sharedStrings.xml") &&
           strings(zip) && zip.end() && zip.begin("xl/worksheets/sheet1.xml") &&
           zip.add(kSheetStart) && rows(zip) && zip.add(kSheetEnd) && zip.end();
}

bool oneString(ZipWriter &zip)
{
    return zip.add("<sst><si><t>编号</t></si></sst>");
}

bool noRows(ZipWriter &)
{
    return true;
}

// The bombs: a name, what the refusal says, and how it is made.
struct Bomb
{
    const char *name;
    const char *says;
    std::function<bool(const QString &path)> make;
};

std::vector<Bomb> bombs()
{
    return {
        {"one-huge-shared-string.xlsx", "超过32767个字符",
         [](const QString &path) {
             return writeBomb(
                 path,
                 [](ZipWriter &z) {
                     // 400 MB of one string, a few hundred kilobytes packed.
                     return z.add("<sst><si><t>编号</t></si><si><t>") &&
                            z.repeat(QByteArray(1 << 20, 'a'), 400) && z.add("</t></si></sst>");
                 },
                 noRows);
         }},
        {"thirty-million-strings.xlsx", "超过200万条",
         [](const QString &path) {
             return writeBomb(
                 path,
                 [](ZipWriter &z) {
                     QByteArray chunk;
                     for (int i = 0; i < 10000; ++i) {
                         chunk += "<si><t>x</t></si>";
                     }
                     return z.add("<sst>") && z.repeat(chunk, 3000) && z.add("</sst>");
                 },
                 noRows);
         }},
        {"sheet-of-blanks.xlsx", "超过32767个字符",
         [](const QString &path) {
             return writeBomb(path, oneString,
                              [](ZipWriter &z) { return z.repeat(QByteArray(1 << 20, ' '), 300); });
         }},
        {"sheet-of-empty-elements.xlsx", "超过了可导入的大小",
         [](const QString &path) {
             return writeBomb(path, oneString, [](ZipWriter &z) {
                 QByteArray chunk;
                 for (int i = 0; i < 1 << 16; ++i) {
                     chunk += "<x/>";
                 }
                 return z.repeat(chunk, 640); // 42 million elements no reader needs
             });
         }},
        {"millions-of-cells.xlsx", "超过500万个单元格",
         [](const QString &path) {
             return writeBomb(path, oneString, [](ZipWriter &z) {
                 for (int r = 2; r < 200000; ++r) { // 26 cells a row
                     QByteArray row = "<row r=\"" + QByteArray::number(r) + "\">";
                     for (char c = 'A'; c <= 'Z'; ++c) {
                         row +=
                             QByteArray("<c r=\"") + c + QByteArray::number(r) + "\"><v>1</v></c>";
                     }
                     if (!z.add(row + "</row>")) {
                         return false;
                     }
                 }
                 return true;
             });
         }},
        {"first-and-last-column.xlsx", "超过500万个单元格",
         [](const QString &path) {
             return writeBomb(path, oneString, [](ZipWriter &z) {
                 for (int r = 2; r < 1000; ++r) {
                     const QByteArray n = QByteArray::number(r);
                     if (!z.add("<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>1</v></c><c r=\"XFD" +
                                n + "\"><v>1</v></c></row>")) {
                         return false;
                     }
                 }
                 return true;
             });
         }},
        {"large-text.csv", "超过64MB",
         [](const QString &path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write("编号,工资\n") > 0 &&
                    f.resize((qint64(64) << 20) + 1); // the rest a hole of zeros
         }},
    };
}

class HostileFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
        OrgFixture::addEmp(app.db(), QStringLiteral("E001"), QStringLiteral("张三"),
                           QStringLiteral("0001"));
        app.db().close();
    }

    // Both import commands on `file`; what they said.
    QStringList importBoth(const QString &file)
    {
        QStringList said;
        const QList<QStringList> commands{
            {QStringLiteral("wage"), QStringLiteral("import"), file, QStringLiteral("--year"),
             QStringLiteral("2005"), QStringLiteral("--month"), QStringLiteral("3"),
             QStringLiteral("--map"), QStringLiteral("编号=人员编号"), QStringLiteral("--yes")},
            {QStringLiteral("emp"), QStringLiteral("import"), file}};
        for (const QStringList &command : commands) {
            const LimitedRun run =
                runLimited(QStringList{QStringLiteral("--home"), app.dir()} + command +
                           QStringList{QStringLiteral("--db"), app.dbPath()});
            const std::string what = command.first().toStdString() + " import " +
                                     QFileInfo(file).fileName().toStdString();
            EXPECT_TRUE(run.ended) << what << ": still running after " << kHangSeconds << " s";
            EXPECT_FALSE(run.crashed) << what << ": crashed or passed a limit";
            EXPECT_TRUE(run.code >= 0 && run.code <= 2) << what << ": exit " << run.code;
            EXPECT_TRUE(run.code == 0 || !run.err.isEmpty()) << what << ": refused unexplained";
            said << run.err;
        }
        return said;
    }

    TestApp app;
};

TEST_F(HostileFiles, TheFixtureSetIsRefusedOrImportedWithinTheLimits)
{
    const QDir dir(QStringLiteral(CORVANE_FIXTURES "/hostile"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 50);
    for (const QString &name : files) {
        if (name != QLatin1String("README.md")) {
            importBoth(dir.filePath(name));
        }
    }
}

TEST_F(HostileFiles, BombsAreRefusedForWhatTheyAre)
{
    for (const Bomb &bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        const QString path = app.dir() + QString::fromLatin1(bomb.name);
        ASSERT_TRUE(bomb.make(path));
        const QStringList said = importBoth(path);
        EXPECT_TRUE(said.value(0).contains(QString::fromUtf8(bomb.says)))
            << said.value(0).toStdString();
        QFile::remove(path);
    }
}

} // namespace
