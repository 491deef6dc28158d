// WallService.h: the definition of the wall-control web service. This is not
// a C++ header for the program: the gSOAP code generator (soapcpp2) reads it
// at build time and writes the message layer (envelopes, dispatch, typed
// readers and writers), the namespace table and the WSDL file "ns.wsdl".
//
// Document/literal: each request body holds one element qualified by the
// service's namespace; its children are unqualified. Windows are named as
// the device names them ("2A": window 2 of wall A); source ids are "5",
// "3.1" or "3.1.2".

//gsoap ns service name: ns
//gsoap ns service style: document
//gsoap ns service encoding: literal
//gsoap ns service namespace: http://tempuri.org/ns.xsd
//gsoap ns service location: http://localhost:8087
//gsoap ns schema namespace: http://tempuri.org/ns.xsd
//gsoap ns schema elementForm: unqualified
//gsoap ns schema attributeForm: unqualified

// One window of a scene.
class ns__WIN {
public:
    char* winID;
    char* sourceID;
    int left;
    int top;
    int right;
    int bottom;
    int lvl;
};

// A list of windows: zero or more "item" elements.
class WinResponse {
public:
    int __size;
    ns__WIN** item;
};

// The answer of a scene call.
struct ns__callsceneResponse {
    WinResponse buf_out;
};

// Opens, moves and resizes, shuts, layers and re-sources a window.
int ns__moveWindow(int left, int top, int right, int bottom, char* sourceID, char* Winid, int& result);
int ns__openWindow(int left, int top, int right, int bottom, char* sourceID, char* Winid, int& result);
int ns__shutWindow(char* Winid, int& result);
int ns__MoveWindowLVL(char* Winid, int z, int& result);
int ns__MoveWindowSignl(char* Winid, char* signlID, int& result);
// Calls and saves a scene of a wall (0 to 5) or of the matrix (20).
int ns__callscene(int iSceneID, int wallID, struct ns__callsceneResponse& response);
int ns__savescene(int iSceneID, int wallID, int& result);
// The ids of the wall input ports, separated by ",".
int ns__getSignls(char*& signlList);
