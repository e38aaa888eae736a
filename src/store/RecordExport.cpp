/*
 * Writes games as JSON or CSV, and reads them from a record database or a JSON export. ReadGames
 * picks the reader by the file's first bytes. Both readers hand over one game at a time through a
 * callback, and ExportRecord passes its writer as that callback, so games go from source to output
 * without being gathered. An export is passed over twice: TShape finds where each game lies, then
 * GameFromJson builds them one by one. Callbacks run before the final fault is known, so a caller
 * must be ready to drop what it was given.
 */
#include "RecordExport.h"

#include "GameRows.h"
#include "RecordFile.h"
#include "Schema.h"
#include "Transaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{

// The words an export writes for how a game was dealt and how it ended.
struct TWord {
    int Value;
    const char* Word;
};
// These words stand in exported files and are looked up again by ValueOf, so changing one makes
// earlier exports unreadable. A new enum value needs an entry, or WordOf writes an empty string
// that ValueOf refuses.
constexpr TWord DealtWords[] = {{static_cast<int>(TDealt::Start), "start"},
                                {static_cast<int>(TDealt::New), "new"},
                                {static_cast<int>(TDealt::Number), "number"},
                                {static_cast<int>(TDealt::Today), "today"}};
constexpr TWord ResultWords[] = {{static_cast<int>(TResult::NotEnded), "not-ended"},
                                 {static_cast<int>(TResult::Won), "won"},
                                 {static_cast<int>(TResult::GivenUp), "given-up"},
                                 {static_cast<int>(TResult::Demonstrated), "demonstrated"}};

template <std::size_t N> QString WordOf(const TWord (&words)[N], int value)
{
    for (const TWord& w : words)
        if (w.Value == value)
            return QString::fromLatin1(w.Word);
    return {};
}

template <std::size_t N> std::optional<int> ValueOf(const TWord (&words)[N], const QJsonValue& v)
{
    for (const TWord& w : words)
        if (v.isString() && v.toString() == QLatin1String(w.Word))
            return w.Value;
    return std::nullopt;
}

// Reads a game's values from its JSON object, each checked as it is read.
class TFields
{
public:
    explicit TFields(const QJsonObject& json) : Json(json) {}
    // A whole number in lo .. hi.
    qint64 Int(const QString& key, qint64 lo, qint64 hi) { return IntOf(Json.value(key), lo, hi); }
    qint64 IntOf(const QJsonValue& v, qint64 lo, qint64 hi)
    {
        // Anything that is no number becomes NaN, and 12.5 fails the floor test. The range is
        // checked before the cast, since casting a double that does not fit qint64 is undefined.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) ||
            d > static_cast<double>(hi)) {
            Whole = false;
            return lo;
        }
        return static_cast<qint64>(d);
    }
    bool Flag(const QString& key) { return FlagOf(Json.value(key)); }
    bool FlagOf(const QJsonValue& v)
    {
        if (!v.isBool())
            Whole = false;
        return v.toBool();
    }
    QString Text(const QString& key)
    {
        const QJsonValue v = Json.value(key);
        if (!v.isString())
            Whole = false;
        return v.toString();
    }
    // Bytes written in base64, at most so many of them; nothing where
    // mayBeNone and the value is null.
    QByteArray BytesOf(const QJsonValue& v, int most, bool mayBeNone = false)
    {
        if (mayBeNone && v.isNull())
            return {};
        // Base64 takes four characters for three bytes: a longer text is
        // refused before it is decoded.
        if (!v.isString() || v.toString().size() > (most + 2) / 3 * 4) {
            Whole = false;
            return {};
        }
        const auto decoded =
            QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // The length test above lets slightly too much through: for most = 1024 it allows 1026 / 3
        // * 4 = 1368 characters, which can hold 1026 bytes. So the decoded size is checked as
        // well. Empty bytes pass only with mayBeNone.
        if (!decoded || decoded.decoded.size() > most || (!mayBeNone && decoded.decoded.isEmpty())) {
            Whole = false;
            return {};
        }
        return decoded.decoded;
    }
    QDateTime Time(const QString& key, bool mayBeNone = false)
    {
        const QJsonValue v = Json.value(key);
        // Only a written null means no time. A missing key reads as undefined, which is not null,
        // and spoils the game.
        if (mayBeNone && v.isNull())
            return {};
        const QDateTime t = v.isString() ? record_export::ReadOffsetTime(v.toString()) : QDateTime();
        if (!t.isValid())
            Whole = false;
        return t;
    }
    // A reference, not a copy: the object must outlive the reader. Over a temporary, as in
    // ReadExportFile, the reader lasts for that one expression.
    const QJsonObject& Json;
    // Once false it stays false. The readers carry on after a bad value, so one look at the end
    // covers every field; until then nothing read may be relied on.
    bool Whole = true;
};

