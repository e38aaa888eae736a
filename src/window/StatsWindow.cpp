#include "StatsWindow.h"

#include "RowsList.h"

#include "GamesChart.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// What a figure shows while there is none to show.
QString NoneText()
{
    return QStringLiteral("—");
}

constexpr int RowsShown = 10;  // the list asks for room for this many games
constexpr int RowsAtLeast = 3; // and needs room for this many

// The list's columns, in the order they are shown.
enum TColumn { Started, Dealt, Result, Time, Moves, ColumnCount };

// A time as the game's panel shows it, minutes and seconds; here the minutes
// go on past the hour, where the panel starts again from 0.
QString TimeText(int seconds)
{
    return QString::asprintf("%d分%2d秒", seconds / 60, seconds % 60);
}

QString MovesText(int moves)
{
    return QStringLiteral("%1手").arg(moves);
}

// The share of games won, in percent: one decimal, none when it is whole.
QString ShareText(double share)
{
    const double tenths = std::round(share * 1000.0);
    const bool whole = std::fmod(tenths, 10.0) == 0.0;
    return QString::number(tenths / 10.0, 'f', whole ? 0 : 1) + QLatin1Char('%');
}

QString ResultText(const TGameSummary& game)
{
    switch (OutcomeOf(game)) {
    case TOutcome::Won:
        return QStringLiteral("勝ち");
    case TOutcome::Open:
        return QStringLiteral("中断中");
    case TOutcome::Lost:
        break;
    }
    // Lost either way: given up, or left unfinished where it can no longer be
    // taken up again.
    if (game.Result == TResult::Demonstrated)
        return QStringLiteral("お手本");
    return game.Result == TResult::GivenUp ? QStringLiteral("ギブアップ") : QStringLiteral("負け");
}

// The games' list: room for its columns whole and for about ten rows, so the
// window opens showing them.
class TGameList : public TRowsList
{
public:
    explicit TGameList(QWidget* parent) : TRowsList(RowsShown, RowsAtLeast, parent) {}

    // However small the screen, a few games show, their columns whole: the
    // picture beside the list gives way first.
    QSize minimumSizeHint() const override { return {sizeHint().width(), HeightFor(RowsLeast())}; }
};

// The wait cursor, while a question takes its time.
class TWaitCursor
{
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

TStatsWindow::TStatsWindow(TAccess access, QWidget* parent) : QDialog(parent), Access(std::move(access))
{
    setWindowTitle(QStringLiteral("成績"));

    // The figures in two columns of captions and values: the counts of games
    // on the left, the records set on the right.
    auto* counts = new QFormLayout;
    auto* records = new QFormLayout;
    for (int f = 0; f < FigureCount; ++f) {
        auto* value = new QLabel(this);
        Values[f] = value;
        (f <= Share ? counts : records)->addRow(CaptionOf(static_cast<TFigure>(f)), value);
    }
    OpenRow = counts;
    auto* figures = new QHBoxLayout;
    figures->addLayout(counts);
    figures->addSpacing(fontMetrics().averageCharWidth() * 4);
    figures->addLayout(records);
    figures->addStretch();

    // What counts, in lines of their own: a label that wraps its words leaves
    // the window's least height short of its lines, and on a small screen the
    // figures above it would be squeezed.
    auto* note = new QLabel(QStringLiteral("一手でも動かしたゲームを数えます。\n"
                                           "ギブアップと、再開しないまま残したゲームは負けです。\n"
                                           "再開できるゲームは、勝ちにも負けにもまだ数えません。"),
                            this);

    Unreadable = new QLabel(QStringLiteral("成績の記録を読めませんでした。"), this);

    List = new TGameList(this);
    List->setAccessibleName(QStringLiteral("遊んだゲームの一覧"));
    List->setColumnCount(ColumnCount);
    List->setHeaderLabels({QStringLiteral("日時"), QStringLiteral("配り方"), QStringLiteral("結果"),
                           QStringLiteral("時間"), QStringLiteral("手数")});
    List->header()->setStretchLastSection(false);
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TStatsWindow::SelectionChanged);
    connect(List, &QTreeWidget::itemDoubleClicked, this, &TStatsWindow::PlayAgain);

    // The picture of the same games beside the list, on most screens there is
    // more room across than down; it takes what room the window gains.
    Chart = new TGamesChart(this);
    auto* games = new QHBoxLayout;
    games->addWidget(List);
    games->addWidget(Chart, 1);

    Verdict = new QLabel(this);
    Verdict->setAccessibleName(QStringLiteral("この配り方は揃えられますか"));
    Verdict->hide();

