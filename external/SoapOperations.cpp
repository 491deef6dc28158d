// SoapOperations.cpp: the eight operations of the wall-control web service.
// Each window operation becomes one device command through the device link;
// the scene operations call or save a scene; the signal list names the wall
// input ports. Answers carry no result from the processor, but a command
// that could not be sent (no link, the processor gone or silent) is not
// reported as done: "result" is -1, and a scene call answers with a fault.
// The processor's own refusal of a command is not reported, except for the
// scene call: its "CALL" answered with the error reply is a fault too, on
// either firmware (the window list read after it decides nothing).
// Each command waits for its turn on the device link no longer than its
// request's deadline (SoapLinkTurns.h); later, it is answered "503".
//
// Texts and numbers go out as received; a missing text is an empty one. Only
// a request that would put another frame, field or data block on the wire
// (a text holding a separator, a scene group whose letter is one) is
// answered with a SOAP fault and sends nothing.
#include "soapH.h"  // generated; brings the gSOAP runtime and Winsock first

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "external/SoapLinkTurns.h"
#include "external/SoapRequestText.h"
#include "link/CommunicateManagerScene.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

using namespace soapservice;

namespace {

// Frames of the service carry no address (frame type 1, the placeholder).
constexpr int kFrameType = 1;

int Refuse(struct soap* soap, const std::string& why)
{
    return soap_sender_fault(soap, soap_strdup(soap, why.c_str()), nullptr);
}

// A fault for the first text that may not travel as a frame field; SOAP_OK
// when all may.
int CheckFields(struct soap* soap, std::initializer_list<std::pair<const char*, const char*>> fields)
{
    for (const auto& [name, text] : fields)
        if (const char* why = CheckFrameField(text))
            return Refuse(soap, std::string(name) + " " + why);
    return SOAP_OK;
}

int CheckGroup(struct soap* soap, int group)
{
    if (const char* why = CheckSceneGroup(group))
        return Refuse(soap, std::string("wallID's letter ") + why);
    return SOAP_OK;
}

// A text child as it goes out: a missing one is empty.
const char* Text(const char* text)
{
    return text ? text : "";
}

// The answer's "result" for a command that could not be sent: no link, or
// the exchange failed (the processor answered nothing usable).
constexpr int kCommandFailed = -1;

// The runtime status for a request whose turn on the link came after its
// deadline: the runtime answers it "503 Service Unavailable".
constexpr int kLinkTooLate = 503;

// Sends the command word with the text in the request's turn on the link.
int SendText(struct soap* soap, const char* word, char (&text)[kCommandTextSize], int& result)
{
    CSoapLinkTurn turn(soap);
    if (!turn.Held())
        return kLinkTooLate;
    int sent = GetSceneCommandSet()->SendCommandWithText(word, text, 1, kFrameType, CCommunicateCore::kConnectAddress);
    result = sent == CCommunicateCore::kFailure ? kCommandFailed : 0;
    return SOAP_OK;
}

// "OPEN" and "MOVE": window, source, 0, then the rectangle as received.
int PlaceWindow(struct soap* soap, const char* word, int left, int top, int right, int bottom, const char* sourceID,
                const char* Winid, int& result)
{
    result = 0;
    if (int fault = CheckFields(soap, {{"Winid", Winid}, {"sourceID", sourceID}}))
        return fault;
    char text[kCommandTextSize];
    if (!FormatCommandText(text, "%s,%s,%d,%d,%d,%d,%d", Text(Winid), Text(sourceID), 0, left, top, right, bottom))
        return Refuse(soap, "the command text is too long");
    return SendText(soap, word, text, result);
}

} // namespace

int ns__moveWindow(struct soap* soap, int left, int top, int right, int bottom, char* sourceID, char* Winid,
                   int& result)
{
    return PlaceWindow(soap, "MOVE", left, top, right, bottom, sourceID, Winid, result);
}

int ns__openWindow(struct soap* soap, int left, int top, int right, int bottom, char* sourceID, char* Winid,
                   int& result)
{
    return PlaceWindow(soap, "OPEN", left, top, right, bottom, sourceID, Winid, result);
}