// Where an export's values lie, found without building them: the export is
// read once for its shape, and then game by game, so a large record never
// stands in memory whole as JSON.
class TShape
{
public:
    // passed: told, now and then, how far the reading has come; nothing
    // before that is looked at again.
    TShape(const QByteArray& bytes, std::function<void(qsizetype)> passed)
        : Data(bytes.constData()), End(bytes.constData() + bytes.size()), Passed(std::move(passed))
    {
        // Read runs in the body, when the position and the callback declared further down are
        // initialised. The offsets in Games count from the start of bytes, byte order mark
        // included, and fit only that buffer.
        Whole = Read();
    }
    bool Whole = false;
    std::optional<QJsonValue> FormatValue;
    std::optional<QJsonValue> VersionValue;
    std::vector<std::pair<qsizetype, qsizetype>> Games; // where each lies: offset, length

private:
    bool Read()
    {
        // A byte order mark, which some editors add, is no fault.
        if (End - Data >= 3 && QByteArray::fromRawData(Data, 3) == QByteArray("\xEF\xBB\xBF"))
            At = 3;
        Skip();
        if (!Take('{'))
            return false;
        Skip();
        if (Take('}'))
            return Rest();
        for (;;) {
            Skip();
            const qsizetype keyAt = At;
            if (Peek() != '"' || !String())
                return false;
            // The key is parsed, not compared as raw bytes, so one written with escapes is
            // recognised too. Keys may come in any order; of a repeated format or version the last
            // one counts, while repeated lists of games add up.
            const std::optional<QJsonValue> key = Value(keyAt, At - keyAt);
            Skip();
            if (!key || !Take(':'))
                return false;
            Skip();
            const qsizetype valueAt = At;
            const QString name = key->toString();
            if (name == QLatin1String("games")) {
                if (!GameList())
                    return false;
            } else if (!Any()) {
                return false;
            } else if (name == QLatin1String("format")) {
                FormatValue = Value(valueAt, At - valueAt);
            } else if (name == QLatin1String("version")) {
                VersionValue = Value(valueAt, At - valueAt);
            }
            Skip();
            if (Take('}'))
                return Rest();
            // After a comma the loop demands another key, so {"a": 1,} is refused: the closing
            // brace stands where a quote must.
            if (!Take(','))
                return false;
        }
    }
    bool GameList()
    {
        if (!Take('['))
            return false;
        Skip();
        if (Take(']'))
            return true;
        for (;;) {
            Skip();
            const qsizetype at = At;
            if (!Any())
                return false;
            Games.emplace_back(at, At - at);
            Passed(At);
            Skip();
            if (Take(']'))
                return true;
            if (!Take(','))
                return false;
        }
    }
    // Nothing but white space after the export's object.
    bool Rest()
    {
        Skip();
        return At == End - Data;
    }
    // Any one value: an object or an array with what they hold (strings
    // passed over whole, so that a bracket inside one is not counted), a
    // string, or a word or number up to where it ends.
    bool Any()
    {
        if (Peek() == '"')
            return String();
        if (Peek() != '{' && Peek() != '[') {
            const qsizetype from = At;
            // The word is measured, not judged: 1x2 passes here and fails when Value or
            // ReadExportFile parses it. A length of zero is refused, which catches the trailing
            // comma in [1,].
            while (At < End - Data && !QByteArrayView(",]} \t\r\n").contains(Data[At]))
                ++At;
            return At > from;
        }
        // Holds the closing bracket that each open one waits for. In {"a": [1} it holds } and then
        // ], so the } that follows does not match and the value is refused. Using a vector instead
        // of recursion keeps deep nesting off the call stack. Commas and colons inside are left to
        // the later parse.
        std::vector<char> open;
        while (At < End - Data) {
            const char c = Data[At];
            if (c == '"') {
                if (!String())
                    return false;
                continue;
            }
            ++At;
            if (c == '{' || c == '[') {
                open.push_back(c == '{' ? '}' : ']');
            } else if (c == '}' || c == ']') {
                if (open.empty() || open.back() != c)
                    return false;
                open.pop_back();
                if (open.empty())
                    return true;
            }
        }
        return false;
    }
    bool String()
    {
        // The caller has already seen the quote at At.
        ++At; // the opening quote
        while (At < End - Data) {
            const char c = Data[At++];
            // An escape takes the next byte with it, so an escaped quote does not end the string.
            // A backslash as the very last byte moves At one past the end; the loop then stops and
            // the result is false.
            if (c == '\\')
                ++At;
            else if (c == '"')
                return At <= End - Data;
        }
        return false;
    }
    std::optional<QJsonValue> Value(qsizetype at, qsizetype length) const
    {
        // The brackets turn any value, even a lone string or number, into an array that fromJson
        // takes as a document. The size test refuses text holding no value or several.
        const QJsonDocument doc =
            QJsonDocument::fromJson(QByteArray("[") + QByteArray::fromRawData(Data + at, length) + QByteArray("]"));
        if (!doc.isArray() || doc.array().size() != 1)
            return std::nullopt;
        return doc.array().first();
    }
    // At the end the zero byte matches no character the callers ask for, so Take needs no end
    // check of its own.
    char Peek() const { return At < End - Data ? Data[At] : '\0'; }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++At;
        return true;
    }
    void Skip()
    {
        while (At < End - Data && QByteArrayView(" \t\r\n").contains(Data[At]))
            ++At;
    }
    const char* Data;
    const char* End;
    std::function<void(qsizetype)> Passed;
    qsizetype At = 0;
};

