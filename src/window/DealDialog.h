#pragma once
// The dialog of 「番号を指定して配る…」 (Ctrl+D): the player types the number of
// a deal (one written down, or shared by a friend) and 「配る」 deals it. A
// number that is no deal's keeps the dialog open and says what it takes under
// the field. The dialog deals nothing itself: it is accepted with a good
// number, which the window then deals.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TDealDialog : public QDialog
{
    Q_OBJECT
public:
    // current: the number of the deck as it lies, offered to be dealt again.
    explicit TDealDialog(std::optional<qint64> current, QWidget* parent = nullptr);

    // A deal's number as the player may type it: digits, full-width ones too,
    // with spaces around them; nothing when it is no deal's number.
    static std::optional<qint64> ParseDealNumber(const QString& text);

    // The number accepted with 「配る」; nothing before.
    std::optional<qint64> Number() const { return Chosen; }

    QLineEdit* Field() const { return Entry; }
    // The word under the field; empty while there is nothing to say.
    QString Problem() const;
    QPushButton* DealButton() const { return Deal; }

    // 「配る」: accepted only with a deal's number.
    void accept() override;

private:
    // Shows the word under the field that the number is no deal's, or hides it.
    void SayProblem(bool shown);

    QLineEdit* Entry = nullptr;
    QLabel* ProblemLabel = nullptr;
    QPushButton* Deal = nullptr;
    std::optional<qint64> Chosen;
};
