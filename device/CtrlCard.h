// CtrlCard.h: CCtrlCard, the card inventory — which card sits in which slot
// of the chassis, kept in seven lists by card type, each sorted by card
// number; read once per connection ("GBMG", then "RSMG" per slot).
#pragma once

#include "device/CardModels.h"
#include "platform/core/Array.h"
#include "platform/core/Object.h"

#include <mutex>

class CCtrlCard : public CObject {
    DECLARE_DYNAMIC(CCtrlCard)
public:
    CCtrlCard();
    ~CCtrlCard() override;

    // Reads the inventory; false when "GBMG" fails or reports no slots (all
    // lists empty) or an "RSMG" fails (the slots before it stay, unsorted).
    bool Refresh();

    int GetSystemCardCount();
    int GetInputCardCount();
    int GetOutputCardCount();
    int GetErrorCardCount();
    // A copy of record i of the list; three zeros out of range.
    _BSAECARDINFO GetSystemCard(int i);
    _BSAECARDINFO GetInputCard(int i);
    _BSAECARDINFO GetOutputCard(int i);
    _BSAECARDINFO GetPreviewCard(int i);
    _BSAECARDINFO Get3DSyncCard(int i);
    _BSAECARDINFO GetAudioCard(int i);
    _BSAECARDINFO GetErrorCard(int i);

    // Appends a card to the list of its type; other types are dropped.
    // False when dropped.
    bool AddCard(const _BSAECARDINFO& card);
    // Sorts every list by card number.
    void SortLists();
    void RemoveAllCards();

private:
    using CardList = CArray<_BSAECARDINFO, const _BSAECARDINFO&>;
    // The list of a card type; null for a type that has none.
    CardList* ListOf(int type);
    _BSAECARDINFO Get(CardList& list, int i);
    int Count(CardList& list);

    std::recursive_mutex m_lock;  // Refresh runs on the stage thread, readers elsewhere
    CardList m_systemCards;
    CardList m_inputCards;
    CardList m_outputCards;
    CardList m_previewCards;
    CardList m_3dSyncCards;
    CardList m_audioCards;
    CardList m_errorCards;
};

// The inventory's card types add nothing of their own.
class CInputCard : public CCtrlCard {
    DECLARE_DYNAMIC(CInputCard)
};

class COutputCard : public CCtrlCard {
    DECLARE_DYNAMIC(COutputCard)
};