int ns__shutWindow(struct soap* soap, char* Winid, int& result)
{
    result = 0;
    if (int fault = CheckFields(soap, {{"Winid", Winid}}))
        return fault;
    char text[kCommandTextSize];
    if (!FormatCommandText(text, "%s", Text(Winid)))
        return Refuse(soap, "the command text is too long");
    return SendText(soap, "SHUT", text, result);
}

int ns__MoveWindowLVL(struct soap* soap, char* Winid, int z, int& result)
{
    result = 0;
    if (int fault = CheckFields(soap, {{"Winid", Winid}}))
        return fault;
    char text[kCommandTextSize];
    if (!FormatCommandText(text, "%s,%d", Text(Winid), z))
        return Refuse(soap, "the command text is too long");
    return SendText(soap, "MOVZ", text, result);
}

int ns__MoveWindowSignl(struct soap* soap, char* Winid, char* signlID, int& result)
{
    result = 0;
    if (int fault = CheckFields(soap, {{"Winid", Winid}, {"signlID", signlID}}))
        return fault;
    char text[kCommandTextSize];
    if (!FormatCommandText(text, "%s,%s", Text(Winid), Text(signlID)))
        return Refuse(soap, "the command text is too long");
    return SendText(soap, "MOVS", text, result);
}

int ns__callscene(struct soap* soap, int iSceneID, int wallID, struct ns__callsceneResponse& response)
{
    response.buf_out.__size = 0;
    response.buf_out.item = nullptr;
    if (int fault = CheckGroup(soap, wallID))
        return fault;
    CSoapLinkTurn turn(soap);
    if (!turn.Held())
        return kLinkTooLate;
    int* windows = nullptr;
    int count = 0;
    bool called = false;
    GetSceneCommandSet()->CallSceneReadNames(CCommunicateCore::kConnectAddress, kFrameType, iSceneID, windows, count,
                                             1, 0, wallID, 0, &called);
    delete[] windows;  // the answer carries no windows
    // Its answer has no result to say so: a scene the processor did not take
    // is a fault. Whether it was called is the "CALL" answer's to say, not
    // the window list's read afterwards (on paged firmware a separate
    // exchange, which may fail after the scene is up, or succeed after the
    // call was refused).
    if (!called)
        return soap_receiver_fault(soap, "the scene could not be called on the processor", nullptr);
    return SOAP_OK;
}

int ns__savescene(struct soap* soap, int iSceneID, int wallID, int& result)
{
    result = 0;
    if (int fault = CheckGroup(soap, wallID))
        return fault;
    CSoapLinkTurn turn(soap);
    if (!turn.Held())
        return kLinkTooLate;
    // -1: the link failed (the processor's refusal is 0x10001).
    if (GetSceneCommandSet()->SaveSceneNumber(CCommunicateCore::kConnectAddress, kFrameType, iSceneID, wallID) == -1)
        result = kCommandFailed;
    return SOAP_OK;
}

int ns__getSignls(struct soap* soap, char*& signlList)
{
    // Each read holds the input manager's lock; a port that left the list
    // while a read-out rebuilt it (index out of range) is skipped. The
    // answer is sized from the list, however many ports it holds.
    CInputManager* inputs = GetInputManager();
    std::string list;
    int count = inputs->GetCount();
    for (int i = 0; i < count; ++i) {
        int number = inputs->GetPortNumber(i);
        std::string id = SignalIdText(number, inputs->GetPortLevel(i), inputs->GetSubPortIndex(i),
                                      inputs->GetSubSubPortIndex(i));
        if (number == -1 || id.empty())
            continue;
        if (!list.empty())
            list += ',';
        list += id;
    }
    signlList = static_cast<char*>(soap_malloc(soap, list.size() + 1));
    if (!signlList)
        return soap->error;
    std::memcpy(signlList, list.c_str(), list.size() + 1);
    OutputDebugStringA("ns_getSignls");
    return SOAP_OK;
}
