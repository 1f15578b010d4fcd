/*
 * Tests the department save and delete rules against a real test database. Each test drives
 * SaveDept, DeleteDept or IsDeptUnused through a DepartmentStore and a ScriptedMessageService,
 * then checks both the returned result and the message boxes recorded. Afterwards it reads the
 * Department table back with plain SQL. The fixture's add saves a new department with a default
 * DeptEditState, while rename builds a state for editing an existing code under its loaded name,
 * so one SaveDept call covers both paths. Rows that must exist beforehand are written directly
 * with OrgFixture, outside the rules under test.
 */
#include "OrgFixture.h"
#include "TestApp.h"
#include "TestServer.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "db/CompactDatabase.h"
#include "org/DepartmentStore.h"
#include "org/DeptRules.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedMessageService::Kind;

// Members are initialized in declaration order and store's initializer calls app.db(), so app must
// stay declared before store.
class DeptRulesTest : public ::testing::Test
{
protected:
    // A default-constructed DeptEditState is the adding path, and the remark defaults to empty for
    // tests that don't care about it.
    DeptCheckResult add(const QString &code, const QString &name, const QString &remark = {})
    {
        return SaveDept(store, messages, {code, name, remark}, DeptEditState{});
    }
    // Clearing adding and passing the code and the name as the dialog loaded them is what lets
    // SaveDept tell a change of the department's own name from a clash with another department.
    DeptCheckResult rename(const QString &code, const QString &loadedName, const QString &name)
    {
        DeptEditState state;
        state.adding = false;
        state.editedCode = code;
        state.loadedName = loadedName;
        return SaveDept(store, messages, {code, name, QString()}, state);
    }
    // The column name is spliced into the SQL text by arg, so only fixed identifiers written in
    // the tests belong here; the code itself is bound as a parameter.
    QVariant column(const QString &col, const QString &code)
    {
        return app.scalar(QStringLiteral("select %1 from Department where DeptID = ?").arg(col),
                          {code});
    }

    TestApp app;
    DepartmentStore store{app.db()};
    ScriptedMessageService messages;
};

TEST_F(DeptRulesTest, ControlAndDirectionCharactersAreRefusedInCodesAndNames)
{
    // A tab inside the code is refused before any length or duplicate check, and the message box
    // carries the matching text.
    EXPECT_EQ(add(QStringLiteral("00\t1"), QStringLiteral("甲")).check, DeptCheck::CodeBadChar);
    EXPECT_EQ(messages.lastText(), DeptText::CodeBadChar);
    EXPECT_EQ(add(QStringLiteral("0001"), QStringLiteral("财务\n部")).check,
              DeptCheck::NameBadChar);
    // U+202E, the right-to-left override, counts as a bad character just like a newline, and the
    // failure focuses the name field.
    EXPECT_EQ(add(QStringLiteral("0001"), QStringLiteral("财务\u202E部")).focus, DeptField::Name);
    EXPECT_EQ(messages.lastText(), DeptText::NameBadChar);
    // A count of 1 means only the row a fresh TestApp already holds remains, so none of the three
    // refused saves wrote anything.
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Department")).toInt(), 1);
    // A department stored with such a name in earlier days can still be renamed to a clean one.
    OrgFixture::addDept(app.db(), QStringLiteral("0002"), QStringLiteral("旧\t名"));
    EXPECT_TRUE(
        rename(QStringLiteral("0002"), QStringLiteral("旧\t名"), QStringLiteral("新名")).ok());
}

