/*
 * Checks how settings survive in a file and what the user is told when they cannot. Most tests
 * point a wIni at a KIV.INI in a temporary folder, write through it and read the values back with
 * a second object; inner blocks end the first object before the next opens the file. Damaged,
 * unwritable and unnamed files are judged by the reports they cause. The last tests start a whole
 * Editor on such a file to see window placement and document defaults take effect.
 */
#include "FakePrompter.h"
#include "QtPrint.h"
#include "TempDir.h"
#include "app/CommandLine.h"
#include "app/Editor.h"
#include "document/Document.h"
#include "edit/MleWindow.h"
#include "ui/wIni.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(SettingsFileTest, EveryEntryHasItsDefaultWithoutAFile)
{
    TempDir dir;
    wIni ini(dir.Path("KIV.INI"));
    using namespace kiv::Settings;
    const std::pair<kiv::IntSetting, int> defaults[] = {
        {WWRAP, 1},   {TABS, 64}, {TILEMODE, 2}, {VIEWMODE, 15}, {FCOLOR, -1},
        {BCOLOR, -2}, {TBLOC, 2}, {WRAPAT, 78},  {INDENT, 4},    {SEPARATOR, 0}};
    for (const auto &[setting, value] : defaults)
        EXPECT_EQ(ini.Get(setting), value) << setting.name;
    EXPECT_FALSE(ini.HasSize("Main"));
    EXPECT_FALSE(QFile::exists(dir.Path("KIV.INI"))); // reading creates nothing
}

TEST(SettingsFileTest, IntegersTextsAndRecordsComeBack)
{
    TempDir dir;
    {
        wIni ini(dir.Path("KIV.INI"));
        // 0x10020 is 65568. Reading it back gives 65568 - 65536 = 32, or 0x20, while FCOLOR below
        // returns the same number uncut.
        ini.Set(kiv::Settings::TABS, 0x10020);   // kept in 16 bits
        ini.Set(kiv::Settings::FCOLOR, 0x10020); // kept whole
        ini.SetString("DOC1", "/home/me/a b.txt");
        // The length is given because the record starts with a zero byte, which would end a C
        // string at once.
        ini.SetData("POPTIONS", QByteArray("\x00\x01\x02", 3));
    }
    wIni ini(dir.Path("KIV.INI"));
    EXPECT_EQ(ini.Get(kiv::Settings::TABS), 0x20);
    EXPECT_EQ(ini.Get(kiv::Settings::FCOLOR), 0x10020);
    EXPECT_EQ(ini.GetString("DOC1"), "/home/me/a b.txt");
    EXPECT_EQ(ini.GetData("POPTIONS"), QByteArray("\x00\x01\x02", 3));
    const QByteArray file = dir.Read("KIV.INI");
    // The file holds the full 65568, so the cut to 16 bits belongs to reading, not to writing.
    // Each setting is a section of its own with a single key named ".".
    EXPECT_TRUE(file.contains("[TABS]\n.=65568")) << file.toStdString();
}

TEST(SettingsFileTest, GarbageGivesDefaults)
{
    TempDir dir;
    static const char garbage[] = "\x00\xff[[[TABS\n.=notanumber\n[WWRAP]\n.=\n\x01\x02=\xfe";
    // The size is passed because the text begins with a zero byte; the -1 leaves out the
    // terminating zero that the compiler adds to the literal.
    dir.Write("KIV.INI", QByteArray(garbage, sizeof garbage - 1));
    wIni ini(dir.Path("KIV.INI"));
    EXPECT_EQ(ini.Get(kiv::Settings::TABS), 64);
    EXPECT_EQ(ini.Get(kiv::Settings::WWRAP), 1);
}

