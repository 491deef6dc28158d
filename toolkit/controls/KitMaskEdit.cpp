// KitMaskEdit.cpp: the replaceable beep and the case conversion of the
// masked field.
#include "toolkit/controls/KitMaskEdit.h"

namespace {
KitMessageBeepProc g_beepProc = ::MessageBeep;
}

KitMessageBeepProc KitSetMessageBeepProc(KitMessageBeepProc proc)
{
    KitMessageBeepProc previous = g_beepProc;
    g_beepProc = proc != nullptr ? proc : ::MessageBeep;
    return previous;
}

BOOL KitMessageBeep(UINT type)
{
    return g_beepProc(type);
}

wchar_t KitConvertCase(wchar_t ch, bool upper)
{
    wchar_t text[2] = {ch, 0};
    if (upper)
        ::CharUpperBuffW(text, 1);
    else
        ::CharLowerBuffW(text, 1);
    return text[0];
}
