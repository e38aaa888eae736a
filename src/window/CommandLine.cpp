/*
 * Turns the program's arguments into one TCommandLine and carries out the commands that work on
 * the record. ReadCommandLine first drops the options meant for Qt, parses the rest, and then
 * settles on a single action, with the first problem found becoming a one-sentence refusal.
 * RunRecordCommand takes such a line together with the record's path and hands back output, error
 * lines and an exit status. Neither function prints or ends the program; that is left to the
 * caller.
 */
#include "CommandLine.h"

#include "Deck.h"
#include "GameRecorder.h"
#include "StoreTexts.h"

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
    // Without its dashes, as it is compared after they are stripped.
    const char* Name;
    // True when the value may stand as a separate argument, which must then be dropped along with
    // the option.
    bool TakesValue;
};
// An option missing from this table reaches our parser and is refused as unknown. A wrong
// TakesValue either swallows the argument after the option or leaves its value behind as a stray
// one.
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

// Keeps our own arguments in their order: {TovrelP, -style, fusion, --deal, 5} becomes {TovrelP,
// --deal, 5}. With -style=fusion only that one argument is dropped.
QStringList WithoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (auto a = arguments.cbegin(); a != arguments.cend(); ++a) {
        const QString& argument = *a;
        // Two dashes are tested before one, since "--style" also starts with a single dash. An
        // argument without a dash gives an empty string, as do "-" and "--" alone, and all of
        // these are kept below.
        const QString bare = argument.startsWith(QLatin1String("--")) ? argument.mid(2)
                             : argument.startsWith(QLatin1Char('-'))  ? argument.mid(1)
                                                                      : QString();
        const QString name = bare.section(QLatin1Char('='), 0, 0);
        const bool joined = bare.contains(QLatin1Char('='));
        const auto qt = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                     [&](const TQtOption& option) { return name == QLatin1String(option.Name); });
        // The first argument is the program's own name and stays whatever it looks like, because
        // the parser expects it there and skips it.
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
    // A newline becomes the four characters \x0a: the code is written in hexadecimal, padded to
    // two digits.
    for (const QChar c : argument)
        shown += c.unicode() < 0x20 || c.unicode() == 0x7f
                     ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                     : QString(c);
    return shown;
}

// A refusal: one sentence naming what was wrong.
TCommandLine Refused(const QString& sentence)
{
    // The text carries no newline at its end, unlike the texts for Print.
    return {TCommandLine::TAction::Refuse, std::nullopt, Program + QStringLiteral(": ") + sentence, {}};
}

// Has no full stop, because the refusals place it just before their own 「。」.
QString SeeHelp()
{
    return QStringLiteral("（使い方は %1 --help で表示されます）").arg(Program);
}

QString DealRange()
{
    return QStringLiteral("%1〜%2").arg(FirstDealNumber).arg(LastDealNumber);
}

// The markers are the program's name (%1) and the range of deal numbers (%2), so the range shown
// follows the constants that ReadDealNumber checks.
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
                          "                    同じ番号はいつも同じ配り方です。\n"
                          "  --export <ファイル>\n"
                          "                    成績の記録のすべてのゲームを、配り方・手順・結果ごと\n"
                          "                    JSON でファイルに書き出して終了します（窓は開きません）。\n"
                          "  --export-csv <ファイル>\n"
                          "                    ゲームを一行ずつ、表計算で開ける CSV（UTF-8、BOM 付き）で\n"
                          "                    ファイルに書き出して終了します。\n"
                          "  --import <ファイル>\n"
                          "                    ほかの機械の成績の記録のファイル、または書き出したファイルから、\n"
                          "                    まだないゲームを、ルールでたどり直してから取り込んで終了します。\n")
        .arg(Program, DealRange());
}

// The argument as the player wrote it that names an option the parser did
// not know (it reports the bare name).
QString WrittenAs(const QStringList& arguments, const QString& name)
{
    // The program's name is skipped, and anything from "=" on is cut off: for the name foo,
    // "-foo=3" is quoted back as "-foo".
    for (const QString& argument : arguments.mid(1)) {
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        if (option == QLatin1Char('-') + name || option == QLatin1String("--") + name)
            return option;
    }
    // If no argument matches, the two-dash form is used, so the refusal still names the option.
    return QLatin1String("--") + name;
}

} // namespace