// A file that cannot be read whole is damaged, not unwritable: the user is told so once, what
// could be read is used and kept, and the next change writes a clean file.
TEST(SettingsFileTest, ADamagedFileIsReportedAsDamagedAndWhatCanBeReadIsKept)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        int tabs; // what TABS reads as
    };
    QByteArray binary(3000, '\0');
    // A formula instead of random numbers gives the same bytes on each run: 0 first, then 7919 %
    // 251 = 138, never above 250.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) % 251);
    const Case cases[] = {
        {"a stray line", "[TABS]\n.=12\nthis is not a setting\n[WWRAP]\n.=0\n", 12},
        {"binary", binary, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("KIV.INI", c.bytes);
        // Static, so that the lambda without captures can reach it. It keeps its contents from one
        // case to the next, hence the clear.
        static QStringList reports;
        reports.clear();
        wIni ini(dir.Path("KIV.INI"));
        ini.reportProblem = [](const QString &m) { reports << m; };
        // The handler can be attached only after the constructor has run, so damage is passed on
        // by this separate call.
        ini.ReportDamage();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains("damaged")) << reports[0].toStdString();
        EXPECT_TRUE(reports[0].contains(dir.Path("KIV.INI"))) << reports[0].toStdString();
        EXPECT_EQ(ini.Get(kiv::Settings::TABS), c.tabs);

        // Two changes follow the damage report, and the count must stay at 1 after both.
        ini.Set(kiv::Settings::INDENT, 8);
        ini.Set(kiv::Settings::WRAPAT, 70);
        EXPECT_EQ(reports.size(), 1) << "a damaged file that can be written anew is no write failure";
        // A second object reads what was written: the file is whole again and holds the value
        // rescued from the damaged one (12 in the first case) beside the two new ones.
        wIni again(dir.Path("KIV.INI"));
        EXPECT_FALSE(again.Damaged());
        EXPECT_EQ(again.Get(kiv::Settings::TABS), c.tabs);
        EXPECT_EQ(again.Get(kiv::Settings::INDENT), 8);
        EXPECT_EQ(again.Get(kiv::Settings::WRAPAT), 70);
    }
}

TEST(SettingsFileTest, ADamagedFileThatCannotBeWrittenIsStillReportedAsSuch)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes the file regardless of its mode";
    TempDir dir;
    dir.Write("KIV.INI", "garbage without a section\n");
    QFile::setPermissions(dir.Path("KIV.INI"), QFile::ReadOwner);
    // The folder loses its write permission too, so the file can neither be overwritten in place
    // nor replaced by a new one. The execute bit stays, or the file could not even be reached.
    QFile::setPermissions(dir.Path(""), QFile::ReadOwner | QFile::ExeOwner);
    static QStringList reports;
    reports.clear();
    {
        wIni ini(dir.Path("KIV.INI"));
        ini.reportProblem = [](const QString &m) { reports << m; };
        ini.Set(kiv::Settings::TABS, 32);
        EXPECT_EQ(ini.Get(kiv::Settings::TABS), 32); // the run keeps the change
    }
    // Restored only after wIni is gone, so that nothing it does at its end can still succeed in
    // writing. Deleting the folder's contents later needs this permission as well.
    QFile::setPermissions(dir.Path(""), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(reports.size(), 1);
    // The file is both damaged and unwritable; the start of the text shows that the single report
    // is about the writing.
    EXPECT_TRUE(reports[0].startsWith("Settings cannot be written to")) << reports[0].toStdString();
}

TEST(SettingsFileTest, AFileThatCannotBeWrittenIsReportedOnceAndNothingElseIsWritten)
{
    // A path below a regular file cannot be created, not even by root.
    TempDir dir;
    dir.Write("plain", "x");
    const QString path = dir.Path("plain/KIV.INI");
    static QStringList reports;
    reports.clear();
    wIni ini(path);
    ini.reportProblem = [](const QString &m) { reports << m; };
    ini.Set(kiv::Settings::TABS, 32);
    // A second failed write, which must not lead to a second report.
    ini.Set(kiv::Settings::WWRAP, 0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(path)) << reports[0].toStdString();
    EXPECT_EQ(QDir(dir.Path("")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"plain"});
    EXPECT_EQ(ini.Get(kiv::Settings::TABS), 32); // the run keeps the change
}

