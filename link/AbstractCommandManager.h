// AbstractCommandManager.h: CAbstractCommandManager, the text command layer —
// a frame built from plain texts, sent with SendRawString of the
// communication manager, and its reply sorted into one of six classes
// (devicelink::TextReplyClass). Every text-layer command is the pair
// SendCommand, then ClassifyReply with the same word.
#pragma once

#include "link/ManagerFactory.h"
#include "link/TextCommandFrames.h"

#include <boost/tuple/tuple.hpp>

#include <map>
#include <string>
#include <vector>

class CAbstractCommandManager : public ManagerFactory<CAbstractCommandManager> {
public:
    // ok (a non-empty reply came back), the address sent, the reply's pieces.
    using SendResult = boost::tuple<bool, std::string, std::vector<std::string>>;
    // The reply class and, for class 0, the data fields.
    using ClassifiedReply = boost::tuple<int, std::vector<std::string>>;
    using ReplyTexts = std::map<std::string, std::string>;

    CAbstractCommandManager();  // fills the reply texts
    virtual ~CAbstractCommandManager();

    // Fixed GBK texts the colour-parameter dialog builds its messages from:
    // the entry of the word it sent, then "SUCCESS" or "FAIL".
    virtual void InitReplyTexts(ReplyTexts& texts);

    SendResult SendCommand(std::vector<std::string> args, const std::string& word, std::string address);
    // Trims the data fields of "result" in place.
    ClassifiedReply ClassifyReply(SendResult& result, std::string word, bool relaxed);

    ReplyTexts GetReplyTexts() const { return m_replyTexts; }

private:
    ReplyTexts m_replyTexts;
};