using record_export::TSourceFault;
using record_export::TSourceGame;

// A missing file and an unreadable one give the same fault. ExportRecord tests for a missing
// record before it reads, because there it is no fault.
TSourceFault FaultOf(TRecordFile::TVerdict verdict)
{
    switch (verdict) {
    case TRecordFile::TVerdict::Whole:
        return TSourceFault::None;
    case TRecordFile::TVerdict::Absent:
    case TRecordFile::TVerdict::CannotRead:
        return TSourceFault::CannotOpen;
    case TRecordFile::TVerdict::Damaged:
        return TSourceFault::Damaged;
    case TRecordFile::TVerdict::Newer:
        return TSourceFault::Newer;
    case TRecordFile::TVerdict::NotOurs:
        return TSourceFault::NotARecord;
    case TRecordFile::TVerdict::Locked:
        return TSourceFault::Locked;
    }
    return TSourceFault::Damaged;
}

// The games of a record file, as the store reads its own: each row and its
// steps checked where they are read, oldest first, all in one reading. A game
// that no longer offers itself, or was found not to replay, travels as one
// that cannot be resumed.
TSourceFault ReadRecordFile(const QString& path, const std::function<void(TSourceGame&&)>& each, int& broken)
{
    TRecordFile file(path, 5000, schema::Migrations());
    const TRecordFile::TReading reading = file.OpenReadOnly();
    if (reading.Verdict != TRecordFile::TVerdict::Whole)
        return FaultOf(reading.Verdict);
    // An empty file, or one made by no migration yet, has no games.
    if (reading.Version == 0)
        return TSourceFault::None;
    const bool withUid = reading.Version >= schema::UidVersion;
    TTransaction t(file.Database(), TTransaction::TMode::Read);
    int place = 0;
    {
        // The query has a scope of its own so that it is destroyed before the commit. ReadSteps
        // runs its statements in the same transaction while this one is still open.
        QSqlQuery q = t.Run(QStringLiteral("SELECT ") + game_rows::GameColumns(withUid) +
                            QStringLiteral(" FROM game ORDER BY started_at, id"));
        while (t.Ok() && q.next()) {
            game_rows::TGameRow row = game_rows::ReadGame(q, withUid);
            // Counted before the checks, so a broken game uses up its place: when the second of
            // three rows is broken, the others arrive as places 1 and 3.
            ++place;
            if (!row.Whole || !game_rows::ReadSteps(t, row.Game.Id, row.Game)) {
                ++broken;
                continue;
            }
            TGameRecord& game = row.Game;
            // GameJson writes no unplayable flag, so folding it into Offered is what carries that
            // finding into an export.
            game.Offered = game.Offered && !game.Unplayable && game.Result == TResult::NotEnded;
            // Copied first, since the next line moves the game away and its members must not be
            // read after that.
            const QDateTime started = game.StartedAt;
            each({std::move(game), place, started});
        }
        t.Check(q);
    }
    const bool read = t.Ok() && t.Commit();
    if (!read)
        return TSourceFault::Damaged;
    // Even a committed reading can end as Locked, when all games have been handed over already.
    return file.UnchangedSinceJudged() ? TSourceFault::None : TSourceFault::Locked;
}