TEST(SettingsFileTest, AnEmptyNameIsReportedAsSuch)
{
    // "kiv /I" with nothing after the letter: the path is used as given, and it names no file.
    const auto override = kiv::SettingsFileOverride(kiv::ParseCommandLine({"/I"}));
    // An override holding an empty string is still an override; an empty optional would select the
    // usual settings path instead.
    ASSERT_TRUE(override.has_value());
    FakePrompter prompter;
    Editor editor(QString::fromStdString(kiv::SettingsFilePath(override)));
    editor.Action(704)->trigger(); // Options > Word Wrap stores WWRAP
    // Toggling twice makes two attempts to store WWRAP, yet one message is expected.
    editor.Action(704)->trigger();
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked[0].text,
              "Settings cannot be written: the settings file name is empty (/I without a path)");
}

TEST(SettingsFileTest, PlacementWithXZeroCountsAsAbsent)
{
    TempDir dir;
    FakePrompter prompter;
    {
        wIni ini(dir.Path("KIV.INI"));
        QWidget w;
        w.resize(300, 200);
        w.move(0, 40);
        ini.SaveWindow(&w, "Main");
    }
    wIni ini(dir.Path("KIV.INI"));
    // HasSize and RestoreWindow differ here: the entry exists, but with x = 0 RestoreWindow
    // refuses it and must leave the widget at 123 x 45.
    EXPECT_TRUE(ini.HasSize("Main"));
    QWidget w;
    w.resize(123, 45);
    EXPECT_FALSE(ini.RestoreWindow(&w, "Main"));
    EXPECT_EQ(w.size(), QSize(123, 45));
    Editor editor(dir.Path("KIV.INI")); // still usable: a size of its own
    EXPECT_GT(editor.width(), 100);
}

// A maximized main window comes back maximized, and goes back to the placement it had before.
TEST(SettingsFileTest, AMaximizedMainWindowComesBackMaximized)
{
    TempDir dir;
    FakePrompter prompter;
    QRect normal;
    {
        Editor editor(dir.Path("KIV.INI"));
        editor.show();
        editor.resize(500, 400);
        editor.move(60, 50);
        QApplication::processEvents();
        // Taken before maximizing and after the events are handled, as the reference for the size
        // that must come back.
        normal = editor.geometry();
        editor.showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(editor.isMaximized());
    }
    {
        Editor editor(dir.Path("KIV.INI"));
        editor.show();
        QApplication::processEvents();
        EXPECT_TRUE(editor.isMaximized());
        editor.showNormal();
        QApplication::processEvents();
        // The size from before maximizing has outlived a run that ended maximized, so it is kept
        // beside the maximized state and not overwritten by the full-screen size.
        EXPECT_EQ(editor.geometry().size(), normal.size());
    }
    // The second editor ended in its normal state, so this third start shows that the maximized
    // state is cleared again and not just set.
    Editor editor(dir.Path("KIV.INI"));
    editor.show();
    QApplication::processEvents();
    EXPECT_FALSE(editor.isMaximized()) << "un-maximized, it stays so";
}

TEST(SettingsFileTest, TheEditorReadsItsDefaultsForNewDocuments)
{
    TempDir dir;
    FakePrompter prompter;
    {
        // Written before the Editor exists, because the test is about what it picks up at its
        // start.
        wIni ini(dir.Path("KIV.INI"));
        ini.Set(kiv::Settings::WWRAP, 0);
        ini.Set(kiv::Settings::TABS, 40);
        ini.Set(kiv::Settings::FCOLOR, 2);
    }
    Editor editor(dir.Path("KIV.INI"));
    editor.show();
    EXPECT_FALSE(editor.WordWrap());
    EXPECT_FALSE(editor.Action(704)->isChecked());
    editor.MenuCommand(101);
    MleWindow *mle = editor.TopDocument()->Mle();
    EXPECT_FALSE(mle->GetWrap());
    EXPECT_EQ(mle->GetTabStop(), 40);
    EXPECT_EQ(mle->palette().color(QPalette::Text), QColor(Qt::red));
    editor.SetDefaultColors("1E");
    editor.MenuCommand(101);
    EXPECT_EQ(editor.TopDocument()->Mle()->palette().color(QPalette::Base), QColor(0x80, 0x80, 0x00));
    EXPECT_EQ(mle->palette().color(QPalette::Text), QColor(Qt::red)); // the open one keeps its colours
}

} // namespace