TEST_F(DeptRulesTest, CodeLengthCountsGbkBytesAfterTrimming)
{
    // Length is measured in GBK bytes, where an ASCII character takes 1 byte and each of these
    // Chinese characters takes 2: "0001" and "财务" are both 4 and pass, while "001" (3), "00001"
    // (5) and "财务部" (6) fail.
    EXPECT_TRUE(DeptCodeLengthOk(QStringLiteral("0001")));
    EXPECT_TRUE(DeptCodeLengthOk(QStringLiteral("A1B2")));
    EXPECT_TRUE(DeptCodeLengthOk(QStringLiteral("财务")));
    EXPECT_FALSE(DeptCodeLengthOk(QStringLiteral("001")));
    EXPECT_FALSE(DeptCodeLengthOk(QStringLiteral("00001")));
    EXPECT_FALSE(DeptCodeLengthOk(QStringLiteral("财务部")));

    // " 01 " is four characters but trims to "01", two bytes, so trimming happens before the
    // length is measured.
    EXPECT_EQ(add(QStringLiteral(" 01 "), QStringLiteral("甲")).check, DeptCheck::CodeLength);
    EXPECT_EQ(messages.lastText(), DeptText::CodeLength);

    // "0001 " trims to four bytes, is accepted, and is stored trimmed, which is why the query
    // below finds '0001'.
    EXPECT_TRUE(add(QStringLiteral("0001 "), QStringLiteral("甲")).ok());
    EXPECT_TRUE(add(QStringLiteral("A1B2"), QStringLiteral("乙")).ok());
    EXPECT_TRUE(add(QStringLiteral("财务"), QStringLiteral("丙")).ok());
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Department where DeptID in "
                                        "('0001', 'A1B2', '财务')"))
                  .toInt(),
              3);
}

TEST_F(DeptRulesTest, ChecksRunInOrderAndFocusTheirField)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addDept(app.db(), QStringLiteral("0002"), QStringLiteral("旧部"), "0000", true);

    // Each row passes every check before the one it expects to fail, so the row order mirrors the
    // order in which SaveDept runs its checks. For example, "0001" with an empty name reports
    // CodeExists, not NameEmpty, because codes are checked first.
    struct Case
    {
        QString code, name;
        DeptCheck check;
        DeptField focus;
        QString text;
    } cases[] = {
        {"  ", "", DeptCheck::CodeEmpty, DeptField::Code, DeptText::CodeEmpty},
        {"001", "", DeptCheck::CodeLength, DeptField::Code, DeptText::CodeLength},
        {"0001", "", DeptCheck::CodeExists, DeptField::Code, DeptText::CodeExists},
        {"0002", "新部", DeptCheck::CodeExists, DeptField::Code, DeptText::CodeExists},
        {"0003", " ", DeptCheck::NameEmpty, DeptField::Name, DeptText::NameEmpty},
        {"0003", " 合计 ", DeptCheck::NameTotal, DeptField::Name, DeptText::NameTotal},
        {"0003", QString(31, u'名'), DeptCheck::NameTooLong, DeptField::Name, DeptText::NameTooLong},
        {"0003", "财务部 ", DeptCheck::NameExists, DeptField::Name, DeptText::NameExists},
    };
    for (const Case &c : cases) {
        messages.clear();
        const DeptCheckResult r = add(c.code, c.name);
        EXPECT_EQ(r.check, c.check) << c.code.toStdString() << "/" << c.name.toStdString();
        EXPECT_EQ(r.focus, c.focus);
        // Each refused save shows exactly one Info box and stops, so later checks never add a
        // second message.
        ASSERT_EQ(messages.boxes().size(), 1);
        EXPECT_EQ(messages.boxes().first(), (ScriptedMessageService::Box{Kind::Info, c.text}));
    }
    // Pins the exact wording of the NameTotal text, including its quoted name, rather than only
    // comparing against the constant.
    EXPECT_EQ(DeptText::NameTotal, QStringLiteral("部门名称不能为\"合计\"！"));
}

TEST_F(DeptRulesTest, CodesAndNamesDifferingOnlyInLetterCaseAreTaken)
{
    OrgFixture::addDept(app.db(), QStringLiteral("A1B2"), QStringLiteral("IT部"));
    // "a1b2" clashes with the stored "A1B2", and "it部" with "IT部", so both duplicate checks ignore
    // letter case.
    EXPECT_EQ(add(QStringLiteral("a1b2"), QStringLiteral("新部")).check, DeptCheck::CodeExists);
    EXPECT_EQ(add(QStringLiteral("0001"), QStringLiteral("it部")).check, DeptCheck::NameExists);
    // The department itself may change the case of its own name.
    EXPECT_TRUE(rename(QStringLiteral("A1B2"), QStringLiteral("IT部"), QStringLiteral("It部")).ok());
}

