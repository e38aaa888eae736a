/*
 * Turns the store's outcomes and failures into the Japanese text the player reads. The functions
 * keep no state and touch no file; they only fill a sentence with the arguments given. Some return
 * a whole message, while others, such as DiskFull, return a bare reason without a closing 「。」,
 * shaped to stand inside the parentheses of CannotRecord or NotCleared. WhyUnread words a fault as
 * the middle of a sentence, and the export and import texts are built around it.
 */
#include "StoreTexts.h"

#include <QDir>

namespace
{

// Qt keeps paths with forward slashes; on Windows the player sees backslashes instead, and
// elsewhere the path is unchanged.
QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString store_texts::MovedAside(TUnreadable why, const QString& newPlace)
{
    QString first;
    // There is no default case, so a compiler can warn when TUnreadable gains a value. A value not
    // handled here would leave the first sentence empty.
    switch (why) {
    case TUnreadable::Damaged:
        first = QStringLiteral("成績の記録のファイルが壊れていて、読めませんでした。");
        break;
    case TUnreadable::Newer:
        first = QStringLiteral("成績の記録は、このゲームより新しい版で書かれていて、読めませんでした。");
        break;
    case TUnreadable::NotOurs:
        first = QStringLiteral("成績の記録の場所に、このゲームのものではないファイルがありました。");
        break;
    case TUnreadable::Locked:
        first = QStringLiteral("成績の記録のファイルをほかのプログラムが使い続けていて、読めませんでした。");
        break;
    }
    return first + QStringLiteral("\n元のファイルは消さずに次の場所へ移し、新しい記録を始めます：\n") + Shown(newPlace);
}

QString store_texts::LogKeptAside(const QString& newPlace)
{
    return QStringLiteral("成績の記録のファイルがなく、書きかけの記録だけが残っていました。"
                          "\nそれを消さずに次の場所へ移し、新しい記録を始めます：\n") +
           Shown(newPlace);
}

// From here to NotMigrated the texts are reasons without a full stop: CannotRecord(NoPlace())
// begins 「記録を保存できません（記録を置くフォルダーが見つかりません）。」.
QString store_texts::NoPlace()
{
    return QStringLiteral("記録を置くフォルダーが見つかりません");
}

QString store_texts::FolderNotMade(const QString& folder)
{
    return QStringLiteral("フォルダー「%1」を作れません").arg(Shown(folder));
}

QString store_texts::FolderNotWritable(const QString& folder)
{
    return QStringLiteral("フォルダー「%1」に書き込めません").arg(Shown(folder));
}

QString store_texts::DiskFull()
{
    return QStringLiteral("ディスクに空きがありません");
}

QString store_texts::FileNotWritable(const QString& file)
{
    return QStringLiteral("ファイル「%1」に書き込めません").arg(Shown(file));
}

QString store_texts::FileInUse()
{
    return QStringLiteral("ほかのプログラムが記録のファイルを使い続けています");
}

QString store_texts::FileDamaged()
{
    return QStringLiteral("記録のファイルが壊れています");
}

QString store_texts::WritesRefused()
{
    return QStringLiteral("記録のファイルが書き込みを受け付けません");
}

QString store_texts::NotMovedAside(const QString& file)
{
    return QStringLiteral("読めないファイル「%1」を移せません").arg(Shown(file));
}

QString store_texts::NotMigrated()
{
    return QStringLiteral("記録を新しい版の形に直せません");
}

QString store_texts::CannotRecord(const QString& why)
{
    // The reason goes in as it stands, since the reasons above have already passed their paths
    // through Shown.
    return QStringLiteral("記録を保存できません（%1）。このままゲームは続けられますが、記録は残りません。").arg(why);
}

QString store_texts::Unplayable()
{
    return QStringLiteral("中断していたゲームの記録を正しくたどれなかったため、そのゲームは再開しません。"
                          "記録は消さずに残してあります。");
}

QString store_texts::GameNotRecorded()
{
    return QStringLiteral("このゲームの記録を続けられませんでした。このままゲームは続けられますが、"
                          "ここから先は記録に残りません。");
}

QString store_texts::NotCleared(const QString& why)
{
    return QStringLiteral("成績を消去できません（%1）。消す前に成績の記録の控えを作れなかったため、"
                          "何も消さずにそのまま残してあります。")
        .arg(why);
}

namespace
{

// Why a file could not be read, said after its name as the reason for what
// follows.
QString WhyUnread(record_export::TSourceFault why)
{
    using record_export::TSourceFault;
    // Each phrase opens with the particle that follows the quoted name and ends in 「ため」 without a
    // comma, which the caller's sentence supplies. Damaged with a.db makes RecordNotExported say
    // 「成績の記録「a.db」は壊れていて読めないため、何も書き出していません。」.
    switch (why) {
    // None gives an empty phrase and so a sentence without a reason; callers check for a fault
    // first, as RunRecordCommand does.
    case TSourceFault::None:
        break;
    case TSourceFault::CannotOpen:
        return QStringLiteral("を読めないため");
    case TSourceFault::NotARecord:
        return QStringLiteral("は、このゲームの成績の記録でも書き出したファイルでもないため");
    case TSourceFault::Damaged:
        return QStringLiteral("は壊れていて読めないため");
    case TSourceFault::Newer:
        return QStringLiteral("は、このゲームより新しい版で書かれているため");
    case TSourceFault::Locked:
        return QStringLiteral("は、ほかのプログラムが使い続けているため");
    }
    return {};
}

} // namespace

QString store_texts::Exported(int games, int leftOut, const QString& file)
{
    // The number left out is told apart from games, not subtracted from it: 12 and 1 read as
    // twelve written and one more omitted.
    if (leftOut > 0)
        return QStringLiteral("%1ゲームを「%2」に書き出しました（記録が壊れている %3ゲームは除きました）。")
            .arg(games)
            .arg(Shown(file))
            .arg(leftOut);
    return QStringLiteral("%1ゲームを「%2」に書き出しました。").arg(games).arg(Shown(file));
}

QString store_texts::ExportNotWritten(const QString& file)
{
    return QStringLiteral("ファイル「%1」に書き出せませんでした。").arg(Shown(file));
}

QString store_texts::RecordNotExported(record_export::TSourceFault why, const QString& record)
{
    // Both strings go into one arg call, which fills them in a single pass, so a %2 inside the
    // path is not taken for a marker.
    return QStringLiteral("成績の記録「%1」%2、何も書き出していません。").arg(Shown(record), WhyUnread(why));
}

QString store_texts::Imported(int added, int skipped, int refused)
{
    return QStringLiteral("%1ゲームを加え、%2ゲームは既にあり、%3ゲームは取り込めませんでした。")
        .arg(added)
        .arg(skipped)
        .arg(refused);
}

QString store_texts::RefusedGame(int place, const QDateTime& startedAt, bool replayRefused)
{
    // A start time that could not be read arrives as an invalid QDateTime, and place 3 then gives
    // 「ファイルの3番目のゲーム」. The place is printed as given, so it must already count from one.
    const QString game = startedAt.isValid()
                             ? QStringLiteral("%1に始めたゲーム")
                                   .arg(startedAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
                             : QStringLiteral("ファイルの%1番目のゲーム").arg(place);
    return replayRefused ? QStringLiteral("%1は、手順がルールに合わないため取り込みませんでした。").arg(game)
                         : QStringLiteral("%1は、記録の値が読めないため取り込みませんでした。").arg(game);
}

QString store_texts::NotImported(record_export::TSourceFault why, const QString& file)
{
    return QStringLiteral("ファイル「%1」%2、取り込めませんでした。").arg(Shown(file), WhyUnread(why));
}
