// AbstractCommandManager.cpp: the text command layer over SendRawString.
#include "link/AbstractCommandManager.h"

#include "link/CommunicateManagerCore.h"

// Runs one text exchange in two steps. SendCommand builds the frame, sends it through the
// communication manager and splits the returned bytes into pieces; ClassifyReply takes that result
// with the same word and passes data fields on only for the data class. The reply texts are filled
// once, at construction, and play no part in an exchange.
CAbstractCommandManager::CAbstractCommandManager()
{
    // Virtual, but called during construction: an override in a derived class would not run here.
    InitReplyTexts(m_replyTexts);
}

CAbstractCommandManager::~CAbstractCommandManager() = default;

void CAbstractCommandManager::InitReplyTexts(ReplyTexts& texts)
{
    // GBK (code page 936) bytes: these texts are not language-file entries.
    texts["SUCCESS"] = "\xB3\xC9\xB9\xA6!";                        // 成功!
    texts["FAIL"] = "\xCA\xA7\xB0\xDC!";                           // 失败!
    texts["GFNS,816"] = "\xC9\xAB\xB2\xEE\xB5\xF7\xCA\xD4";        // 色差调试
    texts["WCMS"] = "\xCA\xB9\xC4\xDC\xD1\xD5\xC9\xAB\xB2\xCE\xCA\xFD\xC9\xE8\xD6\xC3";  // 使能颜色参数设置
    texts["NETWORK_ERROR"] = "\xCD\xF8\xC2\xE7\xB4\xED\xCE\xF3!";  // 网络错误!
    texts["WSTN"] = "\xC9\xE8\xD6\xC3\xB1\xA5\xBA\xCD\xB6\xC8";    // 设置饱和度
    texts["WHUE"] = "\xC9\xE8\xD6\xC3\xC9\xAB\xB5\xF7";            // 设置色调
    texts["WCTP"] = "\xC9\xE8\xD6\xC3\xC9\xAB\xB5\xF7";            // 设置色调
}

CAbstractCommandManager::SendResult CAbstractCommandManager::SendCommand(std::vector<std::string> args,
                                                                         const std::string& word,
                                                                         std::string address)
{
    std::string frame = devicelink::BuildTextFrame(args, word, address);
    std::vector<char> reply = GetCommunicateCore()->SendRawString(frame.data(), static_cast<int>(frame.size()));
    // An empty reply is the one failure noticed here; ClassifyReply gets it as the false flag.
    if (reply.empty())
        return SendResult(false, address, {});
    return SendResult(true, address, devicelink::SplitReply(std::string_view(reply.data(), reply.size())));
}

CAbstractCommandManager::ClassifiedReply CAbstractCommandManager::ClassifyReply(SendResult& result, std::string word,
                                                                                bool relaxed)
{
    // A reference into the caller's result, so changes made while classifying are in the copy
    // returned below.
    std::vector<std::string>& pieces = result.get<2>();
    int replyClass = devicelink::ClassifyPieces(result.get<0>(), pieces, word, relaxed);
    if (replyClass != devicelink::kReplyData)
        return ClassifiedReply(replyClass, {});
    return ClassifiedReply(replyClass, pieces);
}
