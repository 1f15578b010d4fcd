// The employee's 证件类型: the rule that gives it until the clerk chooses one, the field kept
// through the store and the dialog's save, the schema step that adds it, and the command.

#include "CliRunner.h"
#include "OrgFixture.h"
#include "TestApp.h"

#include "base/MessageService.h"
#include "base/Password.h"
#include "db/Schema.h"
#include "org/EmpRules.h"
#include "org/EmployeeStore.h"
#include "org/IdType.h"

#include <gtest/gtest.h>

namespace {

// Card and Passport are the only two results DefaultIdType gives in the cases below: every number
// that is not accepted as an eighteen-character mainland number falls to Passport.
const QString Card = QStringLiteral("居民身份证");
const QString Passport = QStringLiteral("外国护照");

// Taken together, these expectations pin the rule to seventeen ASCII digits followed by an ASCII
// digit or an X in either case, judged after trimming the blanks around the number.
TEST(IdType, AnEighteenCharacterMainlandNumberIsAResidentCard)
{
    EXPECT_EQ(DefaultIdType(QStringLiteral("110105194912310021")), Card);
    // The check character may be X, in either case; blanks around the number do not count.
    EXPECT_EQ(DefaultIdType(QStringLiteral("11010519491231002X")), Card);
    EXPECT_EQ(DefaultIdType(QStringLiteral("11010519491231002x")), Card);
    EXPECT_EQ(DefaultIdType(QStringLiteral(" 110105194912310021 ")), Card);
    // The old fifteen-digit card, a number one short or one long, a letter inside, full-width
    // digits, a passport: none of them.
    EXPECT_EQ(DefaultIdType(QStringLiteral("110105491231002")), Passport);
    // Seventeen characters, one short of eighteen, so the length test alone refuses it.
    EXPECT_EQ(DefaultIdType(QStringLiteral("11010519491231002")), Passport);
    EXPECT_EQ(DefaultIdType(QStringLiteral("1101051949123100211")), Passport);
    // The X is allowed only as the final check character; at any earlier position the number is
    // refused.
    EXPECT_EQ(DefaultIdType(QStringLiteral("1101051949X2310021")), Passport);
    // A full-width Ｘ looks like an X but is refused, so the check compares ASCII characters and
    // does not fold character widths first.
    EXPECT_EQ(DefaultIdType(QStringLiteral("11010519491231002Ｘ")), Passport);
    // These are eighteen full-width digits: the length is right, but none of them is an ASCII
    // digit.
    EXPECT_EQ(DefaultIdType(QStringLiteral("１１０１０５１９４９１２３１００２１")), Passport);
    EXPECT_EQ(DefaultIdType(QStringLiteral("E12345678")), Passport);
    // A null number gives Passport rather than failing, so callers need not test for an empty
    // number first.
    EXPECT_EQ(DefaultIdType(QString()), Passport);
    // A chosen type wins over the rule.
    EXPECT_EQ(IdTypeOf(QStringLiteral("港澳居民来往内地通行证"), QStringLiteral("H01234567")),
              QStringLiteral("港澳居民来往内地通行证"));
    EXPECT_EQ(IdTypeOf(QStringLiteral("外国人永久居留身份证"), QStringLiteral("110105194912310021")),
              QStringLiteral("外国人永久居留身份证"));
    // A type made only of blanks counts as not chosen, so IdTypeOf falls back to the rule, and
    // this eighteen-digit number gives Card.
    EXPECT_EQ(IdTypeOf(QStringLiteral("  "), QStringLiteral("110105194912310021")), Card);
}

TEST(IdType, TheChosenTypeSurvivesASaveFromTheDialog)
{
    TestApp app;
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("技术部"));
    OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("0001"));
    EmployeeStore store(app.db());
    ASSERT_TRUE(store.setIdType(QStringLiteral("E1"), QStringLiteral("中国护照")));
    // The lookup with lower-case "e1" finds E1, so byId matches employee codes without regard to
    // case.
    EmployeeRecord loaded = store.byId(QStringLiteral("e1"))->first();
    EXPECT_EQ(loaded.idType, QStringLiteral("中国护照"));

    // The dialog hands back the loaded record with what the clerk typed over it.
    EmpInput input;
    // Starting from the loaded record carries idType into SaveEmp; if the save rebuilt the fields
    // from the dialog's controls alone, the chosen type would be lost, and the check after the
    // save would catch it.
    input.fields = loaded;
    input.fields.tel = QStringLiteral("12345678");
    input.entryDate = loaded.startDate;
    input.departureDate = loaded.startDate; // the dialog shows today for staff in service
    EmpEditState state;
    // This state is what the dialog holds when editing an existing record: the same department and
    // the same name as loaded.
    state.adding = false;
    state.deptId = loaded.deptId;
    state.loadedName = loaded.empName;
    ScriptedMessageService messages;
    // The texts collected by the scripted message service are joined into the failure output, so a
    // refusal shows the rule's own words.
    ASSERT_TRUE(SaveEmp(store, messages, input, state).ok())
        << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(store.byId(QStringLiteral("E1"))->first().idType, QStringLiteral("中国护照"));

    // Back to the rule: nothing stored.
    ASSERT_TRUE(store.setIdType(QStringLiteral("E1"), QString()));
    EXPECT_TRUE(app.scalar(QStringLiteral("select IDType from Employee")).isNull());
    // For an unknown employee code, setIdType returns false instead of creating a row.
    EXPECT_FALSE(store.setIdType(QStringLiteral("nobody"), Card));
}

