; Installer for 64-bit Windows. Built on Linux with Debian's makensis:
;
;   makensis -DDIST_DIR=build/windows/dist -DVERSION=1.0.0 \
;            -DOUTFILE=build/windows/zelvarix-1.0.0-setup.exe \
;            -DICON=build/windows/zelvarix.ico packaging/windows/zelvarix.nsi
;
; DIST_DIR holds everything that goes into the program folder (zelvarix.exe,
; Qt and runtime DLLs, plug-in folders, licences). Silent use: setup.exe /S
; [/D=C:\path], and uninstall.exe /S.

Unicode true
; Debian's nsis ships amd64 stubs; a 32-bit installer would also need a 32-bit
; Wine to be tested here.
Target amd64-unicode

!macro REQUIRE NAME
  !ifndef ${NAME}
    !error "define ${NAME} with -D${NAME}=..."
  !endif
!macroend
!insertmacro REQUIRE DIST_DIR
!insertmacro REQUIRE VERSION
!insertmacro REQUIRE OUTFILE
!insertmacro REQUIRE ICON
!ifndef APP_EXE
  !define APP_EXE "zelvarix.exe"
!endif
!define APP_NAME "Zelvarix"
!define PUBLISHER "Zelvarix developers"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvarix"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP_NAME}"
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"

; Version resource of setup.exe wants four numbers; missing parts count as 0.
!searchparse /noerrors "${VERSION}.0.0.0" "" V1 "." V2 "." V3 "."
VIProductVersion "${V1}.${V2}.${V3}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP_NAME} ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${APP_EXE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the fallback when the system's is neither.
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

LangString ShortcutComment ${LANG_RUSSIAN} "Сетевые и системные инструменты"
LangString ShortcutComment ${LANG_ENGLISH} "Network and system tools"

; The uninstaller removes only what the installer put there, so a folder the
; user chose (or files they added to it) is never wiped wholesale.
!tempfile UNINSTALL_LIST
!system `"${__FILEDIR__}/uninstall-list" "${DIST_DIR}" "${UNINSTALL_LIST}"` = 0

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${DIST_DIR}\*.*"
  File "/oname=zelvarix.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${APP_EXE}" "" \
      "$INSTDIR\zelvarix.ico" 0 SW_SHOWNORMAL "" "$(ShortcutComment)"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\zelvarix.ico"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\zelvarix.ico"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd

!delfile "${UNINSTALL_LIST}"
