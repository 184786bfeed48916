// The command line, and the program run with it: what the words ask for, the
// manual page made from --help, mistakes, adding an operator with the
// password piped in, a damaged data folder.
#include "data/serverstore.h"
#include "gst/gststates.h"
#include "sales/invoicestore.h"
#include "shell/commandline.h"
#include "shell/operators.h"
#include "shell/program.h"
#include "support/testdata.h"
#include "support/testserver.h"

#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

using namespace zelva;
using Action = CommandLine::Action;
using testing::Finished;
using testing::runProgram;

namespace {

int operatorsIn(const QString& folder)
{
    return testing::valueInFile(folder, DbFile::Zlv, "SELECT count(*) FROM Login").toInt();
}

} // namespace

Q_DECLARE_METATYPE(CommandLine::Action)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // What the words ask for; a mistake is one line that says what is wrong,
    // never a silent start.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("error");
        auto row = [](const char* name, const QStringList& arguments, Action action, const char* dataDir = "",
                       const char* operatorName = "") {
            QTest::newRow(name) << arguments << action << dataDir << operatorName << QString();
        };
        row("nothing", {}, Action::Run);
        row("data folder", { "--data-dir", "/srv/shop" }, Action::Run, "/srv/shop");
        row("data folder with =", { "--data-dir=/srv/shop" }, Action::Run, "/srv/shop");
        row("add operator", { "--add-operator", "Asha", "--data-dir", "d" }, Action::AddOperator, "d", "Asha");
        row("-h", { "-h" }, Action::Help); // --help: the manual page below
        row("version", { "--version" }, Action::Version);
        row("-v", { "-v" }, Action::Version);
        row("verify the audit trail", { "--verify-audit-trail", "--data-dir", "d" }, Action::VerifyAuditTrail, "d");
        row("check a month's return", { "--check-return", "122026", "--data-dir", "d" }, Action::CheckReturn, "d");
        auto wrong = [](const char* name, const QStringList& arguments, const char* error) {
            QTest::newRow(name) << arguments << Action::Error << QString() << QString() << error;
        };
        wrong("unknown option", { "--colour" }, "Unknown option 'colour'.");
        wrong("missing folder", { "--data-dir" }, "Missing value after '--data-dir'.");
        wrong("empty folder", { "--data-dir=" }, "--data-dir needs a folder.");
        wrong("folder twice", { "--data-dir", "a", "--data-dir", "b" }, "--data-dir is given more than once.");
        wrong("missing user name", { "--add-operator" }, "Missing value after '--add-operator'.");
        wrong("empty user name", { "--add-operator", "" }, "--add-operator needs a user name.");
        wrong("stray argument", { "shop" }, "Unexpected argument 'shop'.");
        wrong("verify and back up", { "--verify-audit-trail", "--backup", "b" },
              "--add-operator, --backup, --copy-to-server, --verify-audit-trail and --check-return cannot be given "
              "together.");
        wrong("check and verify", { "--check-return", "122026", "--verify-audit-trail" },
              "--add-operator, --backup, --copy-to-server, --verify-audit-trail and --check-return cannot be given "
              "together.");
        wrong("month 13", { "--check-return", "132026" },
              "--check-return needs a month as MMYYYY (122026 for December 2026); \"132026\" is none.");
        wrong("year first", { "--check-return=202612" },
              "--check-return needs a month as MMYYYY (122026 for December 2026); \"202612\" is none.");
        wrong("no month", { "--check-return" }, "Missing value after '--check-return'.");
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, dataDir);
        QFETCH(QString, operatorName);
        QFETCH(QString, error);
        const CommandLine line = ParseCommandLine(QStringList { "zelva" } + arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.error, error);
        if (action == Action::Error)
            return;
        QCOMPARE(line.dataDir, dataDir);
        QCOMPARE(line.operatorName, operatorName);
        if (action == Action::CheckReturn)
            QCOMPARE(QDate(line.returnYear, line.returnMonth, 1), QDate(2026, 12, 1));
    }

    // --check-return on last month, whose middle invoice carries a GSTIN with
    // a wrong check character: that finding on standard output and exit
    // status 1; a month without documents: notes only and 0.
    void programChecksTheReturn()
    {
        testing::TempData data;
        data.db->run("INSERT INTO Master.Company (Name, State, Gstin, sno, CompanyId) VALUES (?, ?, ?, 1, 'C0001')",
            { "Zelva Traders", "Tamil Nadu", "33AAACH7409R1Z" + QString(GstinCheckCharacter("33AAACH7409R1Z")) },
            "add the company", DbFile::Master);
        const QString good = "33ARUNT1234A1Z" + QString(GstinCheckCharacter("33ARUNT1234A1Z"));
        const QString wrong = good.left(14) + (good.endsWith('K') ? 'L' : 'K');
        const QDate month = QDate::currentDate().addMonths(-1);
        const auto day = [&](int d) { return QDate(month.year(), month.month(), d); };
        const QList<QDate> dates { day(3), day(10), day(20) };
        for (int serial = 1; serial <= 3; ++serial) {
            Invoice x;
            x.serial = serial;
            x.number = QStringLiteral("A0000%1").arg(serial);
            x.date = dates[serial - 1];
            x.buyer = { "Arun Traders", "Main Road", {}, "Tamil Nadu", "600017", serial == 2 ? wrong : good };
            x.mode = TaxMode::Cgst;
            x.lines = { { {}, "Paint", "3208", "Nos", 4, 250, LineAmount(4, 250), 0, 0, 0 } };
            x.taxes[TaxOnGoods].rate = 18;
            ComputeTotals(x);
            StoreInvoice(*data.db, x);
        }
        const Finished faulty
            = runProgram({ "--data-dir", data.folder(), "--check-return", month.toString("MMyyyy") }, {}, false);
        QCOMPARE(faulty.err, QString());
        QCOMPARE(faulty.exitCode, 1);
        const QStringList lines = faulty.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("Note | Company Zelva Traders | Turnover band | "), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("Error | Invoice A00002 of " + day(10).toString("dd/MM/yyyy") + " | Buyer's GSTIN (ctin) | The GSTIN looks wrong. The check "),
            qPrintable(lines[1]));
        QCOMPARE(lines[2], QString("1 error, 0 warnings, 1 note."));

        const Finished empty = runProgram(
            { "--data-dir", data.folder(), "--check-return", month.addMonths(-1).toString("MMyyyy") }, {}, false);
        QCOMPARE(empty.exitCode, 0);
        QVERIFY2(empty.out.endsWith("0 errors, 0 warnings, 2 notes.\n"), qPrintable(empty.out));
        const Finished wrongMonth = runProgram({ "--data-dir", data.folder(), "--check-return", "13-2026" }, {}, false);
        QCOMPARE(wrongMonth.exitCode, 2);
        QVERIFY2(wrongMonth.err.contains("--check-return needs a month as MMYYYY"), qPrintable(wrongMonth.err));
    }

    void programRefusesBadInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        auto row = [](const char* name, const QStringList& arguments, const QByteArray& input, int exitCode,
                       const char* error) { QTest::newRow(name) << arguments << input << exitCode << error; };
        row("stray argument", { "shop" }, {}, 2, "zelva: Unexpected argument 'shop'. See 'zelva --help'.\n");
        row("no password given", { "--add-operator", "Asha", "--data-dir", "@" }, {}, 1,
            "zelva: No password on standard input.\n");
        row("empty password", { "--add-operator", "Asha", "--data-dir", "@" }, "\n", 1, "zelva: Type a password.\n");
        row("user name with a blank at its end", { "--add-operator", "Asha ", "--data-dir", "@" }, "pw\n", 1,
            "zelva: A user name must not begin or end with a blank.\n");
        row("no display", { "--data-dir", "@", "--no-display" }, {}, 1,
            "zelva: No display to show the windows on (DISPLAY is not set); start the program on the desktop.\n");
    }

    // The program itself: a mistake ends it with one line, a non-zero status
    // and no operator added; started where there is no display, one line
    // saying so, not an abort.
    void programRefusesBadInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        arguments.replaceInStrings("@", dir.path());
        const bool display = !arguments.removeOne("--no-display");
        const Finished finished = runProgram(arguments, input, display);
        QCOMPARE(finished.exitCode, exitCode);
        QCOMPARE(finished.err, error);
        QVERIFY(finished.out.isEmpty());
        if (QFile::exists(dir.filePath("ZLV.db")))
            QCOMPARE(operatorsIn(dir.path()), 0);
    }

    // The manual page is made by help2man from --help: the whole usage is its
    // synopsis, and every option --help lists heads a paragraph of its own.
    void manualPageFromHelp()
    {
        QProcess help2man;
        help2man.start("help2man", { "--no-info", "--no-discard-stderr", "--version-string=1", ZELVA_PROGRAM });
        QVERIFY2(help2man.waitForFinished(60000) && help2man.exitCode() == 0,
            qPrintable("help2man (scripts/setup.sh installs it): " + help2man.errorString()
                + help2man.readAllStandardError()));
        const QString page = QString::fromUtf8(help2man.readAllStandardOutput());
        const auto plain = [](QString roff) {
            return roff.remove(QRegularExpression(R"(\\f[A-Z]|\\[,/])")).replace("\\-", "-");
        };
        const QString synopsis = plain(page.section(".SH SYNOPSIS\n", 1).section("\n.SH ", 0, 0));
        QStringList tags;
        const QStringList lines = page.split('\n');
        for (int i = 1; i < lines.size(); ++i)
            if (lines[i - 1] == ".TP")
                tags << plain(lines[i]);

        const QRegularExpression option(R"(^  (-[a-z], )?(--[a-z-]+)( [A-Z]+)?)");
        for (const QString& line : runProgram({ "--help" }).out.split('\n')) {
            const QRegularExpressionMatch listed = option.match(line);
            if (!listed.hasMatch())
                continue;
            const bool takesValue = !listed.captured(3).isEmpty(); // the options that are no question
            QVERIFY2(!takesValue || synopsis.contains(listed.captured(2) + listed.captured(3)),
                qPrintable(listed.captured(2) + " is not in the synopsis: " + synopsis));
            QVERIFY2(tags.contains(listed.captured(0).trimmed()),
                qPrintable(listed.captured(0).trimmed() + " has no tag line of its own: " + tags.join(" | ")));
        }
        QVERIFY(page.section(".SH DESCRIPTION\n", 1).startsWith("Billing and stock"));
    }

    // --add-operator with the password piped in (no display needed): exactly
    // the first line is the password, stored as a hash; a name already taken
    // is refused.
    void programAddsAnOperator()
    {
        QTemporaryDir dir;
        const Finished added
            = runProgram({ "--data-dir", dir.path(), "--add-operator", "Asha" }, "Tea 42 \nignored\n", false);
        QCOMPARE(added.exitCode, 0);
        QVERIFY(added.out.startsWith("Operator \"Asha\" added"));
        const QVariant stored
            = testing::valueInFile(dir.path(), DbFile::Zlv, "SELECT Password FROM Login WHERE username = 'Asha'");
        QVERIFY(stored.toString().startsWith("$argon2id$"));
        QVERIFY(PasswordMatches(stored, "Tea 42 "));
        QVERIFY(!PasswordMatches(stored, "Tea 42"));

        const Finished again = runProgram({ "--data-dir", dir.path(), "--add-operator", "Asha" }, "x\n");
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.err, QString("zelva: There is already an operator named \"Asha\".\n"));
        QCOMPARE(operatorsIn(dir.path()), 1);
    }

    // Adding operators is logged (never their password); --verify-audit-trail
    // says the chain is intact, and names the first entry that does not hold
    // once one is edited and once one is removed (exit status 1).
    void programVerifiesTheAuditTrail()
    {
        QTemporaryDir dir;
        const QStringList verify{"--data-dir", dir.path(), "--verify-audit-trail"};
        QCOMPARE(runProgram(verify, {}, false).out, QString("The audit trail is intact: no entries yet.\n"));
        for (const char* name : {"Asha", "Ravi", "Meena"})
            QCOMPARE(runProgram({"--data-dir", dir.path(), "--add-operator", name}, "Tea 42\n", false).exitCode, 0);
        const Finished intact = runProgram(verify, {}, false);
        QCOMPARE(intact.exitCode, 0);
        QVERIFY2(intact.out.startsWith("The audit trail is intact: 3 entries, the first at "), qPrintable(intact.out));
        const auto keys = [&] {
            QStringList all;
            for (const QVariantList& row : testing::rowsInFile(dir.path(), DbFile::Zlv,
                                                               "SELECT RecordKey, Operator, Changes FROM AuditTrail"))
                all << row[0].toString() + " by " + row[1].toString() + ": " + row[2].toString();
            return all;
        };
        QCOMPARE(keys(), QStringList({R"x(Asha by (command line): [["username","","Asha"],["Password","","(not kept)"]])x",
                                      R"x(Ravi by (command line): [["username","","Ravi"],["Password","","(not kept)"]])x",
                                      R"x(Meena by (command line): [["username","","Meena"],["Password","","(not kept)"]])x"}));

        QVERIFY(testing::changeFileElsewhere(dir.path(), DbFile::Zlv, "UPDATE AuditTrail SET RecordKey = 'Mallory' WHERE Sno = 2"));
        const Finished edited = runProgram(verify, {}, false);
        QCOMPARE(edited.exitCode, 1);
        QCOMPARE(edited.err, QString("zelva: The audit trail is broken at entry 2: its content does not match its hash.\n"));
        QVERIFY(testing::changeFileElsewhere(dir.path(), DbFile::Zlv, "UPDATE AuditTrail SET RecordKey = 'Ravi' WHERE Sno = 2"));
        QCOMPARE(runProgram(verify, {}, false).exitCode, 0); // as it was: intact again
        QVERIFY(testing::changeFileElsewhere(dir.path(), DbFile::Zlv, "DELETE FROM AuditTrail WHERE Sno = 2"));
        const Finished removed = runProgram(verify, {}, false);
        QCOMPARE(removed.exitCode, 1);
        QCOMPARE(removed.err, QString("zelva: The audit trail is broken at entry 3: entry 2 before it is missing.\n"));
    }

    // The server named in the settings, or on the command line, holds the operators.
    void programKeepsTheDataOnAServer()
    {
        const QString url = testing::TestServer::instance().freshDatabase();
        QTemporaryDir home;
        QSettings settings(home.filePath("ZelvaBilling/ZelvaBilling.ini"), QSettings::IniFormat);
        settings.setValue(zelva::ServerSettingsKey, url);
        settings.sync();
        const Finished added = runProgram({"--data-dir", home.path(), "--add-operator", "Asha"}, "pw\n", true, home.path());
        QCOMPARE(added.err, QString());
        QCOMPARE(added.out, QString("Operator \"Asha\" added to %1.\n").arg(url));
        QVERIFY(!QFile::exists(home.filePath("ZLV.db")));
        const Finished again = runProgram({"--server", url, "--add-operator", "Asha"}, "x\n");
        QCOMPARE(again.err, QString("zelva: There is already an operator named \"Asha\".\n"));
    }

    // A password in the server's address, given to --server or kept in the
    // settings, is refused before anything is done and never shown back,
    // however the address is written.
    void serverPasswordIsNeverShown_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("inSettings");
        QTest::addColumn<QString>("shown");
        QTest::newRow("--server") << "postgresql://zelva:SecretPw9@127.0.0.1:5432/shop" << false
                                  << "must not hold a password";
        QTest::newRow("settings") << "postgresql://zelva:SecretPw9@127.0.0.1:5432/shop" << true
                                  << "must not hold a password";
        QTest::newRow("no address at all") << "postgresql://zelva:SecretPw9@127.0.0.1:54x/shop" << false
                                           << "\"postgresql://zelva:****@127.0.0.1:54x/shop\" is not";
        QTest::newRow("no database") << "postgresql://zelva:SecretPw9@127.0.0.1:5432/" << true
                                     << "(postgresql://zelva:****@127.0.0.1:5432/)";
        QTest::newRow("as an option") << "postgresql://zelva@127.0.0.1/shop?sslmode=disable&password=SecretPw9" << false
                                      << "(postgresql://zelva@127.0.0.1/shop?sslmode=disable&password=****)";
        QTest::newRow("with a slash and an @") << "postgresql://zelva:x/@SecretPw9@127.0.0.1/shop" << true << "zelva:****@";
    }
    void serverPasswordIsNeverShown()
    {
        QFETCH(QString, url);
        QFETCH(bool, inSettings);
        QFETCH(QString, shown);
        QTemporaryDir home;
        QSettings settings(home.filePath("ZelvaBilling/ZelvaBilling.ini"), QSettings::IniFormat);
        if (inSettings)
            settings.setValue(zelva::ServerSettingsKey, url);
        settings.sync();
        const QStringList server = inSettings ? QStringList() : QStringList{"--server", url};
        const Finished refused = runProgram(server + QStringList{"--data-dir", home.path(), "--add-operator", "Ravi"},
                                            "x\n", true, home.path());
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(!refused.err.contains("SecretPw9") && !refused.out.contains("SecretPw9"), qPrintable(refused.err));
        QVERIFY2(refused.err.contains(shown), qPrintable(refused.err));
    }

    // A damaged login file is named as such, with how to restore it; nothing
    // is written over it.
    void programReportsADamagedLoginFile()
    {
        QTemporaryDir dir;
        zelva::Database::open(dir.path()).reset();
        QFile damaged(dir.filePath("ZLV.db"));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        const Finished finished = runProgram({ "--data-dir", dir.path(), "--add-operator", "Asha" }, "pw\n");
        QCOMPARE(finished.exitCode, 1);
        QVERIFY2(finished.err.contains(QString("zelva: The file %1 is damaged").arg(dir.filePath("ZLV.db"))),
                 qPrintable(finished.err));
        QVERIFY2(finished.err.contains("Could not open table Login (ZLV.db)"), qPrintable(finished.err));
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        QCOMPARE(damaged.readAll(), QByteArray(4096, 'x'));
    }

    // A folder in use with a file missing is refused, naming it, and nothing
    // is created; --backup makes a dated copy in the folder given.
    void commandLineRefusesMissingFilesAndBacksUp()
    {
        QTemporaryDir dir, backups;
        QCOMPARE(runProgram({ "--data-dir", dir.path(), "--add-operator", "Asha" }, "pw\n").exitCode, 0);
        const Finished made = runProgram({ "--data-dir", dir.path(), "--backup", backups.path() }, "");
        QCOMPARE(made.exitCode, 0);
        const QStringList taken = QDir(backups.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(taken.size(), 1);
        QVERIFY2(made.out.contains(QDir(backups.path()).filePath(taken.first())), qPrintable(made.out));
        QCOMPARE(operatorsIn(backups.path() + "/" + taken.first()), 1);

        QVERIFY(QFile::remove(dir.filePath("Database/Invoice.db")));
        const Finished refused = runProgram({ "--data-dir", dir.path(), "--add-operator", "Ravi" }, "pw\n");
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("missing from it: Database/Invoice.db"), qPrintable(refused.err));
        QVERIFY(!QFile::exists(dir.filePath("Database/Invoice.db")));
        QCOMPARE(runProgram({ "--data-dir", dir.path(), "--backup", backups.path() }, "").exitCode, 1);

        // an emptied file is refused as start-up refuses it: no backup made
        QVERIFY(QFile::copy(backups.path() + "/" + taken.first() + "/Database/Invoice.db", dir.filePath("Database/Invoice.db")));
        QVERIFY(QFile::resize(dir.filePath("Database/Invoice.db"), 0));
        const Finished emptied = runProgram({ "--data-dir", dir.path(), "--backup", backups.path() }, "");
        QCOMPARE(emptied.exitCode, 1);
        QVERIFY2(emptied.err.contains("none of the program's tables): Database/Invoice.db"), qPrintable(emptied.err));
        QCOMPARE(QDir(backups.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), taken);
    }

    // Values in a Login table that the program did not write (its own
    // table is strict, an older one may not be) never match.
    void storedValuesThatAreNoHashNeverMatch()
    {
        QVERIFY(!PasswordMatches(42, "42"));
        QVERIFY(!PasswordMatches(QByteArray("secret"), "secret"));
        QVERIFY(!RecordAdmits(42, HashPassword("pw"), "42", "pw"));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_commandline.moc"
