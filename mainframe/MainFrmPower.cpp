// MainFrmPower.cpp: CMainFrame's screen power commands (the stored power-on
// and power-off lists, 35137 and 35138, sent through the processor's
// loop-out port or the screen-power serial port) and its about box (35167).
#include "mainframe/MainFrm.h"

#include "mainframe/AboutDlg.h"
#include "ports/ScreenPowerSender.h"

void CMainFrame::OnScreensOn()
{
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOn);
}

void CMainFrame::OnScreensOff()
{
    GetScreenPowerSender()->SendPowerList(CScreenPowerSender::PowerOff);
}

void CMainFrame::SendHexToScreenPort(const CString& text)
{
    GetScreenPowerSender()->SendHexToScreenPort(text);
}

void CMainFrame::SendTextToScreenPort(const CString& text)
{
    GetScreenPowerSender()->SendTextToScreenPort(text);
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog;
    dialog.DoModal();
}