std::optional<qint64> ReadDealNumber(const QString& text)
{
    // toLongLong alone would also take signs and surrounding spaces, so the pattern rules them out
    // first. \z matches only at the very end, where $ would let a trailing newline through.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // ok is false when the digits overflow 64 bits. Both ends of the range are allowed, and
    // leading zeros do not matter: 0012 is read as 12.
    if (!ok || number < FirstDealNumber || number > LastDealNumber)
        return std::nullopt;
    return number;
}

TCommandLine ReadCommandLine(const QStringList& arguments)
{
    // Everything below, the wording of refusals included, works on this shortened list, so an
    // option of Qt's is never reported as unknown.
    const QStringList ours = WithoutQtOptions(arguments);

    QCommandLineParser parser;
    // One dash or two alike (-deal 5, --deal 5), as Qt's own options are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // The third argument, the name of the value, is what makes an option take one; help and
    // version have none.
    const QCommandLineOption deal(QStringLiteral("deal"), QString(), QStringLiteral("番号"));
    const QCommandLineOption exportJson(QStringLiteral("export"), QString(), QStringLiteral("ファイル"));
    const QCommandLineOption exportCsv(QStringLiteral("export-csv"), QString(), QStringLiteral("ファイル"));
    const QCommandLineOption importFile(QStringLiteral("import"), QString(), QStringLiteral("ファイル"));
    parser.addOptions({help, version, deal, exportJson, exportCsv, importFile});

    // parse() only reports failure, whereas process() would print a message and end the program by
    // itself.
    if (!parser.parse(ours)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Refused(QStringLiteral("「%1」というオプションはありません%2。")
                               .arg(Shown(WrittenAs(ours, unknown.first())), SeeHelp()));
        // The parser refuses one thing more: a value given to an option that
        // takes none (--help=1), or none where one is needed (--deal at the end).
        const QString last = ours.size() > 1 ? ours.last() : QString();
        // The parser does not say which option lacked its value, but a value can only be lacking
        // at the end of the line, so the last argument names it.
        const QString bare = last.startsWith(QLatin1String("--")) ? last.mid(2) : last.mid(1);
        if (bare == QLatin1String("deal"))
            return Refused(QStringLiteral("--deal のあとに配り方の番号（%1）を書いてください。").arg(DealRange()));
        if (bare == QLatin1String("export") || bare == QLatin1String("export-csv") || bare == QLatin1String("import"))
            return Refused(QStringLiteral("--%1 のあとにファイルの名前を書いてください。").arg(bare));
        return Refused(QStringLiteral("-h・--help と -v・--version には値を付けられません%1。").arg(SeeHelp()));
    }
    // Help comes before version, and both come before the checks below, so "--help --deal abc"
    // prints the help. An unknown option has already been refused by then.
    if (parser.isSet(help))
        return {TCommandLine::TAction::Print, std::nullopt, HelpText(), {}};
    if (parser.isSet(version))
        return {TCommandLine::TAction::Print,
                std::nullopt,
                QStringLiteral("%1 %2\n").arg(Program, QStringLiteral(TOVREL_VERSION)),
                {}};
    if (!parser.positionalArguments().isEmpty())
        return Refused(QStringLiteral("余分な引数「%1」があります%2。")
                           .arg(Shown(parser.positionalArguments().first()), SeeHelp()));

    TCommandLine line;
    // One command on the record at a time, and not with a deal to play.
    struct TRecordOption {
        // Refers to the option objects above, so the table must not outlive this call.
        const QCommandLineOption& Option;
        TCommandLine::TAction Action;
    };
    const TRecordOption records[] = {{exportJson, TCommandLine::TAction::Export},
                                     {exportCsv, TCommandLine::TAction::ExportCsv},
                                     {importFile, TCommandLine::TAction::Import}};
    // Values are counted, not options, so "--export a --export b" makes 2 just as "--export a
    // --import b" does.
    int given = 0;
    for (const TRecordOption& r : records)
        given += static_cast<int>(parser.values(r.Option).size());
    if (given > 1)
        return Refused(QStringLiteral("--export・--export-csv・--import は、どれか一つを一度だけ指定してください。"));
    if (given == 1 && parser.isSet(deal))
        return Refused(QStringLiteral("--deal は --export・--export-csv・--import と一緒には指定できません。"));
    for (const TRecordOption& r : records) {
        if (!parser.isSet(r.Option))
            continue;
        const QString path = parser.value(r.Option);
        // "--export=" gets past the parser with an empty value, so it is caught here with the same
        // sentence as a missing one.
        if (path.isEmpty())
            return Refused(
                QStringLiteral("--%1 のあとにファイルの名前を書いてください。").arg(r.Option.names().first()));
        line.Action = r.Action;
        line.Path = path;
        return line;
    }
    const QStringList deals = parser.values(deal);
    if (deals.size() > 1)
        return Refused(QStringLiteral("--deal は一度だけ指定してください。"));
    // Without --deal the line goes back with its defaults: Play, and no number.
    if (!deals.isEmpty()) {
        line.Deal = ReadDealNumber(deals.first());
        if (!line.Deal)
            return Refused(QStringLiteral("配り方の番号は %1 の整数で指定してください（「%2」は使えません）。")
                               .arg(DealRange(), Shown(deals.first())));
    }
    return line;
}

