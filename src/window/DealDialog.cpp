#include "DealDialog.h"

#include "CommandLine.h"
#include "Deck.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
const QString Title = QStringLiteral("番号を指定して配る");
const QString Caption = QStringLiteral("配り方の番号（%1〜%2）").arg(FirstDealNumber).arg(LastDealNumber);
const QString NoDeal = QStringLiteral("%1から%2までの数字を入れてください。").arg(FirstDealNumber).arg(LastDealNumber);
} // namespace

TDealDialog::TDealDialog(std::optional<qint64> current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Title);

    auto* caption = new QLabel(Caption, this);
    Entry = new QLineEdit(this);
    caption->setBuddy(Entry);
    Entry->setAccessibleName(Caption);
    // The deck's own number, selected: typing replaces it, 「配る」 deals it again.
    if (current) {
        Entry->setText(QString::number(*current));
        Entry->selectAll();
    }
    // The word under the field is one sentence, and it stays on one line: a
    // Japanese line may break between any two characters, and a label that
    // wraps breaks it in the middle of a word (「入れ／てください」). Its room is
    // kept while it is hidden, so the dialog is as wide as the sentence at
    // whatever font and scale from the moment it opens, and neither widens nor
    // moves its buttons under the pointer when the word appears.
    ProblemLabel = new QLabel(NoDeal, this);
    QSizePolicy keepRoom = ProblemLabel->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    ProblemLabel->setSizePolicy(keepRoom);
    ProblemLabel->hide();
    // Once the player types again, the word about the last try is out of date.
    connect(Entry, &QLineEdit::textEdited, this, [this] { SayProblem(false); });

    auto* buttons = new QDialogButtonBox(this);
    Deal = buttons->addButton(QStringLiteral("配る"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    Deal->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TDealDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDealDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(Entry);
    layout->addWidget(ProblemLabel);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Entry->setFocus();
}

std::optional<qint64> TDealDialog::ParseDealNumber(const QString& text)
{
    // Full-width digits and the ideographic space become their plain forms.
    return ReadDealNumber(text.normalized(QString::NormalizationForm_KC).trimmed());
}

QString TDealDialog::Problem() const
{
    return ProblemLabel->isHidden() ? QString() : ProblemLabel->text();
}

void TDealDialog::accept()
{
    Chosen = ParseDealNumber(Entry->text());
    if (!Chosen) {
        SayProblem(true);
        Entry->setFocus();
        Entry->selectAll();
        return;
    }
    QDialog::accept();
}

void TDealDialog::SayProblem(bool shown)
{
    ProblemLabel->setVisible(shown);
    // A screen reader hears it with the field.
    Entry->setAccessibleDescription(shown ? NoDeal : QString());
}
