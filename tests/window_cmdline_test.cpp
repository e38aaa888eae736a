// The command line, read before the application object exists: what each list
// of arguments asks for (play, with or without a numbered deal; print the help
// or the version; export or import the record; refuse with one sentence), Qt's
// own options passed over.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace
{

using TAction = TCommandLine::TAction;

// The arguments as the program gets them, its name first.
QStringList Arguments(const std::vector<const char*>& given)
{
    QStringList arguments{QStringLiteral("TovrelP")};
    for (const char* argument : given)
        arguments << QString::fromUtf8(argument);
    return arguments;
}

std::string Shown(const std::vector<const char*>& given)
{
    std::string shown = "TovrelP";
    for (const char* argument : given)
        shown += std::string(" «") + argument + "»";
    return shown;
}

TEST(CommandLine, PlaysWithTheDealNumberGivenAndPassesQtsOwnOptionsOver)
{
    struct TCase {
        std::vector<const char*> Arguments;
        std::optional<qint64> Deal;
    };
    const TCase cases[] = {
        {{}, std::nullopt},
        {{"--deal", "5"}, 5},
        {{"--deal=17"}, 17},
        {{"-deal", "9"}, 9},
        {{"--deal", "1"}, 1},
        {{"--deal", "2147483647"}, 2147483647},
        {{"--deal", "0042"}, 42},
        // Qt's options stay for the application object, with their values,
        // written with one dash or two, or joined by "=".
        {{"-platform", "offscreen", "--deal", "5"}, 5},
        {{"--deal", "6", "--platform", "xcb"}, 6},
        {{"-style", "fusion", "-reverse", "-display", ":1", "--deal", "7"}, 7},
        {{"-style=fusion", "-stylesheet=a.qss", "-qmljsdebugger=port:1234", "-widgetcount"}, std::nullopt},
        {{"-geometry", "800x600", "-title", "x", "-name", "y", "-session", "z", "-nograb"}, std::nullopt},
        // A value that looks like a word of ours is still Qt's.
        {{"-qwindowtitle", "--deal", "--deal", "8"}, 8},
        // A Qt option at the end with its value missing is Qt's to judge.
        {{"--deal", "3", "-platform"}, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Shown(c.Arguments));
        const TCommandLine line = ReadCommandLine(Arguments(c.Arguments));
        EXPECT_EQ(line.Action, TAction::Play) << line.Text.toStdString();
        EXPECT_EQ(line.Deal, c.Deal);
        EXPECT_TRUE(line.Text.isEmpty());
    }
}

TEST(CommandLine, TheRecordsCommandsNameTheirFileAsGiven)
{
    struct TCase {
        std::vector<const char*> Arguments;
        TAction Action;
        const char* Path;
    };
    const TCase cases[] = {
        {{"--export", "record.json"}, TAction::Export, "record.json"},
        {{"--export-csv=games.csv"}, TAction::ExportCsv, "games.csv"},
        {{"-import", "/tmp/their record.sqlite"}, TAction::Import, "/tmp/their record.sqlite"},
        // A file named like an option is still the file, and Qt's options
        // stay Qt's.
        {{"-platform", "offscreen", "--import", "--deal"}, TAction::Import, "--deal"},
        {{"--export", "成績.json", "-style", "fusion"}, TAction::Export, "成績.json"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Shown(c.Arguments));
        const TCommandLine line = ReadCommandLine(Arguments(c.Arguments));
        EXPECT_EQ(line.Action, c.Action) << line.Text.toStdString();
        EXPECT_EQ(line.Path, QString::fromUtf8(c.Path));
        EXPECT_FALSE(line.Deal);
    }
}

TEST(CommandLine, HelpNamesEveryOptionInJapanese)
{
    // Help wins over anything else a valid command line says.
    const std::vector<const char*> lists[] = {
        {"--help"}, {"-h"}, {"-help"}, {"--deal", "0", "--help"}, {"--help", "word"}, {"-platform", "xcb", "-h"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(Shown(list));
        const TCommandLine line = ReadCommandLine(Arguments(list));
        EXPECT_EQ(line.Action, TAction::Print);
        EXPECT_FALSE(line.Deal);
        EXPECT_TRUE(line.Text.startsWith(QStringLiteral("使い方: TovrelP [オプション]\n"))) << line.Text.toStdString();
        for (const char* named : {"-h, --help", "-v, --version", "--deal <番号>", "1〜2147483647", "文字盤",
                                  "--export <ファイル>", "--export-csv <ファイル>", "--import <ファイル>", "BOM"})
            EXPECT_TRUE(line.Text.contains(QString::fromUtf8(named))) << named;
        EXPECT_TRUE(line.Text.endsWith(QLatin1Char('\n')));
        // Nothing of Qt's own English option text.
        EXPECT_FALSE(line.Text.contains(QStringLiteral("Displays"))) << line.Text.toStdString();
    }
}

TEST(CommandLine, VersionIsTheProjects)
{
    for (const auto& list : {std::vector<const char*>{"--version"}, {"-v"}, {"-version"}, {"--deal", "5", "-v"}}) {
        SCOPED_TRACE(Shown(list));
        const TCommandLine line = ReadCommandLine(Arguments(list));
        EXPECT_EQ(line.Action, TAction::Print);
        EXPECT_EQ(line.Text, QStringLiteral("TovrelP " PROJECT_VERSION "\n"));
    }
}

TEST(CommandLine, RefusesWithOneJapaneseSentenceThatNamesTheFault)
{
    struct TCase {
        std::vector<const char*> Arguments;
        const char* Names; // what the sentence must quote or say
    };
    const TCase cases[] = {
        {{"--deal", "0"}, "「0」"},
        {{"--deal", "x"}, "「x」"},
        {{"--deal", "2147483648"}, "「2147483648」"},
        {{"--deal", "5\n"}, "「5\\x0a」"},
        {{"--deal", "99999999999999999999999"}, "「99999999999999999999999」"},
        {{"--deal", "-5"}, "「-5」"},
        {{"--deal", "+5"}, "「+5」"},
        {{"--deal", " 5"}, "「 5」"},
        {{"--deal", "5.0"}, "「5.0」"},
        {{"--deal", "５"}, "「５」"},
        {{"--deal="}, "「」"},
        {{"--deal"}, "--deal のあとに"},
        {{"-platform", "offscreen", "--deal"}, "--deal のあとに"},
        {{"--deal", "5", "--deal", "6"}, "一度だけ"},
        {{"--bogus"}, "「--bogus」"},
        {{"-x"}, "「-x」"},
        {{"--deal", "5", "--bogus=1"}, "「--bogus」"},
        {{"-platform", "offscreen", "--bogus"}, "「--bogus」"},
        {{"word"}, "「word」"},
        {{"--deal", "5", "extra"}, "「extra」"},
        {{"--help=1"}, "値を付けられません"},
        {{"--export"}, "--export のあとにファイル"},
        {{"--export-csv"}, "--export-csv のあとにファイル"},
        {{"-platform", "offscreen", "--import"}, "--import のあとにファイル"},
        {{"--import="}, "--import のあとにファイル"},
        {{"--export", "a.json", "--import", "b.json"}, "どれか一つを一度だけ"},
        {{"--export", "a.json", "--export", "b.json"}, "どれか一つを一度だけ"},
        {{"--deal", "5", "--export-csv", "a.csv"}, "一緒には指定できません"},
        {{"--import", "a.json", "extra"}, "「extra」"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Shown(c.Arguments));
        const TCommandLine line = ReadCommandLine(Arguments(c.Arguments));
        EXPECT_EQ(line.Action, TAction::Refuse);
        EXPECT_FALSE(line.Deal);
        const QString& text = line.Text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.Names))) << text.toStdString();
        // One sentence on one line, said by the program.
        EXPECT_TRUE(text.startsWith(QStringLiteral("TovrelP: "))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("。"))) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("。")), 1) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << text.toStdString();
    }
}

} // namespace
