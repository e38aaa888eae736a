#pragma once
// A table of its own with a deck of its own, dealt from a deck order and in
// play, that shows nothing: to look at a deal that is not on the screen, or to
// play a kept game through the rules again without touching the one played.

#include "Deck.h"
#include "Table.h"
#include "TableView.h"

#include <array>

class TDealtTable
{
public:
    // The deck's slot i carries order[i] before the deal, as the table's own
    // deck would for 「ゲーム開始」.
    explicit TDealtTable(const std::array<TIdentity, SlotCount>& order) : Table(Nowhere)
    {
        Deck.ResetIdentities();
        Deck.Arrange(order);
        Table.InitLayout();
        Table.SetTrump(&Deck);
        Table.DealAndPlay();
    }
    TDealtTable(const TDealtTable&) = delete;
    TDealtTable& operator=(const TDealtTable&) = delete;

    TDeck Deck;
    TNoView Nowhere;
    TTable Table; // plays Deck, shows itself to Nowhere
};
