// CardAbout.cpp: the text-layer exchange of the card queries.
#include "link/CardAbout.h"

namespace cardabout {

int CardTypeNumber(const std::map<int, int>& types, int kind)
{
    auto it = types.find(kind);
    return it == types.end() ? 0 : it->second;
}

boost::optional<std::vector<uint32_t>> Query(const char* word, int typeNumber)
{
    return CCommandHandleToUI::Instance().ReadValuesUnsigned("", word, {std::to_string(typeNumber)}, false);
}

} // namespace cardabout
