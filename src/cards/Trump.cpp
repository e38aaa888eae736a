#include "Trump.h"

void TTrump::CreateCards(QWidget* form)
{
    for (int i = 0; i < SlotCount; ++i) {
        if (Cards[i] == nullptr)
            Cards[i] = new TCard(form); // owned by form, Qt's parent/child ownership
        Cards[i]->move(12 * i, 8 * i);
        Cards[i]->SetTag(i);
    }
    ResetIdentities();
}

void TTrump::SetMouseEvents(TCard::TButtonHandler down, TCard::TButtonHandler up, TCard::TMoveHandler move)
{
    for (TCard* card : Cards) {
        card->OnMouseDown = down;
        card->OnMouseUp = up;
        card->OnMouseMove = move;
    }
}

void TTrump::HideAll()
{
    for (TCard* card : Cards)
        card->hide();
}

void TTrump::FaceChanged(int slot)
{
    TCard* card = Cards[slot];
    if (card == nullptr)
        return;
    card->Suit = Suit(slot);
    card->Rank = Rank(slot);
    card->DrawFace();
    // A screen reader names the card the player sees, wherever its identity moves.
    card->setAccessibleName(CardName(card->Suit, card->Rank));
}
