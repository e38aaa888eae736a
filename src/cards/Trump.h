#pragma once
// The deck on screen: the 52 card widgets, one per slot, kept in step with the
// deck's identities. Shuffling and dealing never move widgets; they exchange
// identities between slots and the widgets redraw their faces.

#include "Card.h"
#include "Deck.h"

#include <array>

class TTrump : public TDeck
{
public:
    // The card widget in each slot; empty until CreateCards.
    std::array<TCard*, SlotCount> Cards{};

    // Creates the missing cards on form, fans them diagonally (slot i at
    // 12 i, 8 i), tags them with their slot and gives them the sorted order.
    void CreateCards(QWidget* form);

    void SetMouseEvents(TCard::TButtonHandler down, TCard::TButtonHandler up, TCard::TMoveHandler move);

    // Hides every card, slot 0 first.
    void HideAll();

protected:
    void FaceChanged(int slot) override;
};
