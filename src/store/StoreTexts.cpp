#include "StoreTexts.h"

#include <QDir>

namespace
{

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString store_texts::MovedAside(TUnreadable why, const QString& newPlace)
{
    QString first;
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
