// CtrlCard.cpp: the card inventory's lists.
#include "device/CtrlCard.h"

#include <algorithm>

// Keeps card records in seven arrays, one per card type, behind a single recursive lock. AddCard
// routes a record to its array through ListOf, SortLists orders the arrays by card number, and the
// getters hand out copies, so callers hold no reference into a list that may be emptied. A refill
// goes RemoveAllCards, AddCard for each card, then SortLists; until that last step the records
// stand in the order they were added.
IMPLEMENT_DYNAMIC(CCtrlCard, CObject)
IMPLEMENT_DYNAMIC(CInputCard, CCtrlCard)
IMPLEMENT_DYNAMIC(COutputCard, CCtrlCard)

CCtrlCard::CCtrlCard() = default;

CCtrlCard::~CCtrlCard() { RemoveAllCards(); }

CCtrlCard::CardList* CCtrlCard::ListOf(int type)
{
    // Takes no lock itself: the returned pointer leads to a member array, so the caller must hold
    // m_lock while using it, as AddCard does.
    switch (type) {
    case kCardTypeSystem: return &m_systemCards;
    case kCardTypeInput: return &m_inputCards;
    case kCardTypeOutput: return &m_outputCards;
    case kCardTypePreview: return &m_previewCards;
    case kCardType3dSync: return &m_3dSyncCards;
    case kCardTypeAudio: return &m_audioCards;
    case kCardTypeError: return &m_errorCards;
    default: return nullptr;
    }
}

bool CCtrlCard::AddCard(const _BSAECARDINFO& card)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    CardList* list = ListOf(card.type);
    if (!list)
        return false;
    list->Add(card);
    return true;
}

void CCtrlCard::SortLists()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (CardList* list : {&m_systemCards, &m_inputCards, &m_outputCards, &m_previewCards, &m_3dSyncCards,
                           &m_audioCards, &m_errorCards}) {
        _BSAECARDINFO* first = list->GetData();
        // Stable, so cards with equal numbers keep the order they were added in: numbers 2, 1, 1
        // from slots 1, 2, 3 end up as slots 2, 3, 1. An empty list gives an empty range and is
        // left alone.
        std::stable_sort(first, first + list->GetSize(),
                         [](const _BSAECARDINFO& a, const _BSAECARDINFO& b) { return a.number < b.number; });
    }
}

void CCtrlCard::RemoveAllCards()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (CardList* list : {&m_inputCards, &m_systemCards, &m_outputCards, &m_previewCards, &m_3dSyncCards,
                           &m_audioCards, &m_errorCards})
        list->RemoveAll();
}

_BSAECARDINFO CCtrlCard::Get(CardList& list, int i)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Checked under the same lock as the copy, so the list cannot shrink between the two. An index
    // taken from an earlier count may be out of range by now.
    if (i < 0 || i >= list.GetSize())
        return _BSAECARDINFO{};
    return list[i];
}

int CCtrlCard::Count(CardList& list)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<int>(list.GetSize());
}

int CCtrlCard::GetSystemCardCount() { return Count(m_systemCards); }
int CCtrlCard::GetInputCardCount() { return Count(m_inputCards); }
int CCtrlCard::GetOutputCardCount() { return Count(m_outputCards); }
int CCtrlCard::GetErrorCardCount() { return Count(m_errorCards); }

_BSAECARDINFO CCtrlCard::GetSystemCard(int i) { return Get(m_systemCards, i); }
_BSAECARDINFO CCtrlCard::GetInputCard(int i) { return Get(m_inputCards, i); }
_BSAECARDINFO CCtrlCard::GetOutputCard(int i) { return Get(m_outputCards, i); }
_BSAECARDINFO CCtrlCard::GetPreviewCard(int i) { return Get(m_previewCards, i); }
_BSAECARDINFO CCtrlCard::Get3DSyncCard(int i) { return Get(m_3dSyncCards, i); }
_BSAECARDINFO CCtrlCard::GetAudioCard(int i) { return Get(m_audioCards, i); }
_BSAECARDINFO CCtrlCard::GetErrorCard(int i) { return Get(m_errorCards, i); }