TSourceFault ReadExportFile(const QString& path, const std::function<void(TSourceGame&&)>& each)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TSourceFault::CannotOpen;
    // Mapped, not read: the pages of a large export are the file's, read as
    // they are needed.
    const qint64 size = file.size();
    // An empty file or a failed mapping falls back to readAll. Otherwise bytes only points into
    // the mapping, which ends with file, so file must outlive it.
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    const QByteArray bytes =
        mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size) : file.readAll();
    // The pages of the file read so far are handed back as the reading goes
    // on (they stay in the system's cache): a large export is never resident
    // whole, in the reading for its shape nor after.
    const qsizetype page = ::sysconf(_SC_PAGESIZE);
    qsizetype released = 0;
    const auto release = [&](qsizetype upTo) {
        // Rounds down to whole pages, as the page holding upTo is still needed: with pages of 4096
        // bytes, 10000 gives 8192. This also keeps released a multiple of the page size, which
        // madvise requires of its start address. A dropped page that is touched again is read from
        // the file anew.
        if (!mapped || upTo / page * page <= released)
            return;
        const qsizetype end = upTo / page * page;
        ::madvise(mapped + released, static_cast<std::size_t>(end - released), MADV_DONTNEED);
        released = end;
    };
    // What does not even begin as a JSON object is no export at all.
    if (!QByteArrayView(bytes).trimmed().startsWith('{') &&
        !QByteArrayView(bytes).sliced(std::min<qsizetype>(3, bytes.size())).trimmed().startsWith('{'))
        return TSourceFault::NotARecord;
    const TShape shape(bytes, [&](qsizetype at) {
        if (at - released > 16 * 1024 * 1024)
            release(at);
    });
    if (!shape.Whole || !shape.FormatValue || shape.FormatValue->toString() != record_export::Format)
        return shape.Whole ? TSourceFault::NotARecord : TSourceFault::Damaged;
    const double version = shape.VersionValue ? shape.VersionValue->toDouble(0) : 0;
    // A version must be a whole number from 1 up: 0, 1.5, a string or none at all is Damaged. Only
    // a version that passes this can be called Newer.
    if (!shape.VersionValue || !shape.VersionValue->isDouble() || version < 1 || version != std::floor(version))
        return TSourceFault::Damaged;
    if (version > record_export::FormatVersion)
        return TSourceFault::Newer;
    // The second pass starts at the front, so the mark returns to 0; left where the first pass
    // ended, it would keep release idle until the reading got past it. The madvise then drops what
    // the first pass left resident.
    released = 0;
    if (mapped)
        ::madvise(mapped, static_cast<std::size_t>(size), MADV_DONTNEED);
    int place = 0;
    for (const auto& [at, length] : shape.Games) {
        if (at - released > 16 * 1024 * 1024)
            release(at);
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.constData() + at, length));
        TSourceGame game;
        game.Place = ++place;
        if (doc.isObject()) {
            // Read apart from the game, so that a game GameFromJson refuses still arrives with its
            // start. An entry that is no object arrives with its place alone.
            game.StartedAt = TFields(doc.object()).Time(QStringLiteral("started_at"));
            game.Game = record_export::GameFromJson(doc.object());
        }
        each(std::move(game));
    }
    return TSourceFault::None;
}