TEST_F(DeptRulesTest, NewDepartmentHangsBelowTheCompanyTrimmed)
{
    // Code, name and remark all arrive padded with spaces; the reads below expect every one stored
    // trimmed.
    ASSERT_TRUE(add(QStringLiteral(" 0001 "), QStringLiteral(" 财务部 "), QStringLiteral(" 说明 ")).ok());
    EXPECT_EQ(column("DeptName", "0001").toString(), QStringLiteral("财务部"));
    EXPECT_EQ(column("Remark", "0001").toString(), QStringLiteral("说明"));
    EXPECT_EQ(column("DeptLevel", "0001").toInt(), 1);
    EXPECT_EQ(column("FatherID", "0001").toString(), QStringLiteral("0000"));
    // The expected level ID is the parent code "0000" followed by the department's own code
    // "0001".
    EXPECT_EQ(column("DeptLevelID", "0001").toString(), QStringLiteral("00000001"));
    EXPECT_EQ(column("Deleted", "0001").toInt(), 0);
    // A successful save shows no message box at all.
    EXPECT_TRUE(messages.boxes().isEmpty());
}

TEST_F(DeptRulesTest, QuotesAndPercentSignsAreStoredLiterally)
{
    const QString name = QStringLiteral("O'Neil \"研发\" [50%]_部");
    ASSERT_TRUE(add(QStringLiteral("0'1%"), name).ok());
    EXPECT_EQ(column("DeptName", "0'1%").toString(), name);
    // The stored name with quotes, percent sign and underscore is found as an exact duplicate.
    EXPECT_EQ(add(QStringLiteral("0002"), name).check, DeptCheck::NameExists);
    // This name would match the stored one if % and _ acted as wildcards, so accepting it shows
    // the duplicate check treats them as ordinary characters.
    EXPECT_TRUE(add(QStringLiteral("0003"), QStringLiteral("O'Neil \"研发\" [5_%]%部")).ok());
}

TEST_F(DeptRulesTest, RenameToOwnNameAsksNothing)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addWageRow(app.db(), QStringLiteral("E1"), QStringLiteral("财务部"));
    // " 财务部 " trims to the loaded name, so this counts as no rename and nothing is asked, even
    // though a wage row names the department.
    EXPECT_TRUE(rename(QStringLiteral("0001"), QStringLiteral("财务部"), QStringLiteral(" 财务部 ")).ok());
    EXPECT_TRUE(messages.boxes().isEmpty());
}

TEST_F(DeptRulesTest, RenamingADepartmentInUseAsks)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addLedgerRow(app.db(), QStringLiteral("E1"), QStringLiteral("0001"));

    // With the department used by a ledger row, answering No returns RenameDeclined after one
    // Question box and leaves the stored name untouched.
    messages.setNextAnswer(false);
    EXPECT_EQ(rename(QStringLiteral("0001"), QStringLiteral("财务部"), QStringLiteral("会计部")).check,
              DeptCheck::RenameDeclined);
    EXPECT_EQ(messages.boxes(), (QList<ScriptedMessageService::Box>{{Kind::Question, DeptText::RenameInUse}}));
    EXPECT_EQ(column("DeptName", "0001").toString(), QStringLiteral("财务部"));

    messages.clear();
    messages.setNextAnswer(true);
    // Answering Yes renames the department but keeps its level ID, so only the name column
    // changes.
    EXPECT_TRUE(rename(QStringLiteral("0001"), QStringLiteral("财务部"), QStringLiteral("会计部")).ok());
    EXPECT_EQ(column("DeptName", "0001").toString(), QStringLiteral("会计部"));
    EXPECT_EQ(column("DeptLevelID", "0001").toString(), QStringLiteral("00000001"));
}

TEST_F(DeptRulesTest, RenamingAnUnusedDepartmentDoesNotAsk)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addDept(app.db(), QStringLiteral("0002"), QStringLiteral("人事部"));
    // The only box is NameExists: with the new name taken, the clash is reported and no rename
    // question is shown.
    EXPECT_EQ(rename(QStringLiteral("0001"), QStringLiteral("财务部"), QStringLiteral("人事部")).check,
              DeptCheck::NameExists);
    EXPECT_EQ(messages.texts(), QStringList{DeptText::NameExists});
}