// Any action other than the two exports is treated as an import, so call this only with one of the
// three record commands.
TCommandAnswer RunRecordCommand(const TCommandLine& line, const QString& recordPath)
{
    using namespace store_texts;
    const auto said = [](const QString& text) { return Program + QStringLiteral(": ") + text; };
    if (recordPath.isEmpty())
        return {FailedStatus, {}, {said(CannotRecord(NoPlace()))}};
    if (line.Action == TCommandLine::TAction::Export || line.Action == TCommandLine::TAction::ExportCsv) {
        const record_export::TExported done =
            record_export::ExportRecord(recordPath, line.Path,
                                        line.Action == TCommandLine::TAction::Export ? record_export::TExportKind::Json
                                                                                     : record_export::TExportKind::Csv);
        // The fault is looked at before Written: it means the record could not be read, while
        // Written tells about the file at line.Path.
        if (done.Fault != record_export::TSourceFault::None)
            return {FailedStatus, {}, {said(RecordNotExported(done.Fault, recordPath))}};
        if (!done.Written)
            return {FailedStatus, {}, {said(ExportNotWritten(line.Path))}};
        return {0, Exported(done.Games, done.LeftOut, line.Path), {}};
    }
    TStore store(recordPath);
    // Replays is handed over as the check each game is put through by the rules.
    const TImportReport report = store.Import(line.Path, &TGameRecorder::Replays);
    TCommandAnswer answer;
    // Read tells the two refusals apart: a game that was read but still refused failed its replay,
    // and one that was not read had unreadable values.
    for (const TRefusedGame& game : report.Refused)
        answer.Errors << said(RefusedGame(game.Place, game.StartedAt, game.Read));
    // Asked for after the import, so that a message from opening the store or from the import
    // itself is told here.
    if (const QString told = store.TakeMessage(); !told.isEmpty())
        answer.Errors << said(told);
    // With a fault and no game added, skipped or refused, a count of three zeros would say
    // nothing, so only the reason is given and Out stays empty.
    if (report.Fault != record_export::TSourceFault::None && report.Added + report.Skipped == 0 &&
        report.Refused.empty()) {
        answer.Status = FailedStatus;
        answer.Errors << said(NotImported(report.Fault, line.Path));
        return answer;
    }
    answer.Out = Imported(report.Added, report.Skipped, static_cast<int>(report.Refused.size()));
    // Here some games were dealt with before a fault, or there was no fault: the counts are still
    // printed, and the status tells whether it all went through. Refused games alone leave it at
    // 0, so 3 added and 1 refused is a success with one error line.
    if (report.Fault != record_export::TSourceFault::None || !report.Recorded) {
        answer.Status = FailedStatus;
        if (report.Fault != record_export::TSourceFault::None)
            answer.Errors << said(NotImported(report.Fault, line.Path));
    }
    return answer;
}