QByteArray Flag(bool on)
{
    return on ? QByteArray("1") : QByteArray("0");
}

} // namespace

QString record_export::OffsetTime(const QDateTime& t, bool withMs)
{
    const QDateTime local = t.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is written apart from the digits, because an offset of -30 minutes has zero whole
    // hours and would lose its minus. For -12600 seconds this gives 210 minutes, written -03:30.
    const int minutes = std::abs(offset) / 60;
    return local.toString(withMs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QDateTime record_export::ReadOffsetTime(const QString& text)
{
    // The offset is required because Qt reads a time without one as local time, which would shift
    // the moment between machines. The form lets month 13 through; the validity test below refuses
    // it.
    static const QRegularExpression form(
        QStringLiteral("\\A\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d{1,3})?(Z|[+-]\\d\\d:\\d\\d)\\z"));
    if (!form.match(text).hasMatch())
        return {};
    const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    return t.isValid() ? t.toUTC() : QDateTime();
}

// Id, the source record's own number, is not written, nor are step numbers: GameFromJson counts
// the steps again by their order in the array.
QJsonObject record_export::GameJson(const TGameRecord& game)
{
    QJsonArray deck;
    for (const std::uint8_t code : game.Deck)
        deck.append(code);
    QJsonArray steps;
    for (const TStepRecord& step : game.Steps)
        steps.append(QJsonObject{
            {QStringLiteral("kind"),
             step.Move.Kind == TStepMove::TKind::Sweep ? QStringLiteral("sweep") : QStringLiteral("put")},
            {QStringLiteral("slot"), step.Move.Slot},
            {QStringLiteral("pile"), step.Move.Pile},
            {QStringLiteral("swept"), step.Move.Swept},
            {QStringLiteral("state"), QString::fromLatin1(step.State.toBase64())},
        });
    // Both arguments are worked out before the call, whether the value is there or not. Hence
    // value_or(0) for the deal's number: value() would throw for a game without one.
    const auto orNull = [](bool there, const QJsonValue& v) { return there ? v : QJsonValue(QJsonValue::Null); };
    return {
        {QStringLiteral("uid"), game.Uid},
        {QStringLiteral("started_at"), OffsetTime(game.StartedAt, true)},
        {QStringLiteral("ended_at"), orNull(game.EndedAt.isValid(), OffsetTime(game.EndedAt, true))},
        {QStringLiteral("dealt"), WordOf(DealtWords, static_cast<int>(game.Dealt))},
        {QStringLiteral("deal_number"), orNull(game.DealNumber.has_value(), game.DealNumber.value_or(0))},
        {QStringLiteral("deck"), deck},
        {QStringLiteral("result"), WordOf(ResultWords, static_cast<int>(game.Result))},
        {QStringLiteral("seconds"), game.Seconds},
        {QStringLiteral("moves"), game.Moves},
        {QStringLiteral("position"), game.Position},
        {QStringLiteral("auto_play"), game.AutoPlay},
        {QStringLiteral("undo_used"), game.UndoUsed},
        {QStringLiteral("hint_used"), game.HintUsed},
        {QStringLiteral("offered"), game.Offered},
        {QStringLiteral("dealt_state"),
         orNull(!game.DealtState.isEmpty(), QString::fromLatin1(game.DealtState.toBase64()))},
        {QStringLiteral("steps"), steps},
    };
}

std::optional<TGameRecord> record_export::GameFromJson(const QJsonObject& json)
{
    TFields f(json);
    TGameRecord g;
    g.Uid = f.Text(QStringLiteral("uid"));
    g.StartedAt = f.Time(QStringLiteral("started_at"));
    g.EndedAt = f.Time(QStringLiteral("ended_at"), true);
    const std::optional<int> dealt = ValueOf(DealtWords, json.value(QStringLiteral("dealt")));
    const std::optional<int> result = ValueOf(ResultWords, json.value(QStringLiteral("result")));
    if (!dealt || !result)
        return std::nullopt;
    g.Dealt = static_cast<TDealt>(*dealt);
    g.Result = static_cast<TResult>(*result);
    // Here a missing key counts as null. Whether this kind of deal may lack a number is decided by
    // IsDeal, through IsWhole.
    if (const QJsonValue number = json.value(QStringLiteral("deal_number")); !number.isNull() && !number.isUndefined())
        g.DealNumber = f.IntOf(number, FirstDealNumber, LastDealNumber);
    const QJsonArray deck = json.value(QStringLiteral("deck")).toArray();
    if (deck.size() != record::Slots)
        return std::nullopt;
    for (int s = 0; s < record::Slots; ++s)
        g.Deck[s] = static_cast<std::uint8_t>(f.IntOf(deck[s], 0, record::Slots - 1));
    g.Seconds = static_cast<int>(f.Int(QStringLiteral("seconds"), 0, record::MostCount));
    g.Moves = static_cast<int>(f.Int(QStringLiteral("moves"), 0, record::MostCount));
    g.Position = static_cast<int>(f.Int(QStringLiteral("position"), 0, record::MostSteps));
    g.AutoPlay = f.Flag(QStringLiteral("auto_play"));
    g.UndoUsed = f.Flag(QStringLiteral("undo_used"));
    g.HintUsed = f.Flag(QStringLiteral("hint_used"));
    // An ended game is not offered, whatever the file says.
    g.Offered = f.Flag(QStringLiteral("offered")) && g.Result == TResult::NotEnded;
    g.DealtState = f.BytesOf(json.value(QStringLiteral("dealt_state")), record::MostStateBytes, true);
    const QJsonValue steps = json.value(QStringLiteral("steps"));
    if (!steps.isArray() || steps.toArray().size() > record::MostSteps)
        return std::nullopt;
    int n = 0;
    for (const QJsonValue& value : steps.toArray()) {
        // An entry that is no object becomes an empty one; its kind is then undefined, and the
        // test below refuses the game.
        const QJsonObject s = value.toObject();
        TStepRecord step;
        step.N = ++n;
        const QJsonValue kind = s.value(QStringLiteral("kind"));
        if (kind == QJsonValue(QStringLiteral("sweep")))
            step.Move.Kind = TStepMove::TKind::Sweep;
        else if (kind != QJsonValue(QStringLiteral("put")))
            return std::nullopt;
        step.Move.Slot = static_cast<std::uint8_t>(f.IntOf(s.value(QStringLiteral("slot")), 0, record::Slots - 1));
        step.Move.Pile = static_cast<std::uint8_t>(f.IntOf(s.value(QStringLiteral("pile")), 0, record::Piles));
        step.Move.Swept = f.FlagOf(s.value(QStringLiteral("swept")));
        step.State = f.BytesOf(s.value(QStringLiteral("state")), record::MostStateBytes);
        g.Steps.push_back(std::move(step));
    }
    // The range checks took each value alone. IsWhole judges them together and finds, for
    // instance, a card twice in the deck or a position past the last step.
    if (!f.Whole || !IsWhole(g))
        return std::nullopt;
    return g;
}

QByteArray record_export::CsvField(const QString& text)
{
    // Quotes inside are doubled and the whole is framed: a "b" becomes "a ""b""". Spaces at either
    // end also call for quoting, as some readers trim bare fields.
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text.toUtf8();
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + doubled.toUtf8() + '"';
}

QByteArray record_export::CsvHeader()
{
    return "id,started,ended,dealt,deal_number,result,seconds,moves,undo_used,hint_used\r\n";
}

QByteArray record_export::CsvRow(const TGameRecord& g)
{
    // How the game stands, as the statistics count it: not ended and no
    // longer to be resumed is abandoned, a loss.
    const QString result = g.Result == TResult::Won            ? QStringLiteral("won")
                           : g.Result == TResult::GivenUp      ? QStringLiteral("given-up")
                           : g.Result == TResult::Demonstrated ? QStringLiteral("demonstrated")
                           : g.Offered                         ? QStringLiteral("open")
                                                               : QStringLiteral("abandoned");
    // The order must match the names in CsvHeader.
    const QStringList fields{
        g.Uid,
        OffsetTime(g.StartedAt, false),
        g.EndedAt.isValid() ? OffsetTime(g.EndedAt, false) : QString(),
        WordOf(DealtWords, static_cast<int>(g.Dealt)),
        g.DealNumber ? QString::number(*g.DealNumber) : QString(),
        result,
        QString::number(g.Seconds),
        QString::number(g.Moves),
        QString::fromLatin1(Flag(g.UndoUsed)),
        QString::fromLatin1(Flag(g.HintUsed)),
    };
    // An empty row marks the first field, so that field must not be empty or the comma after it is
    // lost. The uid comes first, and IsUid refuses an empty one.
    QByteArray row;
    for (const QString& field : fields)
        row += (row.isEmpty() ? QByteArray() : QByteArray(",")) + CsvField(field);
    return row + "\r\n";
}

record_export::TSourceFault record_export::ReadGames(const QString& path,
                                                     const std::function<void(TSourceGame&&)>& each, int* brokenOut)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TSourceFault::CannotOpen;
    // The count of 16 takes in the literal's closing zero byte, which belongs to SQLite's file
    // header.
    static const QByteArray Magic("SQLite format 3", 16);
    const QByteArray head = file.read(Magic.size());
    file.close();
    int broken = 0;
    // An empty file is an empty record, as the store takes it.
    const TSourceFault fault =
        head.isEmpty() || head == Magic ? ReadRecordFile(path, each, broken) : ReadExportFile(path, each);
    // Counts only rows of a record file. Refused games of an export reach the callback without a
    // value and leave this at 0.
    if (brokenOut)
        *brokenOut = broken;
    return fault;
}

record_export::TExported record_export::ExportRecord(const QString& recordPath, const QString& to, TExportKind kind)
{
    TExported done;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an earlier file as it was.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return done;
    // The frame is written by hand so that games can follow one at a time. Format goes in
    // unescaped and must hold nothing that JSON escapes. For CSV, the byte order mark lets
    // spreadsheets recognise UTF-8.
    if (kind == TExportKind::Json)
        out.write(QByteArray("{\"format\": \"") + Format.toUtf8() +
                  "\", \"version\": " + QByteArray::number(FormatVersion) + ", \"exported_at\": \"" +
                  OffsetTime(QDateTime::currentDateTimeUtc(), true).toUtf8() + "\",\n\"games\": [\n");
    else
        out.write(QByteArray("\xEF\xBB\xBF") + CsvHeader());
    const auto write = [&](TSourceGame&& game) {
        if (kind == TExportKind::Json)
            out.write((done.Games > 0 ? QByteArray(",\n") : QByteArray()) +
                      QJsonDocument(GameJson(*game.Game)).toJson(QJsonDocument::Compact));
        else
            out.write(CsvRow(*game.Game));
        ++done.Games;
    };
    // No record yet is a record with no games; the folder is not made for it.
    if (QFile::exists(recordPath))
        done.Fault = ReadGames(recordPath, write, &done.LeftOut);
    if (done.Fault != TSourceFault::None) {
        // After cancelWriting, commit discards the temporary file. Games may by now count games
        // that reached no file, so it means something only together with Written.
        out.cancelWriting();
        out.commit();
        return done;
    }
    if (kind == TExportKind::Json)
        out.write("\n]}\n");
    // QSaveFile remembers a failed write and makes commit return false, so the single writes above
    // need no check.
    done.Written = out.commit();
    return done;
}
