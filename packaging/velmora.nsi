; Velmora's setup program for Windows, made by Debian's makensis (the build's velmora_setup target):
; velmora.exe, velmora-cli.exe and the README into the user's own programs folder, a Start-menu
; entry, "Open with" for text files, and an entry in the list of installed programs whose
; uninstaller takes all of it away again. For this user only: no administrator rights.
;
;   makensis -DVERSION=0.80 -DVERSION_NUMBER=0.8.0.0 -DVELMORA_EXE=... -DCLI_EXE=... -DREADME=...
;            -DLICENSE=... -DICON=... -DOUTFILE=... velmora.nsi
;   velmora-0.8-setup.exe [/S] [/D=FOLDER]         /S installs without asking
; A 64-bit setup program for a 64-bit program (and for Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"
!define OPEN_WITH_KEY "Software\Classes\Applications\velmora.exe"

Name "Velmora"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Velmora"
BrandingText "Velmora ${VERSION}"
; Version information without a copyright line, which makensis otherwise warns of.
!pragma warning disable 9100
VIProductVersion "${VERSION_NUMBER}"
VIAddVersionKey /LANG=1041 "ProductName" "Velmora"
VIAddVersionKey /LANG=1041 "FileDescription" "Velmora Setup"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\velmora.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=velmora.exe" "${VELMORA_EXE}"
  File "/oname=velmora-cli.exe" "${CLI_EXE}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Velmora.lnk" "$INSTDIR\velmora.exe"

  ; "Open with" offers Velmora for text files; the file comes as the program's one argument.
  WriteRegStr HKCU "${OPEN_WITH_KEY}" "FriendlyAppName" "Velmora"
  WriteRegStr HKCU "${OPEN_WITH_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr HKCU "${OPEN_WITH_KEY}\shell\open\command" "" '"$INSTDIR\velmora.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\.txt\OpenWithList\velmora.exe" "" ""

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Velmora"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\velmora.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; SHCNE_ASSOCCHANGED: Explorer reads the file types again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; Everything the setup made, and the keys it made that nothing else uses now.
Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\velmora.exe"
  Delete "$INSTDIR\velmora-cli.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  Delete "$SMPROGRAMS\Velmora.lnk"
  DeleteRegKey HKCU "${OPEN_WITH_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Classes\Applications"
  DeleteRegKey HKCU "Software\Classes\.txt\OpenWithList\velmora.exe"
  DeleteRegKey /ifempty HKCU "Software\Classes\.txt\OpenWithList"
  DeleteRegKey /ifempty HKCU "Software\Classes\.txt"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKCU "${UNINSTALL_KEY}"  ; last: the uninstall is done once its entry is gone
SectionEnd
