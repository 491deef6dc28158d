// CommandSupportFunction.h: CCommandSupportFunction, feature probes — does
// one port or output support a numbered feature ("GFNS")?
#pragma once

#include "link/ManagerFactory.h"

#include <string>

class CCommandSupportFunction : public ManagerFactory<CCommandSupportFunction> {
public:
    virtual ~CCommandSupportFunction() = default;

    // Sends "word" with the one argument "feature" to the address; true
    // exactly when the reply is class 4 (the device repeats the address,
    // then "GFNS", and answers 1 or 2).
    virtual bool IsSupported(std::string word, std::string feature, std::string address);
    // IsSupported with the word "GFNS".
    virtual bool IsFeatureSupported(std::string feature, std::string address);
};