    PlayButton = new QPushButton(QStringLiteral("この配り方で遊ぶ"), this);
    JudgeButton = new QPushButton(QStringLiteral("この配り方は揃えられますか"), this);
    ReviewButton = new QPushButton(QStringLiteral("振り返る"), this);
    ReviewButton->setToolTip(QStringLiteral("このゲームの手を一手ずつ振り返る"));
    ReviewButton->setVisible(static_cast<bool>(Access.Review));
    ClearButton = new QPushButton(QStringLiteral("成績を消去"), this);
    ImportButton = new QPushButton(QStringLiteral("取り込む…"), this);
    ImportButton->setToolTip(QStringLiteral("ほかのコンピューターの記録や書き出したファイルからゲームを取り込む"));
    ImportButton->setVisible(static_cast<bool>(Access.Import));
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    // Enter plays the selected game's deal, wherever the focus is but on
    // another button.
    PlayButton->setDefault(true);
    connect(PlayButton, &QPushButton::clicked, this, &TStatsWindow::PlayAgain);
    connect(JudgeButton, &QPushButton::clicked, this, &TStatsWindow::Judge);
    connect(ReviewButton, &QPushButton::clicked, this, &TStatsWindow::Review);
    connect(ClearButton, &QPushButton::clicked, this, &TStatsWindow::AskToClear);
    connect(ImportButton, &QPushButton::clicked, this, &TStatsWindow::Import);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Two rows of buttons, the selected game's deal first and the record's
    // after: the window stays narrow enough for a small screen.
    auto* gameButtons = new QHBoxLayout;
    gameButtons->addWidget(PlayButton);
    gameButtons->addWidget(JudgeButton);
    gameButtons->addStretch();
    auto* recordButtons = new QHBoxLayout;
    recordButtons->addWidget(ReviewButton);
    recordButtons->addWidget(ClearButton);
    recordButtons->addWidget(ImportButton);
    recordButtons->addStretch();
    recordButtons->addWidget(closeButton);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(gameButtons);
    buttons->addLayout(recordButtons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(note);
    layout->addWidget(Unreadable);
    layout->addLayout(games, 1);
    layout->addWidget(Verdict);
    layout->addLayout(buttons);

    setTabOrder(List, Chart);
    setTabOrder(Chart, PlayButton);
    setTabOrder(PlayButton, JudgeButton);
    setTabOrder(JudgeButton, ReviewButton);
    setTabOrder(ReviewButton, ClearButton);
    setTabOrder(ClearButton, ImportButton);
    setTabOrder(ImportButton, closeButton);
    List->setFocus();

    Refresh();
}

void TStatsWindow::Review()
{
    if (const TGameSummary* game = Selected(); game != nullptr && Access.Review)
        Access.Review(*game);
}

void TStatsWindow::Import()
{
    if (!Access.Import)
        return;
    const std::optional<QString> said = Access.Import();
    if (!said)
        return;
    Refresh();
    ShowVerdict(*said);
}

void TStatsWindow::Refresh()
{
    std::optional<std::vector<TGameSummary>> games = Access.Games();
    Unreadable->setVisible(!games);
    Games = games ? std::move(*games) : std::vector<TGameSummary>{};
    ShowFigures(games ? std::optional(FiguresOf(Games)) : std::nullopt);
    ShowGames();
    Chart->SetGames(Games);
    // A record that cannot be read has no picture: it is not a record without games.
    Chart->setVisible(games.has_value());
    ClearButton->setEnabled(!Games.empty());
}

void TStatsWindow::ShowFigures(const std::optional<TFigures>& figures)
{
    const auto count = [&](int TFigures::*n) { return figures ? QString::number((*figures).*n) : NoneText(); };
    ShowFigure(Played, count(&TFigures::Played));
    ShowFigure(Won, count(&TFigures::Won));
    ShowFigure(Lost, count(&TFigures::Lost));
    ShowFigure(Open, count(&TFigures::Open));
    ShowFigure(CurrentStreak, count(&TFigures::CurrentStreak));
    ShowFigure(LongestStreak, count(&TFigures::LongestStreak));
    ShowFigure(WithoutHelp, count(&TFigures::WinsWithoutHelp));
    ShowFigure(TodayPlayed, count(&TFigures::TodayDaysPlayed));
    ShowFigure(TodayWon, count(&TFigures::TodayDaysWon));
    ShowFigure(TodayRun, count(&TFigures::TodayRun));
    ShowFigure(Share, figures && figures->Share ? ShareText(*figures->Share) : NoneText());
    ShowFigure(ShortestWin,
               figures && figures->ShortestWinSeconds ? TimeText(*figures->ShortestWinSeconds) : NoneText());
    ShowFigure(FewestMoves, figures && figures->FewestWinMoves ? MovesText(*figures->FewestWinMoves) : NoneText());
    // Games that can still be taken up are worth a line only while there are some.
    OpenRow->setRowVisible(Values[Open], figures && figures->Open > 0);
}

QString TStatsWindow::CaptionOf(TFigure figure)
{
    static constexpr std::array<const char16_t*, FigureCount> Captions = {u"遊んだゲーム",
                                                                          u"勝ち",
                                                                          u"負け",
                                                                          u"再開できるゲーム",
                                                                          u"勝率",
                                                                          u"現在の連勝",
                                                                          u"最長の連勝",
                                                                          u"最短の勝ちタイム",
                                                                          u"最少手数での勝ち",
                                                                          u"戻す・ヒントなしの勝ち",
                                                                          u"今日の配り方を遊んだ日",
                                                                          u"今日の配り方で勝った日",
                                                                          u"今日の配り方の連勝日数"};
    return QString::fromUtf16(Captions[figure]);
}

void TStatsWindow::ShowFigure(TFigure figure, const QString& text)
{
    Values[figure]->setText(text);
    // A screen reader reads a value as the player sees it, with its caption
    // beside it (「遊んだゲーム 4」): named by the caption alone, the figure
    // would be left to a description that many readers skip. The name follows
    // the figure, and changing it tells the reader.
    Values[figure]->setAccessibleName(CaptionOf(figure) + QLatin1Char(' ') + text);
}

void TStatsWindow::ShowGames()
{
    List->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(Games.size()));
    for (const TGameSummary& game : Games) {
        auto* row = new QTreeWidgetItem;
        row->setText(Started, game.StartedAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")));
        row->setText(Dealt, DealtLabel(game));
        row->setText(Result, ResultText(game));
        row->setText(Time, TimeText(game.Seconds));
        row->setText(Moves, QString::number(game.Moves));
        row->setTextAlignment(Time, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(Moves, Qt::AlignRight | Qt::AlignVCenter);
        rows.append(row);
    }
    List->addTopLevelItems(rows);
    if (!rows.isEmpty()) {
        List->setCurrentItem(rows.front());
        List->scrollToTop();
    }
    SelectionChanged();
    List->updateGeometry(); // its room for ten rows follows their height
}

const TGameSummary* TStatsWindow::Selected() const
{
    const QList<QTreeWidgetItem*> selected = List->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = List->indexOfTopLevelItem(selected.front());
    return row >= 0 && row < static_cast<int>(Games.size()) ? &Games[static_cast<std::size_t>(row)] : nullptr;
}

void TStatsWindow::SelectionChanged()
{
    const bool chosen = Selected() != nullptr;
    PlayButton->setEnabled(chosen);
    JudgeButton->setEnabled(chosen);
    // A verdict speaks of the game it was asked for, no other.
    ShowVerdict(QString());
}

void TStatsWindow::PlayAgain()
{
    const TGameSummary* selected = Selected();
    if (selected == nullptr)
        return;
    // The window closes before the deal, and the deal may take the window
    // down with it: nothing of the window is used after it.
    const TGameSummary game = *selected;
    const std::function<void(const TGameSummary&)> play = Access.PlayAgain;
    accept();
    if (play)
        play(game);
}

void TStatsWindow::Judge()
{
    const TGameSummary* selected = Selected();
    if (selected == nullptr || !Access.Judge)
        return;
    QString verdict;
    {
        const TWaitCursor wait;
        verdict = Access.Judge(*selected);
    }
    ShowVerdict(verdict);
}

void TStatsWindow::ShowVerdict(const QString& text)
{
    Verdict->setText(text);
    Verdict->setAccessibleDescription(text);
    Verdict->setVisible(!text.isEmpty());
}

void TStatsWindow::AskToClear()
{
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("成績を消去"),
                                QStringLiteral("成績をすべて消去しますか？"), QMessageBox::NoButton, this);
    box->setInformativeText(QStringLiteral("今までの記録は、消去する前に別のファイルに写して残します。"));
    QPushButton* clear = box->addButton(QStringLiteral("消去する"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, clear] {
        if (box->clickedButton() == clear)
            Clear();
    });
    box->open();
}

void TStatsWindow::Clear()
{
    if (!Access.Clear)
        return;
    // When the record could not be cleared, the record has said why.
    if (const std::optional<QString> kept = Access.Clear()) {
        auto* box =
            new QMessageBox(QMessageBox::Information, QStringLiteral("成績を消去"),
                            QStringLiteral("成績を消去しました。今までの記録は次のファイルに残してあります。\n%1")
                                .arg(QDir::toNativeSeparators(*kept)),
                            QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    Refresh();
}
