#include "CommandLine.h"

#include "Deck.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace
{

// The program's name as the player types it; the data folder and the window
// are named after the game the same way, whatever the program file is called.
const QString Program = QStringLiteral("TovrelP");

// Qt's own options, which the application object takes out of the arguments,
// written with one dash or two; a value follows as the next argument or after
// "=" (-style fusion, -style=fusion).
struct TQtOption {
    const char* Name;
    bool TakesValue;
};
constexpr TQtOption QtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowicon", true},
    {"icon", true},
    {"qwindowtitle", true},
    {"title", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", false}, // its value only ever after "="
    {"reverse", false},
    {"testability", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
};

QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (auto a = arguments.cbegin(); a != arguments.cend(); ++a) {
        const QString& argument = *a;
        const QString bare = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                             : argument.startsWith(QLatin1Char('-'))  ? argument.mid(1)
                                                                      : QString();
        const QString name = bare.section(QLatin1Char('='), 0, 0);
        const bool joined = bare.contains(QLatin1Char('='));
        const auto qt = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                     [&](const TQtOption& option) { return name == QLatin1String(option.Name); });
        if (a == arguments.cbegin() || bare.isEmpty() || qt == std::end(QtOptions)) {
            kept << argument;
            continue;
        }
        // -platform offscreen: the value is the next argument.
        if (qt->TakesValue && !joined && std::next(a) != arguments.cend())
            ++a;
    }
    return kept;
}

// An argument quoted in a refusal, on the one line the refusal takes: a
// control character (a newline typed into a quoted argument) is written as an
// escape.
QString Shown(const QString& argument)
{
    QString shown;
    for (const QChar c : argument)
        shown += c.unicode() < 0x20 || c.unicode() == 0x7f
                     ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                     : QString(c);
    return shown;
}

// A refusal: one sentence naming what was wrong.
TCommandLine Refused(const QString& sentence)
{
    return {TCommandLine::TAction::Refuse, std::nullopt, Program + QStringLiteral(": ") + sentence};
}

QString SeeHelp()
{
    return QStringLiteral("（使い方は %1 --help で表示されます）").arg(Program);
}

QString DealRange()
{
    return QStringLiteral("%1〜%2").arg(FirstDealNumber).arg(LastDealNumber);
}

QString HelpText()
{
    return QStringLiteral("使い方: %1 [オプション]\n"
                          "トランプの一人遊び「ラズミナ」。文字盤に十二枚、右の八つの山に四十枚を配り、\n"
                          "山のいちばん上の札を動かして、文字盤の一時から十二時までをエースからクイーンで揃えます。\n"
                          "\n"
                          "オプション:\n"
                          "  -h, --help        この説明を表示して終了します。\n"
                          "  -v, --version     バージョンを表示して終了します。\n"
                          "  --deal <番号>     番号 <番号>（%2）の配り方を配って始めます。\n"
                          "                    同じ番号はいつも同じ配り方です。\n")
        .arg(Program, DealRange());
}

// The argument as the player wrote it that names an option the parser did
// not know (it reports the bare name).
QString WrittenAs(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.mid(1)) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (option == QLatin1Char('-') + name || option == QLatin1String("--") + name)
            return option;
    }
    return QLatin1String("--") + name;
}

} // namespace

std::optional<qint64> ReadDealNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < FirstDealNumber || number > LastDealNumber)
        return std::nullopt;
    return number;
}

TCommandLine ReadCommandLine(const QStringList& arguments)
{
    const QStringList ours = WithoutQtOptions(arguments);

    QCommandLineParser parser;
    // One dash or two alike (-deal 5, --deal 5), as Qt's own options are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption deal(QStringLiteral("deal"), QString(), QStringLiteral("番号"));
    parser.addOptions({help, version, deal});

    if (!parser.parse(ours)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refused(QStringLiteral("「%1」というオプションはありません%2。")
                               .arg(Shown(WrittenAs(ours, unknown.first())), SeeHelp()));
        // The parser refuses one thing more: a value given to an option that
        // takes none (--help=1), or none where one is needed (--deal at the end).
        if (ours.size() > 1 && (ours.last() == QLatin1String("--deal") || ours.last() == QLatin1String("-deal")))
            return Refused(QStringLiteral("--deal のあとに配り方の番号（%1）を書いてください。").arg(DealRange()));
        return Refused(QStringLiteral("-h・--help と -v・--version には値を付けられません%1。").arg(SeeHelp()));
    }
    if (parser.isSet(help))
        return {TCommandLine::TAction::Print, std::nullopt, HelpText()};
    if (parser.isSet(version))
        return {TCommandLine::TAction::Print, std::nullopt,
                QStringLiteral("%1 %2\n").arg(Program, QStringLiteral(TOVREL_VERSION))};
    if (!parser.positionalArguments().isEmpty())
        return Refused(QStringLiteral("余分な引数「%1」があります%2。")
                           .arg(Shown(parser.positionalArguments().first()), SeeHelp()));

    TCommandLine line;
    const QStringList deals = parser.values(deal);
    if (deals.size() > 1)
        return Refused(QStringLiteral("--deal は一度だけ指定してください。"));
    if (!deals.isEmpty()) {
        line.Deal = ReadDealNumber(deals.first());
        if (!line.Deal)
            return Refused(QStringLiteral("配り方の番号は %1 の整数で指定してください（「%2」は使えません）。")
                               .arg(DealRange(), Shown(deals.first())));
    }
    return line;
}