TEST(IdType, TheStepAddsTheColumnToAnOlderFileOnce)
{
    TestApp app;
    Database &db = app.db();
    // Dropping IDType and setting user_version to 6 makes the file look like one from before the
    // column existed.
    ASSERT_TRUE(db.dropColumn(QStringLiteral("Employee"), QStringLiteral("IDType")));
    ASSERT_TRUE(db.setUserVersion(6));
    app.exec(QStringLiteral("insert into Employee (EmpID, EmpName, IDCardNo) values ('E1', '张三', "
                            "'110105194912310021')"));
    ASSERT_TRUE(Schema::upgrade(db)) << db.lastError().toStdString();
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    EXPECT_TRUE(db.hasColumn(QStringLiteral("Employee"), QStringLiteral("IDType")));
    // The existing row gets NULL, meaning it follows the rule, and its stored card number is left
    // as it was.
    EXPECT_TRUE(app.scalar(QStringLiteral("select IDType from Employee where EmpID = 'E1'")).isNull());
    EXPECT_EQ(app.scalar(QStringLiteral("select IDCardNo from Employee")).toString(),
              QStringLiteral("110105194912310021"));
    // A second call on a file that is already upgraded must succeed, leave the version where it is
    // and keep the single row: the "once" in the test's name.
    ASSERT_TRUE(Schema::ensureIdType(db));
    EXPECT_EQ(db.userVersion(), Schema::kCurrentVersion);
    EXPECT_EQ(app.scalar(QStringLiteral("select count(*) from Employee")).toInt(), 1);
}

TEST(IdType, TheCommandShowsChangesAndResetsTheTypeAndLogsTheChange)
{
    TestApp app;
    OrgFixture::addDept(app.db(), QStringLiteral("0001"), QStringLiteral("技术部"));
    OrgFixture::addEmp(app.db(), QStringLiteral("E1"), QStringLiteral("张三"), QStringLiteral("0001"));
    // The lower-case check character is stored on purpose, so the rule has to accept x.
    app.exec(QStringLiteral("update Employee set IDCardNo = '11010519491231002X'"));
    // The test's own connection is closed before each command opens the file by path.
    app.db().close();
    const auto cli = [&](const QStringList &args) {
        return CliRunner().db(app.dbPath()).trimErr().run(args);
    };
    // The code is typed in lower case, but the line prints the stored code E1, the name, and the
    // type the rule gives.
    CliRun r = cli({"emp", "id-type", "e1"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("E1\t张三\t居民身份证\n"));
    r = cli({"emp", "id-type", "E1", "外国人永久居留身份证"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("E1\t张三\t外国人永久居留身份证\n"));
    EXPECT_EQ(cli({"emp", "id-type", "E1"}).out, QStringLiteral("E1\t张三\t外国人永久居留身份证\n"));
    // A type outside the allowed list exits with 2, and the message names the allowed types,
    // starting with 居民身份证 and 中国护照.
    r = cli({"emp", "id-type", "E1", "驾驶证"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("证件类型只能是：居民身份证、中国护照")))
        << r.err.toStdString();
    EXPECT_EQ(cli({"emp", "id-type", "E9"}).code, 2);
    // 默认 resets the employee to the rule: the line shows the resident card again, and below the
    // column must be NULL.
    r = cli({"emp", "id-type", "E1", "默认"});
    EXPECT_EQ(r.out, QStringLiteral("E1\t张三\t居民身份证\n"));

    Database db;
    ASSERT_TRUE(db.open(app.dbPath(), DatabasePassword()));
    EXPECT_TRUE(db.scalar(QStringLiteral("select IDType from Employee"))->isNull());
    // Exactly one log row carries the detail of the set; showing the type again afterwards adds no
    // second row with that detail.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from OperationLog where Kind = '修改员工' "
                                       "and Detail = 'E1 张三，证件类型：外国人永久居留身份证'"))
                  ->toInt(),
              1);
}

} // namespace
