// CommandOnlySet.h: CCommandOnlySet, text-layer set commands that only have
// to be acknowledged.
#pragma once

#include "link/ManagerFactory.h"

#include <string>
#include <vector>

class CCommandOnlySet : public ManagerFactory<CCommandOnlySet> {
public:
    virtual ~CCommandOnlySet() = default;

    // True exactly when the device answered "RTOK" (a reply with data is false).
    bool SetValues(std::vector<std::string> args, std::string word, std::string address);
};
