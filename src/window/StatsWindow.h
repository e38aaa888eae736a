#pragma once
// The statistics window (「成績…», Ctrl+I): the player's figures over every game
// in the record, the games played newest first beside the record in a picture
// (TGamesChart), and what can be done with one
// of them: deal it again (「この配り方で遊ぶ」), ask whether its deal can be won
// (「この配り方は揃えられますか」). 「成績を消去」 clears the record once the player
// agrees, a copy of it kept aside. It reads and changes the record only through
// the access the window gives it, and knows nothing of the table or the solver.

#include "Statistics.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QFormLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class TGamesChart;

class TStatsWindow : public QDialog
{
    Q_OBJECT
public:
    struct TAccess {
        // Every game with a move, newest first; nothing when the record cannot
        // be read (the window then shows no figures; the record has said why).
        std::function<std::optional<std::vector<TGameSummary>>()> Games;
        // Clears the record, a copy kept aside first: the copy's path, or
        // nothing when it could not be done (the record has said why).
        std::function<std::optional<QString>()> Clear;
        // Deals this game's deal again as a new game; the window has closed.
        std::function<void(const TGameSummary&)> PlayAgain;
        // What the solver says of this game's deal: from its start, and from
        // where the table stands when it is the game being played.
        std::function<QString(const TGameSummary&)> Judge;
        // Merges another machine's record or export, chosen by the player:
        // what it did in words, or nothing when the player chose no file.
        std::function<std::optional<QString>()> Import;
        // Opens the review of this game (「振り返り」); the window stays open.
        std::function<void(const TGameSummary&)> Review;
    };

    TStatsWindow(TAccess access, QWidget* parent = nullptr);

    // Reads the record again: the figures, the list, the newest game selected,
    // and the picture.
    void Refresh();

private:
    // The figures, one row each, in the order they are shown.
    enum TFigure {
        Played,
        Won,
        Lost,
        Open,
        Share,
        CurrentStreak,
        LongestStreak,
        ShortestWin,
        FewestMoves,
        WithoutHelp,
        // Today's deals: the days one was played, the days it was won, and
        // the run of days won up to today.
        TodayPlayed,
        TodayWon,
        TodayRun,
        FigureCount
    };

    static QString CaptionOf(TFigure figure);
    void ShowFigures(const std::optional<TFigures>& figures);
    void ShowFigure(TFigure figure, const QString& text);
    void ShowGames();
    // The game of the selected row, if a row is selected.
    const TGameSummary* Selected() const;
    void SelectionChanged();
    void PlayAgain();
    void Judge();
    // 「振り返る」: the review of the selected game.
    void Review();
    void ShowVerdict(const QString& text);
    // Asks first; the record is cleared only once the player agrees.
    void AskToClear();
    // 「取り込む…」: another machine's games merged in, the figures read again.
    void Import();
    void Clear();

    TAccess Access;
    std::vector<TGameSummary> Games; // as listed, newest first
    std::array<QLabel*, FigureCount> Values{};
    QFormLayout* OpenRow = nullptr; // the form that holds the open games' row
    QLabel* Unreadable = nullptr;
    QTreeWidget* List = nullptr;
    TGamesChart* Chart = nullptr;
    QLabel* Verdict = nullptr;
    QPushButton* PlayButton = nullptr;
    QPushButton* JudgeButton = nullptr;
    QPushButton* ReviewButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* ImportButton = nullptr;
};
