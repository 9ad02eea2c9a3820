; The Windows installer: the four programs for every user of the machine in
; Program Files, their Start-menu entries, the test-file type (*.kvt) opened
; by the runner, changed by the editor ("Изменить") and its results shown by
; the hall ("Результаты"), an inbound rule of Windows Firewall for the hall's
; server of a test over the lab network, and an uninstaller that takes all of
; it away again. package.sh passes VERSION, STAGE (the folder of the portable
; zip), OUTFILE and INSTALLED, a list of what STAGE holds for the uninstaller
; to delete.
; A 64-bit installer for 64-bit programs; it also runs where no 32-bit layer is.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define APP examforge
!define EDITOR_NAME "Редактор тестов examforge"
!define RUNNER_NAME "Тестирование examdesk"
!define HALL_NAME "Результаты examhall"
!define FILE_TYPE "examforge.Test"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define FIREWALL_RULE "examhall — тестирование по сети"

Name "examforge ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!include "MUI2.nsh"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

; The firewall's rule of the hall's server, by its name and program: netsh
; of the 64-bit system folder, in no window. A rule netsh cannot make or
; delete (a firewall service stopped) leaves the rest as it is: the
; teacher can still allow examhall when Windows asks.
!macro FIREWALL_RULE_DELETE
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall delete rule \
        name="${FIREWALL_RULE}" program="$INSTDIR\examhall.exe"'
    Pop $0
!macroend

Section "examforge"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; A shortcut starts its program in the folder set last by SetOutPath, the
    ; program's own: the file dialogs then begin in each user's Documents
    ; ($DOCUMENTS here would be the shared Documents of all users).
    CreateShortCut "$SMPROGRAMS\${EDITOR_NAME}.lnk" "$INSTDIR\examforge.exe" "" \
        "$INSTDIR\examforge.ico"
    CreateShortCut "$SMPROGRAMS\${RUNNER_NAME}.lnk" "$INSTDIR\examdesk.exe" "" \
        "$INSTDIR\examdesk.ico"
    CreateShortCut "$SMPROGRAMS\${HALL_NAME}.lnk" "$INSTDIR\examhall.exe" "" \
        "$INSTDIR\examhall.ico"

    WriteRegStr HKLM "Software\Classes\.kvt" "" "${FILE_TYPE}"
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}" "" "Файл тестирования"
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\kvt-file.ico"
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell" "" "open"
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\open\command" "" \
        '"$INSTDIR\examdesk.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\edit" "" "Изменить"
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\edit\command" "" \
        '"$INSTDIR\examforge.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\results" "" "Результаты"
    WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\results\command" "" \
        '"$INSTDIR\examhall.exe" "%1"'

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "examforge ${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The examforge developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\examforge.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

    ; The seats of the lab reach the test the hall serves, on the private
    ; and domain networks alone (a public one, a café's, stays closed). An
    ; install over an earlier one takes its rule away first, so that there
    ; is one.
    !insertmacro FIREWALL_RULE_DELETE
    nsExec::Exec '"$SYSDIR\netsh.exe" advfirewall firewall add rule \
        name="${FIREWALL_RULE}" dir=in action=allow program="$INSTDIR\examhall.exe" \
        enable=yes profile=private,domain protocol=TCP'
    Pop $0

    ; SHCNE_ASSOCCHANGED: the shell shows the new type at once.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${EDITOR_NAME}.lnk"
    Delete "$SMPROGRAMS\${RUNNER_NAME}.lnk"
    Delete "$SMPROGRAMS\${HALL_NAME}.lnk"
    ; The type is taken away only while it is still this program's.
    ReadRegStr $0 HKLM "Software\Classes\.kvt" ""
    StrCmp $0 "${FILE_TYPE}" 0 +2
        DeleteRegKey HKLM "Software\Classes\.kvt"
    DeleteRegKey HKLM "Software\Classes\${FILE_TYPE}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    !insertmacro FIREWALL_RULE_DELETE
    ; Only the files it installed: a test that a user saved into the
    ; program's folder stays, and with it the folder.
    !include "${INSTALLED}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The settings that Qt keeps for the programs (the file dialog's last
    ; folders), in the HKCU of the user who uninstalls: other users' own
    ; stay, as Windows gives an uninstaller no way to reach them.
    DeleteRegKey HKCU "Software\QtProject\OrganizationDefaults\FileDialog"
    DeleteRegKey /ifempty HKCU "Software\QtProject\OrganizationDefaults"
    DeleteRegKey /ifempty HKCU "Software\QtProject"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
