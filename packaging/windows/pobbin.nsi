# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Pobbin's installer for 64-bit Windows: Pobbin.exe in Program Files, a shortcut in the Start menu
# and an uninstaller that Windows lists among its installed programs, which takes all of it away.
#
#   makensis -DVERSION=1.00 -DFILES=FOLDER -DICON=pobbin.ico -DHEADER_BITMAP=header.bmp \
#            -DWELCOME_BITMAP=welcome.bmp -DOUTFILE=setup.exe pobbin.nsi
#
# FILES holds Pobbin.exe, LICENSE.txt and README.txt, as the zip has them; the bitmaps are the
# pages' pictures, 150x57 for the header and 164x314 for the welcome and finish pages.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pobbin"

Name "Pobbin"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Pobbin"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
# The installer's pages name no installer system of their own.
BrandingText " "
# The files' dates, left out, would make each build of the installer differ.
SetDateSave off

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "CompanyName" "The Pobbin developers"
VIAddVersionKey /LANG=1033 "ProductName" "Pobbin"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Pobbin Setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The Pobbin developers"
VIAddVersionKey /LANG=1033 "OriginalFilename" "Pobbin-${VERSION}-setup.exe"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
# Escape or Cancel asks before the installer or uninstaller gives up half-way.
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_BITMAP}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_BITMAP}"
# The finish page offers no "Start Pobbin": the installer runs with the administrator's rights,
# and Pobbin would have them too.
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

# For everyone on the machine, as Program Files is; the 64-bit registry, where Windows looks for
# a 64-bit program's uninstaller.
Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "${FILES}/Pobbin.exe"
    File "${FILES}/LICENSE.txt"
    File "${FILES}/README.txt"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Pobbin.lnk" "$INSTDIR\Pobbin.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Pobbin"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Pobbin developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Pobbin.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    # In kilobytes, as Add/Remove Programs shows it.
    SectionGetSize 0 $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\Pobbin.lnk"
    Delete "$INSTDIR\Pobbin.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\Uninstall.exe"
    # Only if empty: whatever else someone put there stays theirs.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
