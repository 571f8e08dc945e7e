; Brimvale's setup for Windows, made by Debian's makensis (cmake/windows.cmake,
; target windows_setup), which defines
;   VERSION  the game's version (1.2.3)
;   FOLDER   the player's folder of the zip, laid out by windows-zip.cmake
;   FILES    the list of that folder's files (setup-files.nsh, made beside it)
;   ICON     the game's icon
;   OUTFILE  the setup to write
; It installs for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Brimvale: the folder of the zip, a Start-menu
; shortcut and an entry in "Apps & features". The uninstaller removes exactly
; those, and leaves the settings in %APPDATA%\brimvale (the player's, not the
; program's). /S installs and uninstalls without a window.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The files keep no dates from the machine that built the setup, so that one
; source gives one setup, byte for byte; installed files are dated when
; installed.
SetDateSave off
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include FileFunc.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brimvale"
!define PUBLISHER "The Brimvale developers"

Name "Brimvale"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Brimvale"
; A second setup (a new version) installs over the first, wherever it went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Brimvale ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Brimvale"
VIAddVersionKey /LANG=1033 "FileDescription" "Brimvale setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}; MIT licence"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\brimvale.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Play Brimvale now"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Brimvale will be removed from $INSTDIR. Your settings stay in %APPDATA%\brimvale; delete that folder too to remove every trace."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section
    SetOutPath "$INSTDIR"
    !insertmacro BRIMVALE_INSTALL_FILES
    WriteUninstaller "$INSTDIR\uninstall.exe"
    ; The shortcut starts the game in its folder, as a double click would.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Brimvale.lnk" "$INSTDIR\brimvale.exe" "" "$INSTDIR\brimvale.exe" 0 \
        SW_SHOWNORMAL "" "Count the goats before the time runs out"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brimvale"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brimvale.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as "Apps & features" reads it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the setup put there: a folder the player chose may hold more,
; which stays, and so does the folder then.
Section "Uninstall"
    Delete "$SMPROGRAMS\Brimvale.lnk"
    !insertmacro BRIMVALE_REMOVE_FILES
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