TEST_F(DeptRulesTest, AfterARenameOldWageRowsNoLongerCount)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    // The wage row refers to the department by its name, not its code, so renaming breaks the link
    // and IsDeptUnused turns true afterwards.
    OrgFixture::addWageRow(app.db(), QStringLiteral("E1"), QStringLiteral("财务部"));
    EXPECT_FALSE(IsDeptUnused(store, messages, QStringLiteral("0001")));
    ASSERT_TRUE(rename(QStringLiteral("0001"), QStringLiteral("财务部"), QStringLiteral("会计部")).ok());
    EXPECT_TRUE(IsDeptUnused(store, messages, QStringLiteral("0001")));
}

TEST_F(DeptRulesTest, DeleteRefusedWhileEmployeesOrUseRemain)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("0001"), 0);
    // Employees are checked first: department 0001 is refused with a Warning naming its employees.
    EXPECT_EQ(DeleteDept(store, messages, QStringLiteral("0001")), DeptDeleteResult::HasEmployees);
    EXPECT_EQ(messages.boxes(), (QList<ScriptedMessageService::Box>{{Kind::Warning, DeptText::HasEmployees}}));

    OrgFixture::addDept(app.db(), QStringLiteral("0002"), QStringLiteral("人事部"));
    OrgFixture::addLedgerRow(app.db(), QStringLiteral("E9"), QStringLiteral("0002"));
    messages.clear();
    // Department 0002 has no employees but a ledger row, so it is refused as in use; the count of
    // 3 confirms neither delete removed a row.
    EXPECT_EQ(DeleteDept(store, messages, QStringLiteral("0002")), DeptDeleteResult::InUse);
    EXPECT_EQ(messages.boxes(), (QList<ScriptedMessageService::Box>{{Kind::Warning, DeptText::InUse}}));
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Department")).toInt(), 3);
}

TEST_F(DeptRulesTest, DeletedCodeCanBeUsedAgain)
{
    ASSERT_TRUE(add(QStringLiteral("0001"), QStringLiteral("财务部")).ok());
    EXPECT_EQ(DeleteDept(store, messages, QStringLiteral("0001")), DeptDeleteResult::Deleted);
    // After deletion the same code and name can be saved again without any message, so the deleted
    // row does not count as a duplicate.
    EXPECT_TRUE(add(QStringLiteral("0001"), QStringLiteral("财务部")).ok());
    EXPECT_TRUE(messages.boxes().isEmpty());
}

TEST_F(DeptRulesTest, FailingQueriesAreReportedAndBlockDeletion)
{
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("财务部"));
    // Dropping TaxIncome makes the usage query fail.
    app.exec(QStringLiteral("drop table TaxIncome"));
    // IsDeptUnused answers false on a failed query after reporting QueryFailed, so a failure never
    // lets a delete through.
    EXPECT_FALSE(IsDeptUnused(store, messages, QStringLiteral("0001")));
    EXPECT_EQ(messages.texts(), QStringList{DeptText::QueryFailed});
    messages.clear();
    // DeleteDept turns the failure into InUse, and its first box is an Error rather than the usual
    // Warning.
    EXPECT_EQ(DeleteDept(store, messages, QStringLiteral("0001")), DeptDeleteResult::InUse);
    EXPECT_EQ(messages.boxes().first().kind, Kind::Error);
}

TEST_F(DeptRulesTest, ASaveIntoAFileAnotherProgramReplacedSaysWhatToDo)
{
    SKIP_ON_SERVER();
    // The file is compacted under the open connection, as a scheduled command-line run
    // would under a program too old to count itself among the file's users (a counted one
    // makes the compaction wait).
    app.db().close();
    // The connection is reopened with Access::Unlisted before CompactDatabase runs on the same
    // file under it.
    ASSERT_TRUE(app.db().open(app.dbPath(), DatabasePassword(), Database::Access::Unlisted));
    ASSERT_TRUE(CompactDatabase(app.dbPath(), DatabasePassword()));
    EXPECT_FALSE(add(QStringLiteral("0001"), QStringLiteral("财务部")).ok());
    // The failed save shows one message, SaveFailed and the replaced-database explanation joined
    // by a newline.
    EXPECT_EQ(messages.texts(),
              QStringList{DeptText::SaveFailed + u'\n' + DatabaseReplacedMessage()});
}

} // namespace
