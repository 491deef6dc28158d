// CardAbout.h: the card queries of the device information list —
// CCommandHandleToUI::CCardAbout, which asks the processor for the numbers
// of the cards of one kind ("GBDN") and for a ready mask ("GRDY") through
// the text command layer, and its two singletons, the 3D-sync cards
// (C3DSynCard) and the audio cards (CAudioCard).
#pragma once

#include "link/CommandHandleToUI.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cardabout {
// The card type number the queries send for a card kind (1 to 6); 0 for
// any other kind.
int CardTypeNumber(const std::map<int, int>& types, int kind);
// "word" with the type number as its one argument, no address: the reply
// values as integers, or none.
boost::optional<std::vector<uint32_t>> Query(const char* word, int typeNumber);
} // namespace cardabout

template <class TCard>
class CCommandHandleToUI::CCardAbout : public ManagerFactory<TCard> {
public:
    CCardAbout() : m_cardTypes{{1, 1}, {2, 2}, {3, 6}, {4, 5}, {5, 4}, {6, 16}} {}
    virtual ~CCardAbout() = default;

    // "GBDN" for the kind: the numbers of its cards (the reply values after
    // the first two); empty when the read fails or carries no number.
    virtual void ReadCardNumbers(std::vector<int>& numbers, int kind)
    {
        numbers.clear();
        auto values = cardabout::Query("GBDN", cardabout::CardTypeNumber(m_cardTypes, kind));
        if (!values || values->size() <= 2)
            return;
        for (size_t i = 2; i < values->size(); ++i)
            numbers.push_back(static_cast<int>((*values)[i]));
    }

    // "GRDY" for the kind: the first reply value as a 16-bit mask, 0 when
    // the read fails or the reply is empty.
    virtual uint16_t ReadReadyMask(int kind)
    {
        auto values = cardabout::Query("GRDY", cardabout::CardTypeNumber(m_cardTypes, kind));
        return values && !values->empty() ? static_cast<uint16_t>((*values)[0]) : 0;
    }

    // The numbers of the cards this singleton is about.
    virtual void ReadOwnCardNumbers(std::vector<int>& numbers) = 0;

protected:
    std::map<int, int> m_cardTypes;  // card kind -> card type number sent
};

class CCommandHandleToUI::C3DSynCard : public CCommandHandleToUI::CCardAbout<CCommandHandleToUI::C3DSynCard> {
public:
    ~C3DSynCard() override = default;
    void ReadOwnCardNumbers(std::vector<int>& numbers) override { ReadCardNumbers(numbers, 3); }
};

class CCommandHandleToUI::CAudioCard : public CCommandHandleToUI::CCardAbout<CCommandHandleToUI::CAudioCard> {
public:
    ~CAudioCard() override = default;
    void ReadOwnCardNumbers(std::vector<int>& numbers) override { ReadCardNumbers(numbers, 5); }
};
