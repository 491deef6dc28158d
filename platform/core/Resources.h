// Resources.h: the module's instance and resource handles, the application
// name, and loading of strings, dialog templates and menus in the process's
// user-interface language.
#pragma once

#include <windows.h>

// Instance of the program (the exe unless set otherwise by the start-up code).
HINSTANCE AfxGetInstanceHandle();
void AfxSetInstanceHandle(HINSTANCE instance);

// Module searched for resources; the instance handle unless set.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);

// Name of the application, the default caption of AfxMessageBox: the
// application object's name member while one is followed (below), else the
// name last set, else the file title of the exe ("Orvanta").
LPCWSTR AfxGetAppName();
void AfxSetAppName(LPCWSTR name);

// Makes AfxGetAppName read "*source" each time (the application object's
// m_pszAppName), so a start-up that replaces that member changes every later
// caption; nullptr stops following it.
void AfxSetAppNameSource(const LPCWSTR* source);

// The user-interface language every resource is loaded in: 2052 simplified
// Chinese (default), 1028 traditional Chinese or 1033 English. Kept by the
// process because Wine ignores SetThreadUILanguage when loading resources.
LANGID AfxGetUILanguage();
void AfxSetUILanguage(LANGID language);

// FindResourceExW in the resource module with the UI language; when that
// language has no such resource: its primary language with neutral
// sub-language, then the neutral language, then whatever FindResourceW finds.
HRSRC AfxFindResource(LPCWSTR name, LPCWSTR type);

// String table entry "id" in the UI language. Points into the loaded
// resource (not zero-terminated) and returns its length; 0 when missing.
int AfxGetStringResource(UINT id, LPCWSTR* text);

// Copies string "id" into "buffer" (at most maxLength - 1 characters plus a
// zero), like LoadStringW; returns the number of characters copied.
int AfxLoadString(UINT id, LPWSTR buffer, UINT maxLength = 256);

// The dialog template "name" in the UI language (for CreateDialogIndirect /
// DialogBoxIndirect), or nullptr.
LPCDLGTEMPLATEW AfxLoadDialogTemplate(LPCWSTR name);

// A new menu built from the menu resource "name" in the UI language (owned
// by the caller: DestroyMenu), or nullptr.
HMENU AfxLoadMenu(LPCWSTR name);
